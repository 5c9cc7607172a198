execute_process(COMMAND ${SIM} ${SCRIPT} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL ${EXPECT})
    message(FATAL_ERROR "expected exit status ${EXPECT}, got ${rc}\n${out}\n${err}")
endif()
