# Checks tilewright-hand verify on the stored records in RECORDS: a hand that matches its seed
# (exit 0), one whose seed was changed after the commitment, one with another chair's discard
# changed, one without its seed (exit 3 each, with the reason), and files that are no record
# (exit 2).
function(check_verify file expected_exit expected_output)
  execute_process(COMMAND ${HAND} verify ${RECORDS}/${file}
    OUTPUT_VARIABLE output ERROR_VARIABLE error RESULT_VARIABLE result)
  if(NOT result EQUAL expected_exit)
    message(FATAL_ERROR "verify ${file}: exit ${result}, expected ${expected_exit}: ${output}${error}")
  endif()
  if(NOT "${output}${error}" MATCHES "${expected_output}")
    message(FATAL_ERROR "verify ${file}: '${output}${error}' does not match '${expected_output}'")
  endif()
endfunction()

check_verify(fair.record 0 "^{\"fair\":true,\"status\":\"公平\",\"detail\":\"\"}\n$")
check_verify(tampered-seed.record 3 "\"fair\":false,\"status\":\"不符\",\"detail\":\"种子与发牌前的承诺不符\"")
check_verify(tampered-discard.record 3 "\"fair\":false,\"status\":\"不符\",\"detail\":\"第[0-9]+条消息: ")
check_verify(no-seed.record 3 "\"fair\":false,\"status\":\"未公开\"")
check_verify(missing.record 2 "^tilewright-hand: cannot read the record file")
check_verify(../HandCliCases.txt 2 "^tilewright-hand: .* is not a hand record")
