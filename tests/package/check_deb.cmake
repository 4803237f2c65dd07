# Run with cmake -P: builds `make deb`'s package from BUILD_DIR into WORK_DIR,
# checks its fields and files with dpkg-deb, installs it with dpkg into a
# throwaway root, runs what it installed there, removes it again, and checks
# that every place the version shows gives VERSION, the top-level project()'s.
cmake_minimum_required(VERSION 3.25)

foreach(name BUILD_DIR SOURCE_DIR WORK_DIR VERSION CPACK DPKG DPKG_DEB PKG_CONFIG LIBDIR)
  if(NOT DEFINED ${name})
    message(FATAL_ERROR "${name} is not set")
  endif()
endforeach()

include("${CMAKE_CURRENT_LIST_DIR}/../support/steps.cmake")

# One finding at a time would hide the others: each is gathered, then all
# are reported at the end.
set(problems "")
macro(problem text)
  string(APPEND problems "\n  ${text}")
endmacro()

file(REMOVE_RECURSE "${WORK_DIR}")
run("cpack" "${CPACK}" -G DEB --config "${BUILD_DIR}/CPackConfig.cmake" -B "${WORK_DIR}")
file(GLOB debs "${WORK_DIR}/*.deb")
list(LENGTH debs debCount)
if(NOT debCount EQUAL 1)
  message(FATAL_ERROR "cpack left ${debCount} packages in ${WORK_DIR}: ${debs}")
endif()
get_filename_component(debName "${debs}" NAME)
message("package: ${debName}")

function(field name result)
  run("dpkg-deb -f ${name}" "${DPKG_DEB}" -f "${debs}" ${name})
  string(STRIP "${output}" value)
  set(${result} "${value}" PARENT_SCOPE)
endfunction()

field(Package package)
field(Version debVersion)
field(Depends depends)
message("Depends: ${depends}")
if(NOT package STREQUAL "popwin")
  problem("the package is named ${package}, not popwin")
endif()
if(NOT debName MATCHES "^popwin_${VERSION}_[a-z0-9]+\\.deb$")
  problem("the package's file is ${debName}, not popwin_${VERSION}_ARCH.deb")
endif()
# The programs need the curses library and the C++ runtime; whatever else
# it names must be there on this machine, where they run.
foreach(needed libncursesw6 libstdc\\+\\+6 libc6)
  if(NOT depends MATCHES "(^|, )${needed}( |,|$)")
    problem("Depends does not name ${needed}: ${depends}")
  endif()
endforeach()
string(REGEX REPLACE " *\\([^)]*\\)" "" dependsNames "${depends}")
string(REPLACE ", " ";" dependsNames "${dependsNames}")
foreach(dependency IN LISTS dependsNames)
  execute_process(COMMAND dpkg-query -W -f=\${Status} "${dependency}"
                  OUTPUT_VARIABLE state ERROR_QUIET)
  if(NOT state STREQUAL "install ok installed")
    problem("Depends names ${dependency}, which this machine lacks")
  endif()
endforeach()

# What `make install` installs, under /usr: the files a user and a builder
# reach for, and nothing outside /usr.
run("dpkg-deb -c" "${DPKG_DEB}" -c "${debs}")
string(REGEX MATCHALL "\\./[^\n]*[^/\n]\n" shipped "${output}")
string(REPLACE "\n" "" shipped "${shipped}")
set(wanted
  ./usr/bin/popwin-demo ./usr/bin/popwin-desk ./usr/bin/popwin-script
  ./usr/share/man/man1/popwin-demo.1.gz ./usr/share/man/man1/popwin-desk.1.gz
  ./usr/share/man/man1/popwin-script.1.gz
  ./usr/share/doc/popwin/LICENSE ./usr/share/doc/popwin/copyright
  ./usr/share/doc/popwin/CHANGELOG.md ./usr/share/doc/popwin/changelog.gz
  ./usr/include/popwin/window.hpp ./usr/include/popwin/screen.hpp ./usr/include/popwin/term.hpp
  ./usr/${LIBDIR}/libpopwin_window.a ./usr/${LIBDIR}/libpopwin_screen.a ./usr/${LIBDIR}/libpopwin_emu.a
  ./usr/${LIBDIR}/libpopwin_common.a ./usr/${LIBDIR}/libpopwin_term.a
  ./usr/${LIBDIR}/pkgconfig/popwin.pc
  ./usr/${LIBDIR}/cmake/popwin/popwinConfig.cmake ./usr/${LIBDIR}/cmake/popwin/popwinConfigVersion.cmake
  ./usr/${LIBDIR}/cmake/popwin/popwinTargets.cmake)
foreach(file IN LISTS wanted)
  if(NOT file IN_LIST shipped)
    problem("the package lacks ${file}")
  endif()
