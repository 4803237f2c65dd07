# Run with cmake -P: installs the build tree BUILD_DIR into a fresh prefix,
# checks what the prefix holds, then builds each program of PROGRAMS outside
# the tree against that prefix alone, once with find_package(popwin) and once
# with the README's pkg-config line, and runs every build headless with its
# input from a pipe and its output into one.
#
# PROGRAMS is a list of NAME|FOLDER|SOURCE|EXPECTED entries: a CMake project
# in FOLDER that builds the executable NAME from SOURCE, and text that its
# screen must show (several pieces separated by "^").
cmake_minimum_required(VERSION 3.25)

foreach(name BUILD_DIR SOURCE_DIR CONFIG WORK_DIR LIBDIR INCLUDEDIR BINDIR GENERATOR CXX_COMPILER
             PKG_CONFIG PKG_CONFIG_LINE PKG_CONFIG_CXX PROGRAMS)
  if(NOT DEFINED ${name})
    message(FATAL_ERROR "${name} is not set")
  endif()
endforeach()
# The entries came through one -D argument, their ";" escaped by the caller.
string(REPLACE "," ";" PROGRAMS "${PROGRAMS}")

include("${CMAKE_CURRENT_LIST_DIR}/../support/steps.cmake")

set(prefix "${WORK_DIR}/prefix")
file(REMOVE_RECURSE "${WORK_DIR}")

set(configArgs "")
if(CONFIG)
  set(configArgs --config "${CONFIG}")
endif()
run("install" "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}" ${configArgs})

# The libraries, the programs and both package descriptions.
foreach(file
    "${LIBDIR}/libpopwin_window.a"
    "${LIBDIR}/libpopwin_screen.a"
    "${LIBDIR}/libpopwin_emu.a"
    "${LIBDIR}/libpopwin_common.a"
    "${LIBDIR}/libpopwin_term.a"
    "${LIBDIR}/pkgconfig/popwin.pc"
    "${LIBDIR}/cmake/popwin/popwinConfig.cmake"
    "${LIBDIR}/cmake/popwin/popwinConfigVersion.cmake"
    "${LIBDIR}/cmake/popwin/popwinTargets.cmake"
    "${BINDIR}/popwin-demo"
    "${BINDIR}/popwin-script")
  if(NOT EXISTS "${prefix}/${file}")
    message(FATAL_ERROR "the installed tree lacks ${file}")
  endif()
endforeach()
if(CONFIG)
  string(TOLOWER "${CONFIG}" config)
  if(NOT EXISTS "${prefix}/${LIBDIR}/cmake/popwin/popwinTargets-${config}.cmake")
    message(FATAL_ERROR "the installed package is not the ${CONFIG} build")
  endif()
endif()

# Exactly the public headers, each under popwin/ as the tree has it, and the
# header that names the build's machine, from the machine's own folder.
file(GLOB_RECURSE publicHeaders RELATIVE "${SOURCE_DIR}/include" "${SOURCE_DIR}/include/*")
file(GLOB_RECURSE machineHeaders RELATIVE "${SOURCE_DIR}/emu/include" "${SOURCE_DIR}/emu/include/*")
list(APPEND publicHeaders ${machineHeaders})
file(GLOB_RECURSE installedHeaders RELATIVE "${prefix}/${INCLUDEDIR}" "${prefix}/${INCLUDEDIR}/*")
list(SORT publicHeaders)
list(SORT installedHeaders)
foreach(header popwin/window.hpp popwin/screen.hpp popwin/term.hpp)
  if(NOT header IN_LIST publicHeaders)
    message(FATAL_ERROR "the tree has no ${header}")
  endif()
endforeach()
if(NOT installedHeaders STREQUAL publicHeaders)
  message(FATAL_ERROR "the installed headers are not the public ones:\n"
    "installed: ${installedHeaders}\npublic: ${publicHeaders}")
endif()

