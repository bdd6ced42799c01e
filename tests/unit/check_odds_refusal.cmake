# The odds program refuses a character the game does not allow: a non-zero
# exit, the sentence EXPECTED on its error output, and no table on its output.
execute_process(COMMAND ${TABLE_PROGRAM} ${TABLE_ARGS} OUTPUT_VARIABLE out ERROR_VARIABLE err
                RESULT_VARIABLE status)
if(status EQUAL 0)
  message(FATAL_ERROR "${TABLE_PROGRAM} ${TABLE_ARGS} was taken:\n${out}")
endif()
string(FIND "${err}" "${EXPECTED}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "expected \"${EXPECTED}\" on the error output; it said:\n${err}")
endif()
if(NOT out STREQUAL "")
  message(FATAL_ERROR "a refusal printed a table:\n${out}")
endif()
