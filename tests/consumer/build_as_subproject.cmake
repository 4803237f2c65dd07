# Run with cmake -P: builds the README's own program (PROGRAM_DIR's app.cpp)
# with popwin inside the consumer's build, in WORK_DIR, once through
# FetchContent from a clone of SOURCE_DIR's repository (its HEAD commit,
# nothing from the network) and once through add_subdirectory of SOURCE_DIR
# as it stands, and runs each build headless. In each, popwin must stay a
# guest: none of its tests, benchmarks, fuzzers, page or DOS build, none of
# its warnings-as-errors on the consumer's targets, no build type chosen for
# the consumer, and nothing installed unless POPWIN_INSTALL asks.
cmake_minimum_required(VERSION 3.25)

foreach(name SOURCE_DIR WORK_DIR PROGRAM_DIR GENERATOR CXX_COMPILER GIT)
  if(NOT DEFINED ${name})
    message(FATAL_ERROR "${name} is not set")
  endif()
endforeach()
include("${CMAKE_CURRENT_LIST_DIR}/../support/steps.cmake")

file(REMOVE_RECURSE "${WORK_DIR}")
run("asking git for the commit" "${GIT}" -C "${SOURCE_DIR}" rev-parse HEAD)
string(STRIP "${output}" commit)

# The consumer's folder, apart from popwin's tree: its CMakeLists.txt and the
# README's program.
set(consumer "${WORK_DIR}/app")
file(COPY "${CMAKE_CURRENT_LIST_DIR}/subproject/CMakeLists.txt" "${PROGRAM_DIR}/app.cpp"
     DESTINATION "${consumer}")

# popwin's targets by what they are for; a name with one of these words is
# one that a consumer's build must not get.
set(ownWork "(^|[_-])(tests?|test_support|bench|benchmarks?|fuzz|fuzzer|replay|web|page|wasm|dos)([_-]|$)")

set(problems "")
macro(problem text)
  string(APPEND problems "\n  ${how}: ${text}")
endmacro()

foreach(how add_subdirectory FetchContent)
  set(build "${WORK_DIR}/build-${how}")
  if(how STREQUAL "FetchContent")
    set(popwinFrom "-DPOPWIN_GIT=${SOURCE_DIR}" "-DPOPWIN_GIT_TAG=${commit}"
        -DFETCHCONTENT_UPDATES_DISCONNECTED=ON)
  else()
    set(popwinFrom "-DPOPWIN_FOLDER=${SOURCE_DIR}")
  endif()
  # POPWIN_WERROR on, so that popwin's own targets are built with -Werror
  # and the consumer's can be seen to be without it.
  run("configuring the consumer (${how})" "${CMAKE_COMMAND}"
    -S "${consumer}" -B "${build}" -G "${GENERATOR}"
    "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}"
    -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
    -DPOPWIN_WERROR=ON
    "-DCMAKE_PROJECT_app_INCLUDE=${CMAKE_CURRENT_LIST_DIR}/report_build.cmake"
    ${popwinFrom})

  include("${build}/popwin-consumer-report.cmake")
  set(guests "${builtTargets}")
  list(FILTER guests INCLUDE REGEX "${ownWork}")
  if(guests)
    problem("popwin's own targets are in the consumer's build: ${guests}")
  endif()
  if(builtTests)
    problem("the consumer's build has tests it did not add: ${builtTests}")
  endif()
  foreach(needed app popwin popwin_term)
    if(NOT needed IN_LIST builtTargets)
      problem("no target ${needed}; the report sees: ${builtTargets}")
    endif()
  endforeach()
  file(STRINGS "${build}/CMakeCache.txt" cache)
  foreach(entry IN LISTS cache)
    if(entry MATCHES "^POPWIN_[A-Z_]*(TESTS|BENCH|FUZZ|WEB|DOS)[A-Z_]*:BOOL=(ON|TRUE|1)$")
      problem("${entry}")
    elseif(entry MATCHES "^CMAKE_BUILD_TYPE:[A-Z]*=(.+)$")
      problem("popwin chose the consumer's build type: ${entry}")
    endif()
  endforeach()

  # The compile lines as the build runs them: popwin's own with -Werror, the
  # consumer's app.cpp with none of popwin's warning flags.
  file(READ "${build}/compile_commands.json" commands)
  string(JSON entryCount LENGTH "${commands}")
  set(appLine "")
  set(popwinLine "")
  math(EXPR last "${entryCount} - 1")
  foreach(at RANGE ${last})
    string(JSON file GET "${commands}" ${at} file)
    string(JSON line GET "${commands}" ${at} command)
    if(file MATCHES "/app\\.cpp$")
      set(appLine "${line}")
    elseif(file MATCHES "/window/[^/]*\\.cpp$")
      set(popwinLine "${line}")
    endif()
  endforeach()
  if(NOT appLine OR NOT popwinLine)
    problem("compile_commands.json lacks app.cpp's line or a window layer's")
  elseif(NOT popwinLine MATCHES " -Werror( |\")")
    problem("popwin's own targets were not built with -Werror; nothing is checked: ${popwinLine}")
  elseif(appLine MATCHES " -W(error|conversion|shadow|pedantic)")
    problem("popwin's warnings reach the consumer's app.cpp: ${appLine}")
  endif()

  run("building the consumer (${how})" "${CMAKE_COMMAND}" --build "${build}" --parallel 4)
  run_headless("the README's program (${how})" "${build}/app" "Your own program^Type here: END")

  # Nothing installed unless asked; asked, popwin's package files.
  set(prefix "${WORK_DIR}/prefix-${how}")
  run("installing the consumer (${how})" "${CMAKE_COMMAND}" --install "${build}" --prefix "${prefix}")
  file(GLOB_RECURSE installed RELATIVE "${prefix}" "${prefix}/*")
  if(installed)
    problem("installing the consumer installs popwin's files unasked: ${installed}")
  endif()
  if(how STREQUAL "add_subdirectory")
    run("configuring with POPWIN_INSTALL" "${CMAKE_COMMAND}" -S "${consumer}" -B "${build}"
        -DPOPWIN_INSTALL=ON)
    run("installing with POPWIN_INSTALL" "${CMAKE_COMMAND}" --install "${build}" --prefix "${prefix}")
    file(GLOB pcFiles "${prefix}/*/pkgconfig/popwin.pc" "${prefix}/*/*/pkgconfig/popwin.pc")
    if(NOT pcFiles)
      problem("POPWIN_INSTALL=ON installs no popwin.pc")
    endif()
  endif()
endforeach()

if(problems)
  message(FATAL_ERROR "popwin as a subproject:${problems}")
endif()