# No internal header of a layer, under its own name or under popwin/.
set(internalHeaders "")
foreach(layer common emu screen window term)
  file(GLOB headers RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${layer}/*.hpp")
  list(APPEND internalHeaders ${headers})
endforeach()
foreach(header screen/video.hpp window/select.hpp term/terminal.hpp)
  if(NOT header IN_LIST internalHeaders)
    message(FATAL_ERROR "the tree has no internal ${header}; the check below would see nothing")
  endif()
endforeach()
foreach(header IN LISTS internalHeaders)
  foreach(where "${header}" "popwin/${header}")
    if(EXISTS "${prefix}/${INCLUDEDIR}/${where}")
      message(FATAL_ERROR "the internal header ${header} is installed as ${where}")
    endif()
  endforeach()
endforeach()

# No installed header asks how it is compiled, so no setting of the library's
# build or the consumer's can change what a declaration means, nor the
# window table's layout.
foreach(header IN LISTS installedHeaders)
  file(STRINGS "${prefix}/${INCLUDEDIR}/${header}" conditionals
       REGEX "^[ \t]*#[ \t]*(if|ifdef|ifndef|elif|else)([ \t]|$)")
  if(conditionals)
    message(FATAL_ERROR "the installed ${header} compiles conditionally: ${conditionals}")
  endif()
endforeach()

# Only the prefix may provide the package: no registry, no source tree.
set(pkgConfigEnv "${CMAKE_COMMAND}" -E env "PKG_CONFIG_PATH=${prefix}/${LIBDIR}/pkgconfig")
run("asking pkg-config for the prefix" ${pkgConfigEnv} "${PKG_CONFIG}" --variable=prefix popwin)
string(STRIP "${output}" pcPrefix)
file(REAL_PATH "${pcPrefix}" pcPrefix)
file(REAL_PATH "${prefix}" realPrefix)
if(NOT pcPrefix STREQUAL realPrefix)
  message(FATAL_ERROR "pkg-config finds popwin in ${pcPrefix}, not in ${realPrefix}")
endif()

foreach(entry IN LISTS PROGRAMS)
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 name)
  list(GET parts 1 folder)
  list(GET parts 2 source)
  list(GET parts 3 expected)

  set(cmakeBuild "${WORK_DIR}/${name}-cmake")
  run("configuring ${name}" "${CMAKE_COMMAND}"
    -S "${folder}" -B "${cmakeBuild}" -G "${GENERATOR}"
    "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}"
    "-DCMAKE_BUILD_TYPE=${CONFIG}"
    "-DCMAKE_PREFIX_PATH=${prefix}"
    -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF
    -DCMAKE_FIND_USE_SYSTEM_PACKAGE_REGISTRY=OFF
    "-DCMAKE_CXX_FLAGS=${CONSUMER_FLAGS}"
    "-DCMAKE_EXE_LINKER_FLAGS=${CONSUMER_FLAGS}")
  file(STRINGS "${cmakeBuild}/CMakeCache.txt" found REGEX "^popwin_DIR:")
  if(NOT found STREQUAL "popwin_DIR:PATH=${prefix}/${LIBDIR}/cmake/popwin")
    message(FATAL_ERROR "${name} found popwin elsewhere: ${found}")
  endif()
  run("building ${name} with CMake" "${CMAKE_COMMAND}" --build "${cmakeBuild}" ${configArgs})
  run_headless("${name} built with CMake" "${cmakeBuild}/${name}" "${expected}")

  # The README's line as it stands, with the source and program named for
  # this entry, and the sanitizer build's compiler and flags where it has them.
  set(pkgBuild "${WORK_DIR}/${name}-pkg-config")
  file(MAKE_DIRECTORY "${pkgBuild}")
  string(REPLACE "app.cpp" "'${folder}/${source}'" line "${PKG_CONFIG_LINE}")
  string(REPLACE "-o app" "-o ${name}" line "${line}")
  string(REGEX REPLACE "^g\\+\\+ " "${PKG_CONFIG_CXX} " line "${line}")
  run("building ${name} with pkg-config: ${line}" ${pkgConfigEnv}
    sh -c "cd '${pkgBuild}' && ${line} ${CONSUMER_FLAGS}")
  if(NOT EXISTS "${pkgBuild}/${name}")
    message(FATAL_ERROR "${line} left no ${pkgBuild}/${name}")
  endif()
  run_headless("${name} built with pkg-config" "${pkgBuild}/${name}" "${expected}")
endforeach()