endforeach()
foreach(file IN LISTS shipped)
  if(NOT file MATCHES "^\\./usr/")
    problem("the package installs ${file}, outside /usr")
  endif()
endforeach()

# A root of its own: an empty dpkg database, nothing else. The programs run
# there on this machine's libraries, which Depends named above.
set(root "${WORK_DIR}/root")
file(MAKE_DIRECTORY "${root}/var/lib/dpkg/updates" "${root}/var/lib/dpkg/info")
file(TOUCH "${root}/var/lib/dpkg/status")
set(dpkgInRoot "${CMAKE_COMMAND}" -E env "PATH=$ENV{PATH}:/usr/sbin:/sbin"
    "${DPKG}" "--root=${root}" --log=/dev/null --force-not-root --force-depends)
run("dpkg -i ${debName}" ${dpkgInRoot} -i "${debs}")

file(READ "${SOURCE_DIR}/LICENSE" licence)
file(READ "${root}/usr/share/doc/popwin/LICENSE" installedLicence)
if(NOT installedLicence STREQUAL licence OR NOT licence MATCHES "^MIT License\n")
  problem("usr/share/doc/popwin/LICENSE is not the MIT licence of the tree's LICENSE")
endif()
file(STRINGS "${root}/usr/${LIBDIR}/pkgconfig/popwin.pc" pcLicence REGEX "^License: ")
if(NOT pcLicence STREQUAL "License: MIT")
  problem("popwin.pc gives \"${pcLicence}\", not the SPDX identifier MIT")
endif()
file(READ "${root}/usr/share/doc/popwin/copyright" copyright)
if(NOT copyright MATCHES "\nLicense: MIT\n Permission is hereby granted")
  problem("the copyright file does not give the MIT licence:\n${copyright}")
endif()

# The version, everywhere it shows.
set(versions "dpkg-deb -f Version|${debVersion}")
find_program(readelf readelf REQUIRED)
foreach(program popwin-demo popwin-desk popwin-script)
  run("${program} --version" "${root}/usr/bin/${program}" --version)
  string(STRIP "${output}" said)
  if(NOT said STREQUAL "${program} ${VERSION}")
    problem("${program} --version says \"${said}\", not \"${program} ${VERSION}\"")
  endif()
  run("readelf -S ${program}" "${readelf}" -S "${root}/usr/bin/${program}")
  if(output MATCHES "\\.symtab")
    problem("usr/bin/${program} keeps its symbol table")
  endif()
  run("gzip -dc ${program}.1.gz" gzip -dc "${root}/usr/share/man/man1/${program}.1.gz")
  string(REGEX MATCH "\n\\.TH [^\n]*\"popwin ([^\"]*)\"" named "\n${output}")
  list(APPEND versions "${program}.1|${CMAKE_MATCH_1}")
endforeach()
run("gzip -dc changelog.gz" gzip -dc "${root}/usr/share/doc/popwin/changelog.gz")
string(REGEX MATCH "^popwin \\(([^)]*)\\) " named "${output}")
list(APPEND versions "changelog.gz's first entry|${CMAKE_MATCH_1}")
run("pkg-config --modversion popwin" "${CMAKE_COMMAND}" -E env
    "PKG_CONFIG_PATH=${root}/usr/${LIBDIR}/pkgconfig" "${PKG_CONFIG}" --modversion popwin)
string(STRIP "${output}" pcVersion)
list(APPEND versions "pkg-config --modversion|${pcVersion}")
file(STRINGS "${root}/usr/${LIBDIR}/cmake/popwin/popwinConfigVersion.cmake" packageVersion
     REGEX "^set\\(PACKAGE_VERSION ")
string(REGEX MATCH "\"([^\"]*)\"" packageVersion "${packageVersion}")
list(APPEND versions "popwinConfigVersion.cmake|${CMAKE_MATCH_1}")
file(STRINGS "${SOURCE_DIR}/CHANGELOG.md" entries REGEX "^## ")
list(GET entries 0 newest)
string(REGEX REPLACE "^## ([^ ]*).*" "\\1" newest "${newest}")
list(APPEND versions "CHANGELOG.md's newest entry|${newest}")
foreach(entry IN LISTS versions)
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 where)
  list(GET entry 1 given)
  if(NOT given STREQUAL VERSION)
    problem("${where} gives version \"${given}\", not ${VERSION}")
  endif()
endforeach()

run("dpkg -r popwin" ${dpkgInRoot} -r popwin)
file(GLOB_RECURSE left LIST_DIRECTORIES true RELATIVE "${root}" "${root}/*")
list(FILTER left EXCLUDE REGEX "^var(/lib(/dpkg(/.*)?)?)?$")
if(left)
  problem("dpkg -r left behind: ${left}")
endif()

if(problems)
  message(FATAL_ERROR "${debName}:${problems}")
endif()
message("${debName}: installed, ran and removed; version ${VERSION} everywhere")
