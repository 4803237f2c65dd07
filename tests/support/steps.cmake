# Steps of the tests run with cmake -P that build and run programs outside
# the tree, for include().

# Runs a command; a non-zero status stops the test with `what` and all the
# command printed. Its output is left in `output`.
function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${what} failed (${status}):\n${out}")
  endif()
  set(output "${out}" PARENT_SCOPE)
endfunction()

# Runs `program <file` with a file holding "END\n" and checks that the status
# is 0 and that the screen it prints, 25 rows, shows every piece of
# `expected`. A file, not a pipe from printf: a program that reads none of
# its input may end before printf writes, and printf then dies of SIGPIPE,
# as it did now and then on a loaded machine.
function(run_headless what program expected)
  get_filename_component(folder "${program}" DIRECTORY)
  set(input "${folder}/headless-input.txt")
  file(WRITE "${input}" "END\n")
  execute_process(COMMAND "${program}" INPUT_FILE "${input}"
    RESULT_VARIABLE status OUTPUT_VARIABLE screen ERROR_VARIABLE errors)
  if(NOT status STREQUAL "0")
    message(FATAL_ERROR "${what}: status ${status}\n${screen}${errors}")
  endif()
  string(REGEX MATCHALL "\n" rows "${screen}")
  list(LENGTH rows rowCount)
  string(REPLACE "^" ";" pieces "${expected}")
  foreach(piece IN LISTS pieces)
    string(FIND "${screen}" "${piece}" at)
    if(at EQUAL -1 OR NOT rowCount EQUAL 25)
      message(FATAL_ERROR "${what}: the screen does not show \"${piece}\" in 25 rows:\n${screen}")
    endif()
  endforeach()
  message("${what}:\n${screen}")
endfunction()
