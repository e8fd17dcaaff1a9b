# Runs PROGRAM with ARGS ("|"-separated) writing to /dev/full: a program whose answer cannot
# be written exits 1 with a one-line "cannot write" error instead of reporting success.
string(REPLACE "|" ";" arguments "${ARGS}")
execute_process(COMMAND ${PROGRAM} ${arguments}
  OUTPUT_FILE /dev/full ERROR_VARIABLE error RESULT_VARIABLE result)
if(NOT result EQUAL 1 OR NOT error MATCHES "cannot write the output: No space left on device\n$")
  message(FATAL_ERROR "'${arguments}' into /dev/full: exit ${result}, stderr '${error}'")
endif()
