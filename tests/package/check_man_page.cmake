# Run with cmake -P: renders the manual page PAGE with `man -l`, every groff
# warning on, and checks it against what PROGRAM's --help says as it is run
# now: every option the help names is in OPTIONS, every token of its usage
# line in SYNOPSIS, every variable of its "Environment:" and every name in
# ENVIRONMENT (a list) in ENVIRONMENT, and every number of its "Status:" in
# EXIT STATUS.
cmake_minimum_required(VERSION 3.25)

foreach(name PROGRAM PAGE MAN)
  if(NOT DEFINED ${name})
    message(FATAL_ERROR "${name} is not set")
  endif()
endforeach()
get_filename_component(program "${PROGRAM}" NAME)
# The list came through one -D argument, its ";" written as ",".
string(REPLACE "," ";" ENVIRONMENT "${ENVIRONMENT}")

execute_process(COMMAND "${PROGRAM}" --help RESULT_VARIABLE status OUTPUT_VARIABLE help
                ERROR_VARIABLE helpErrors)
if(NOT status EQUAL 0 OR helpErrors)
  message(FATAL_ERROR "${program} --help: status ${status}\n${helpErrors}")
endif()

# Once at the width of a terminal for the warnings, once on lines too long to
# break, so that no name is hyphenated or split where it is looked for.
set(manEnv "${CMAKE_COMMAND}" -E env LANG=C.UTF-8 MAN_KEEP_FORMATTING= --unset=MANPAGER
    --unset=PAGER)
execute_process(COMMAND ${manEnv} MANWIDTH=80 "${MAN}" --warnings=w -l "${PAGE}"
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE warnings)
if(NOT status EQUAL 0 OR warnings)
  message(FATAL_ERROR "man -l ${PAGE}: status ${status}, with every warning on:\n${warnings}")
endif()
execute_process(COMMAND ${manEnv} MANWIDTH=2000 "${MAN}" -l "${PAGE}"
                RESULT_VARIABLE status OUTPUT_VARIABLE page ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "man -l ${PAGE}: status ${status}\n${errors}")
endif()

# The page's sections by heading: a line of capitals at the left margin.
string(REPLACE ";" "\\;" page "${page}")
string(REPLACE "\n" ";" lines "${page}")
set(heading "")
foreach(line IN LISTS lines)
  if(line MATCHES "^[A-Z][A-Z ]*[A-Z]$")
    string(REPLACE " " "_" heading "${line}")
    set(section_${heading} "")
  elseif(heading)
    string(APPEND section_${heading} " ${line}\n")
  endif()
endforeach()

# The paragraph of the help that starts with `label`, up to the next line
# that starts another ("Status:").
function(help_paragraph label result)
  string(FIND "${help}" "\n${label}" at)
  set(text "")
  if(NOT at EQUAL -1)
    string(SUBSTRING "${help}" ${at} -1 text)
    string(LENGTH "\n${label}" skip)
    string(SUBSTRING "${text}" ${skip} -1 text)
    string(REGEX MATCH "\n[A-Z][a-z]+:" next "${text}")
    if(next)
      string(FIND "${text}" "${next}" end)
      string(SUBSTRING "${text}" 0 ${end} text)
    endif()
  endif()
  set(${result} "${text}" PARENT_SCOPE)
endfunction()

set(problems "")
# `name` must stand in `section` as a word of its own.
function(expect_in section name what)
  string(REGEX REPLACE "([][+.*?^$()|\\\\])" "\\\\\\1" pattern "${name}")
  if(NOT DEFINED section_${section})
    set(problems "${problems}\n  the page has no section ${section}" PARENT_SCOPE)
  elseif(NOT section_${section} MATCHES "(^|[^A-Za-z0-9_-])${pattern}([^A-Za-z0-9_-]|$)")
    string(REPLACE "_" " " title "${section}")
    set(problems "${problems}\n  ${title} does not name ${what} ${name}" PARENT_SCOPE)
  endif()
endfunction()

# Brackets would hold a CMake list together: the matches go without them.
string(REGEX REPLACE "[][]" " " helpWords "${help}")
string(REGEX MATCHALL "(^|[^A-Za-z0-9-])--?[a-z][a-z0-9-]*" options "${helpWords}")
list(TRANSFORM options REPLACE "^[^-]" "")
list(REMOVE_DUPLICATES options)
if(NOT "--help" IN_LIST options)
  message(FATAL_ERROR "${program} --help names no option, not even --help:\n${help}")
endif()
foreach(option IN LISTS options)
  expect_in(OPTIONS "${option}" "the option")
endforeach()

string(REGEX MATCH "^usage: [^\n]*" usage "${helpWords}")
string(REGEX MATCHALL "(^|[^A-Za-z0-9-])(--?[a-z][a-z0-9-]*|[A-Z][A-Z]+)" usageTokens "${usage}")
list(TRANSFORM usageTokens REPLACE "^[^A-Za-z-]" "")
foreach(token IN LISTS usageTokens)
  expect_in(SYNOPSIS "${token}" "the usage line's")
endforeach()

help_paragraph("Environment:" environment)
string(REGEX MATCHALL "[A-Z][A-Z0-9_]*[A-Z0-9]" variables "${environment}")
list(APPEND variables ${ENVIRONMENT})
list(REMOVE_DUPLICATES variables)
foreach(variable IN LISTS variables)
  expect_in(ENVIRONMENT "${variable}" "the variable")
endforeach()

help_paragraph("Status:" statuses)
string(REGEX MATCHALL "[0-9]+" numbers "${statuses}")
if(NOT numbers)
  message(FATAL_ERROR "${program} --help gives no status:\n${help}")
endif()
list(REMOVE_DUPLICATES numbers)
foreach(number IN LISTS numbers)
  expect_in(EXIT_STATUS "${number}" "the status")
endforeach()

if(problems)
  message(FATAL_ERROR "${PAGE} against ${program} --help:${problems}\n--help says:\n${help}")
endif()
message("${program}.1 names the options ${options}, the variables ${variables} and the statuses "
        "${numbers}")
