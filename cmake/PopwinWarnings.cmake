# Warnings for the project's own targets; third-party code is left alone.
function(popwin_set_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wconversion -Wshadow)
endfunction()

# A library target of one layer: its sources, the include root and warnings.
function(popwin_add_layer target)
  add_library(${target} STATIC ${ARGN})
  target_include_directories(${target} PUBLIC
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/popwin>)
  target_compile_definitions(${target} PRIVATE POPWIN_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  popwin_set_warnings(${target})
endfunction()
