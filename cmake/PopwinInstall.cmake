# Installs the library's layers, their headers and a CMake package, so that
# another project can find_package(popwin) and link popwin::popwin.
include(CMakePackageConfigHelpers)

install(TARGETS popwin popwin_window popwin_screen popwin_common
        EXPORT popwinTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/popwin)

foreach(layer common screen screen/emu window)
  file(GLOB layerHeaders "${PROJECT_SOURCE_DIR}/${layer}/*.hpp")
  install(FILES ${layerHeaders} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/popwin/${layer})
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
