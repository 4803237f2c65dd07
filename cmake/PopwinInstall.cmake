# Installs the library's layers, the public headers under include/popwin, the
# programs, a CMake package (popwin::popwin, popwin::term) and popwin.pc.
include(CMakePackageConfigHelpers)

set(popwin_installed popwin popwin_window popwin_screen popwin_emu popwin_common)
if(TARGET popwin_term)
  set_target_properties(popwin_term PROPERTIES EXPORT_NAME term)
  add_library(popwin::term ALIAS popwin_term)
  list(APPEND popwin_installed popwin_term)
endif()

install(TARGETS ${popwin_installed}
        EXPORT popwinTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(DIRECTORY "${PROJECT_SOURCE_DIR}/include/popwin" DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
foreach(program popwin-demo popwin-script)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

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
# then the curses library the front-end needs.
configure_file(cmake/popwin.pc.in "${PROJECT_BINARY_DIR}/popwin.pc" @ONLY)
install(FILES "${PROJECT_BINARY_DIR}/popwin.pc" DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
