# Runs `tilewright-sim --hands 2000 --seed 7` twice and checks that both runs print the same
# lines (hands_per_second aside), that every hand's scores sum to 0, and that both won and
# drawn hands occur.
function(run_simulator out_var)
  execute_process(COMMAND ${SIM} --hands 2000 --seed 7
    OUTPUT_VARIABLE output RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "tilewright-sim exited with ${result}")
  endif()
  string(REGEX REPLACE "\"hands_per_second\":[0-9.]+" "" output "${output}")
  set(${out_var} "${output}" PARENT_SCOPE)
endfunction()

run_simulator(first)
run_simulator(second)
if(NOT first STREQUAL second)
  message(FATAL_ERROR "two runs with the same seed printed different hands")
endif()

string(REGEX MATCHALL "\"scores\":\\[-?[0-9]+,-?[0-9]+,-?[0-9]+\\],\"main\"" hand_scores "${first}")
list(LENGTH hand_scores hand_count)
if(NOT hand_count EQUAL 2000)
  message(FATAL_ERROR "expected 2000 hand lines, found ${hand_count}")
endif()
foreach(entry IN LISTS hand_scores)
  string(REGEX MATCH "(-?[0-9]+),(-?[0-9]+),(-?[0-9]+)" numbers "${entry}")
  math(EXPR sum "${CMAKE_MATCH_1} + ${CMAKE_MATCH_2} + ${CMAKE_MATCH_3}")
  if(NOT sum EQUAL 0)
    message(FATAL_ERROR "hand scores ${numbers} do not sum to 0")
  endif()
endforeach()

string(REGEX MATCH "\"wins\":([0-9]+),\"self_drawn\":[0-9]+,\"drawn\":([0-9]+)" summary "${first}")
if(NOT summary OR CMAKE_MATCH_1 EQUAL 0 OR CMAKE_MATCH_2 EQUAL 0)
  message(FATAL_ERROR "expected both won and drawn hands, summary: ${summary}")
endif()
