# Given to the consumer's configure as CMAKE_PROJECT_app_INCLUDE: once its
# top-level folder is read, writes every target and test of the build, popwin's
# included, to popwin-consumer-report.cmake in the build folder.
function(popwin_report_build)
  set(targets "")
  set(tests "")
  set(folders "${CMAKE_SOURCE_DIR}")
  while(folders)
    list(POP_FRONT folders folder)
    get_property(folderTargets DIRECTORY "${folder}" PROPERTY BUILDSYSTEM_TARGETS)
    get_property(folderTests DIRECTORY "${folder}" PROPERTY TESTS)
    get_property(subfolders DIRECTORY "${folder}" PROPERTY SUBDIRECTORIES)
    list(APPEND targets ${folderTargets})
    list(APPEND tests ${folderTests})
    list(APPEND folders ${subfolders})
  endwhile()
  file(WRITE "${CMAKE_BINARY_DIR}/popwin-consumer-report.cmake"
       "set(builtTargets \"${targets}\")\nset(builtTests \"${tests}\")\n")
endfunction()
cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL popwin_report_build)
