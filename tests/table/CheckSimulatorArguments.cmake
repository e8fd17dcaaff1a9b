# Bad command lines of tilewright-sim: each gets exit status 2 and a one-line error on
# standard error, and nothing on standard output.
# Arguments of one command line are separated by "|".
set(bad_command_lines
  "--hands"
  "--hands|0"
  "--hands|x"
  "--hands|-3"
  "--hands|5|--seed"
  "--seed|3"
  "--hands|3|--bogus|1"
  "--hands|99999999999999999999999"
  "--hands|+3"
  "--hands|2|--seed|0x10"
  "--hands|2|--hands|3"
  "--hands|2|--seed|1|--seed|2"
  "--hands|2|--players"
  "--hands|2|--players|strong,normal"
  "--hands|2|--players|strong,normal,normal,normal"
  "--hands|2|--players|strong,,normal"
  "--hands|2|--players|Strong,normal,normal"
  "--hands|2|--players|strong normal normal")
foreach(command_line IN LISTS bad_command_lines)
  string(REPLACE "|" ";" arguments "${command_line}")
  execute_process(COMMAND ${SIM} ${arguments}
    OUTPUT_VARIABLE output ERROR_VARIABLE error RESULT_VARIABLE result)
  string(REGEX MATCHALL "\n" error_lines "${error}")
  list(LENGTH error_lines error_line_count)
  if(NOT result EQUAL 2 OR NOT error_line_count EQUAL 1 OR NOT output STREQUAL "")
    message(FATAL_ERROR "'${arguments}': exit ${result}, stderr '${error}', stdout '${output}'")
  endif()
endforeach()

# --help prints the usage on standard output and exits 0.
foreach(help IN ITEMS --help -h)
  execute_process(COMMAND ${SIM} ${help} OUTPUT_VARIABLE output ERROR_VARIABLE error
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0 OR NOT output MATCHES "Usage: tilewright-sim" OR NOT error STREQUAL "")
    message(FATAL_ERROR "'${help}': exit ${result}, stderr '${error}', stdout '${output}'")
  endif()
endforeach()
