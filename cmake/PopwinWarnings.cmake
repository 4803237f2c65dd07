# Warnings for the project's own targets; third-party code is left alone.
# POPWIN_WERROR turns them into errors: on in CI, an option for developers.
function(popwin_set_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wconversion -Wshadow)
  if(POPWIN_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# A library target of one layer: its sources, the include roots and warnings.
# The public headers are reached as <popwin/...> from include/, in the tree
# and once installed; the layer's own internal headers only from the tree.
function(popwin_add_layer target)
  add_library(${target} STATIC ${ARGN})
  target_include_directories(${target}
    PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>
           $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>
    PRIVATE $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>)
  target_compile_definitions(${target} PRIVATE POPWIN_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  popwin_set_warnings(${target})
endfunction()

# A program or test of the tree: it may reach internal headers as well.
function(popwin_use_tree target)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  popwin_set_warnings(${target})
endfunction()

# A folder that the build needs: a missing one is an error, not silence.
function(popwin_add_folder folder)
  if(NOT EXISTS "${PROJECT_SOURCE_DIR}/${folder}/CMakeLists.txt")
    message(FATAL_ERROR "popwin: ${folder}/CMakeLists.txt is missing")
  endif()
  add_subdirectory(${folder})
endfunction()
