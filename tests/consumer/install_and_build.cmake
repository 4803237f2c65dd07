# Run with cmake -P: installs the build tree BUILD_DIR into WORK_DIR/prefix,
# checks that the headers, the libraries and the package files are there, then
# configures, builds and runs the consumer project against that prefix alone.
cmake_minimum_required(VERSION 3.25)

foreach(name BUILD_DIR CONFIG WORK_DIR CONSUMER_SOURCE LIBDIR INCLUDEDIR GENERATOR CXX_COMPILER)
  if(NOT DEFINED ${name})
    message(FATAL_ERROR "${name} is not set")
  endif()
endforeach()

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${what} failed (${status}):\n${out}")
  endif()
  set(output "${out}" PARENT_SCOPE)
endfunction()

set(prefix "${WORK_DIR}/prefix")
file(REMOVE_RECURSE "${WORK_DIR}")

set(configArgs "")
if(CONFIG)
  set(configArgs --config "${CONFIG}")
endif()
run("install" "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}" ${configArgs})

foreach(file
    "${INCLUDEDIR}/popwin/window.hpp"
    "${INCLUDEDIR}/popwin/screen.hpp"
    "${INCLUDEDIR}/popwin/window/table.hpp"
    "${INCLUDEDIR}/popwin/emu/machine.hpp"
    "${INCLUDEDIR}/popwin/common/checked_array.hpp"
    "${LIBDIR}/libpopwin_window.a"
    "${LIBDIR}/libpopwin_screen.a"
    "${LIBDIR}/libpopwin_emu.a"
    "${LIBDIR}/libpopwin_common.a"
    "${LIBDIR}/libpopwin_term.a"
    "${LIBDIR}/pkgconfig/popwin.pc"
    "${LIBDIR}/cmake/popwin/popwinConfig.cmake"
    "${LIBDIR}/cmake/popwin/popwinConfigVersion.cmake"
    "${LIBDIR}/cmake/popwin/popwinTargets.cmake")
  if(NOT EXISTS "${prefix}/${file}")
    message(FATAL_ERROR "the installed tree lacks ${file}")
  endif()
endforeach()

# Only the prefix may provide the package: no registry, no source tree.
run("configuring the consumer" "${CMAKE_COMMAND}"
  -S "${CONSUMER_SOURCE}" -B "${WORK_DIR}/build" -G "${GENERATOR}"
  "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}"
  "-DCMAKE_BUILD_TYPE=${CONFIG}"
  "-DCMAKE_PREFIX_PATH=${prefix}"
  -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF
  -DCMAKE_FIND_USE_SYSTEM_PACKAGE_REGISTRY=OFF
  "-DCMAKE_CXX_FLAGS=${CONSUMER_FLAGS}"
  "-DCMAKE_EXE_LINKER_FLAGS=${CONSUMER_FLAGS}")
file(STRINGS "${WORK_DIR}/build/CMakeCache.txt" found REGEX "^popwin_DIR:")
if(NOT found STREQUAL "popwin_DIR:PATH=${prefix}/${LIBDIR}/cmake/popwin")
  message(FATAL_ERROR "the consumer found popwin elsewhere: ${found}")
endif()

run("building the consumer" "${CMAKE_COMMAND}" --build "${WORK_DIR}/build" ${configArgs})
run("running the consumer" "${WORK_DIR}/build/popwin-consumer")
message("${output}")
