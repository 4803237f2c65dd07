# Installs the library's layers, the public headers under include/popwin, the
# programs with their manual pages, a CMake package (popwin::popwin,
# popwin::term), popwin.pc, and the licence and changelog.
include(CMakePackageConfigHelpers)

set(popwin_installed popwin popwin_window popwin_screen popwin_emu popwin_common)
if(TARGET popwin_term)
  list(APPEND popwin_installed popwin_term)
endif()

install(TARGETS ${popwin_installed}
        EXPORT popwinTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(DIRECTORY "${PROJECT_SOURCE_DIR}/include/popwin" DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
# The header that names the build's machine, from the machine's own folder.
install(FILES "${PROJECT_SOURCE_DIR}/emu/include/popwin/machine.hpp"
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/popwin)
# Who signs the package and its changelog: Debian's own settings for that,
# DEBFULLNAME with DEBEMAIL (or EMAIL), where they are given. Without an
# address the package still builds, but Debian's checker calls its contact
# malformed.
set(maintainerDefault "The popwin developers")
foreach(variable DEBEMAIL EMAIL)
  if("$ENV{${variable}}" MATCHES "<.*@.*>")
    set(maintainerDefault "$ENV{${variable}}")
    break()
  elseif("$ENV{${variable}}" MATCHES "@")
    set(maintainerDefault "$ENV{DEBFULLNAME} <$ENV{${variable}}>")
    string(STRIP "${maintainerDefault}" maintainerDefault)
    break()
  endif()
endforeach()
set(POPWIN_PACKAGE_MAINTAINER "${maintainerDefault}"
    CACHE STRING "Name <address> that signs the Debian package and its changelog")

# Installed pages and changelogs are compressed, as man and Debian expect,
# when the configuring writes them; -n leaves out the name and time, so that
# the same text gives the same bytes.
find_program(POPWIN_GZIP gzip REQUIRED)
function(popwin_compressed source)
  execute_process(COMMAND "${POPWIN_GZIP}" -9nkf "${source}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip could not compress ${source}: ${status}")
  endif()
endfunction()

# Each page carries the version of the build that installs it.
foreach(program popwin-demo popwin-desk popwin-script)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    configure_file("${PROJECT_SOURCE_DIR}/docs/man/${program}.1.in"
                   "${PROJECT_BINARY_DIR}/man/${program}.1" @ONLY)
    popwin_compressed("${PROJECT_BINARY_DIR}/man/${program}.1")
    install(FILES "${PROJECT_BINARY_DIR}/man/${program}.1.gz"
            DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endif()
endforeach()

include(PopwinDebianChangelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/CHANGELOG.md")
popwin_debian_changelog("${PROJECT_SOURCE_DIR}/CHANGELOG.md" "${PROJECT_BINARY_DIR}/changelog"
                        "${POPWIN_PACKAGE_MAINTAINER}")
popwin_compressed("${PROJECT_BINARY_DIR}/changelog")
install(FILES "${PROJECT_BINARY_DIR}/changelog.gz" DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The licence as it stands, and again in the machine-readable form Debian
# looks for as the package's copyright file.
file(READ "${PROJECT_SOURCE_DIR}/LICENSE" licence)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" copyrightLine "${licence}")
set(copyrightHolder "${CMAKE_MATCH_1}")
string(REGEX REPLACE "^.*\n\nPermission" "Permission" licenceTerms "${licence}")
string(REGEX REPLACE "\n+$" "" licenceTerms "${licenceTerms}")
string(REPLACE "\n\n" "\n.\n" licenceTerms "${licenceTerms}")
string(REPLACE "\n" "\n " licenceTerms "${licenceTerms}")
file(CONFIGURE OUTPUT "${PROJECT_BINARY_DIR}/copyright" CONTENT
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: popwin

Files: *
Copyright: ${copyrightHolder}
License: MIT
 ${licenceTerms}
")
install(FILES LICENSE CHANGELOG.md "${PROJECT_BINARY_DIR}/copyright"
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

install(EXPORT popwinTargets NAMESPACE popwin:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/popwin)
configure_package_config_file(cmake/popwinConfig.cmake.in
  "${PROJECT_BINARY_DIR}/popwinConfig.cmake"
  INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/popwin)
write_basic_package_version_file("${PROJECT_BINARY_DIR}/popwinConfigVersion.cmake"
  COMPATIBILITY SameMajorVersion)
install(FILES "${PROJECT_BINARY_DIR}/popwinConfig.cmake"
              "${PROJECT_BINARY_DIR}/popwinConfigVersion.cmake"
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/popwin)

# The same flags for a build without CMake: the static layers top to bottom,
# then the curses library the front-end needs. The prefix is found from where
# popwin.pc lies, so a tree installed with `cmake --install --prefix`
# anywhere describes itself; only absolute install folders are written as
# they are.
set(pcPrefix "${CMAKE_INSTALL_PREFIX}")
if(NOT IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  file(RELATIVE_PATH pcFileToPrefix "/prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/prefix")
  string(REGEX REPLACE "/$" "" pcFileToPrefix "${pcFileToPrefix}")
  set(pcPrefix "\${pcfiledir}/${pcFileToPrefix}")
endif()
foreach(kind LIBDIR INCLUDEDIR)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${kind}}")
    set(pc${kind} "${CMAKE_INSTALL_${kind}}")
  else()
    set(pc${kind} "\${prefix}/${CMAKE_INSTALL_${kind}}")
  endif()
endforeach()
set(pcRequires "")
set(pcTermLib "")
if(TARGET popwin_term)
  set(pcRequires ncursesw)
  set(pcTermLib "-lpopwin_term ")
endif()
configure_file(cmake/popwin.pc.in "${PROJECT_BINARY_DIR}/popwin.pc" @ONLY)
install(FILES "${PROJECT_BINARY_DIR}/popwin.pc" DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
