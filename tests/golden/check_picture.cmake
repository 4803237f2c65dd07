# Draws PICTURE afresh with PROGRAM from SCRIPT into DRAWN and fails unless
# the checked-in PICTURE is the same, byte for byte.
execute_process(COMMAND ${PROGRAM} --svg ${DRAWN} ${SCRIPT}
  OUTPUT_QUIET RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "popwin-script ${SCRIPT} ended with status ${status}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${DRAWN} ${PICTURE}
  RESULT_VARIABLE differs)
if(differs)
  message(FATAL_ERROR "${PICTURE} is not what popwin-script draws now: run `make picture`")
endif()
