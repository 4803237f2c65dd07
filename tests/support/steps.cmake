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

# Runs `printf 'END\n' | program` and checks that the status is 0 and that
# the screen it prints, 25 rows, shows every piece of `expected`.
function(run_headless what program expected)
  execute_process(COMMAND printf "END\\n" COMMAND "${program}"
    RESULTS_VARIABLE statuses OUTPUT_VARIABLE screen ERROR_VARIABLE errors)
  if(NOT statuses STREQUAL "0;0")
    message(FATAL_ERROR "${what}: status ${statuses}\n${screen}${errors}")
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
