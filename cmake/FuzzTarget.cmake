# tw_add_fuzz_target(NAME SOURCE LIBRARIES...)
#
# A fuzz target SOURCE (defining LLVMFuzzerTestOneInput) over the stored inputs in
# fuzz/corpus/NAME next to the calling CMakeLists.txt: seeds and the inputs of past findings.
#  - Every build: NAME_replay, a GoogleTest program that runs each stored input once, so a
#    fixed finding stays fixed under every compiler and sanitizer.
#  - Clang with -fsanitize=fuzzer-no-link (the fuzz preset): the libFuzzer program NAME, and a
#    CTest entry fuzz.NAME (label "fuzz") that fuzzes from the stored inputs with a fixed
#    seed and TW_FUZZ_RUNS runs (a time cap only bounds a slow machine); new inputs go to the
#    build tree. For a long run: bin/NAME -max_len=9000 NEW_DIR STORED_DIR.
set(TW_FUZZ_RUNS 5000 CACHE STRING "Runs of each fuzz.* CTest entry")

function(tw_add_fuzz_target name source)
  set(inputs "${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/${name}")
  add_executable(${name}_replay ${source} "${PROJECT_SOURCE_DIR}/cmake/FuzzReplayTest.cpp")
  target_link_libraries(${name}_replay PRIVATE ${ARGN} GTest::gtest_main)
  target_compile_definitions(${name}_replay PRIVATE TW_FUZZ_INPUTS="${inputs}")
  gtest_discover_tests(${name}_replay TEST_PREFIX "${name}.")

  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND CMAKE_CXX_FLAGS MATCHES "fuzzer-no-link")
    add_executable(${name} ${source})
    target_link_libraries(${name} PRIVATE ${ARGN})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    set(work "${CMAKE_CURRENT_BINARY_DIR}/fuzz-work/${name}")
    file(MAKE_DIRECTORY "${work}")
    add_test(NAME fuzz.${name}
             COMMAND ${name} -seed=1 -runs=${TW_FUZZ_RUNS} -max_total_time=10 -max_len=9000
                     -rss_limit_mb=1024 "${work}" "${inputs}")
    set_tests_properties(fuzz.${name} PROPERTIES LABELS fuzz)
  endif()
endfunction()
