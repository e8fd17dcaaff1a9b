# Checks that tilewright-sim prints, byte for byte, the hands recorded in RECORDED: the full
# lines of seeds 1-5 (seed-N.jsonl, 300 hands each) and the SHA-256 of longer runs
# (long-runs.txt: seed, hands, digest). hands_per_second is left out of the comparison.
# A change in the computer player, the table or the rules that alters any hand fails here.
function(run_simulator seed hands out_var)
  execute_process(COMMAND ${SIM} --hands ${hands} --seed ${seed}
    OUTPUT_VARIABLE output RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "tilewright-sim --seed ${seed} exited with ${result}")
  endif()
  string(REGEX REPLACE ",\"hands_per_second\":[0-9.]+" "" output "${output}")
  set(${out_var} "${output}" PARENT_SCOPE)
endfunction()

foreach(seed RANGE 1 5)
  file(READ ${RECORDED}/seed-${seed}.jsonl expected)
  run_simulator(${seed} 300 actual)
  if(NOT actual STREQUAL expected)
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/sim-seed-${seed}.jsonl "${actual}")
    message(FATAL_ERROR "seed ${seed}: the hands differ from ${RECORDED}/seed-${seed}.jsonl "
                        "(this run: ${CMAKE_CURRENT_BINARY_DIR}/sim-seed-${seed}.jsonl)")
  endif()
endforeach()

# Naming the normal players changes no hand; the summary then counts each chair's wins.
execute_process(COMMAND ${SIM} --hands 300 --seed 1 --players normal,normal,normal
  OUTPUT_VARIABLE named RESULT_VARIABLE result)
file(READ ${RECORDED}/seed-1.jsonl expected)
string(REGEX REPLACE "\n[^\n]*\n$" "\n" expected_hands "${expected}")
string(REGEX REPLACE "\n[^\n]*\n$" "\n" named_hands "${named}")
if(NOT result EQUAL 0 OR NOT named_hands STREQUAL expected_hands)
  message(FATAL_ERROR "--players normal,normal,normal changed the hands of seed 1")
endif()
if(NOT named MATCHES "\"chair_wins\":\\[[0-9]+,[0-9]+,[0-9]+\\]")
  message(FATAL_ERROR "no chair_wins in the summary: ${named}")
endif()

file(STRINGS ${RECORDED}/long-runs.txt runs)
foreach(run IN LISTS runs)
  string(REPLACE " " ";" fields "${run}")
  list(GET fields 0 seed)
  list(GET fields 1 hands)
  list(GET fields 2 digest)
  run_simulator(${seed} ${hands} actual)
  string(SHA256 actual_digest "${actual}")
  if(NOT actual_digest STREQUAL digest)
    message(FATAL_ERROR "seed ${seed}, ${hands} hands: digest ${actual_digest}, recorded ${digest}")
  endif()
endforeach()
