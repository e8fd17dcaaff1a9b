#!/bin/bash
# Runs tilewright-hand on every case of a case file (see HandCliCases.txt) and reports each
# mismatch. Usage: run-hand-cases.sh PROGRAM CASES
program="$1"
cases="$2"
failures=0
count=0
while IFS= read -r line; do
    [[ -z "$line" || "$line" == \#* ]] && continue
    expected_exit="${line%% | *}"
    rest="${line#* | }"
    arguments="${rest%% | *}"
    expected="${rest#* | }"
    read -r -a argv <<< "$arguments"
    stdout=$("$program" "${argv[@]}" 2>/tmp/tilewright-hand-stderr.$$)
    status=$?
    stderr=$(cat /tmp/tilewright-hand-stderr.$$)
    count=$((count + 1))
    problem=""
    if [[ "$expected_exit" == "0~" ]]; then
        if [[ "$status" != 0 ]]; then
            problem="exit $status, expected 0"
        elif [[ "$stdout" != *"$expected"* || -n "$stderr" ]]; then
            problem="printed '$stdout' and '$stderr'"
        fi
    elif [[ "$status" != "$expected_exit" ]]; then
        problem="exit $status, expected $expected_exit"
    elif [[ "$expected_exit" == 0 && "$stdout" != "$expected" ]]; then
        problem="printed $stdout"
    elif [[ "$expected_exit" == 0 && -n "$stderr" ]]; then
        problem="wrote to stderr: $stderr"
    elif [[ "$expected_exit" != 0 ]]; then
        if [[ -n "$stdout" ]]; then
            problem="printed $stdout"
        elif [[ "$(printf '%s\n' "$stderr" | wc -l)" != 1 || "$stderr" != "tilewright-hand: "* ]]; then
            problem="error is not one 'tilewright-hand: ' line: $stderr"
        elif [[ "$stderr" != *"$expected"* ]]; then
            problem="error '$stderr' lacks '$expected'"
        fi
    fi
    if [[ -n "$problem" ]]; then
        echo "FAIL: tilewright-hand $arguments: $problem"
        failures=$((failures + 1))
    fi
done < "$cases"
rm -f /tmp/tilewright-hand-stderr.$$
echo "$count cases, $failures failed"
[[ "$count" -gt 0 && "$failures" == 0 ]]
