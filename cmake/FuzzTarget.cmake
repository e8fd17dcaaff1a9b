# tw_add_fuzz_target(NAME SOURCE LIBRARIES...)
#
# A fuzz target SOURCE (defining LLVMFuzzerTestOneInput) over the stored inputs in
# fuzz/corpus/NAME next to the calling CMakeLists.txt: seeds and the inputs of past findings.
#  - Every build: NAME_replay, a GoogleTest program that runs each stored input once, so a
#    fixed finding stays fixed under every compiler and sanitizer.
#  - Clang builds: the libFuzzer program NAME, and a CTest entry fuzz.NAME (label "fuzz")
#    that fuzzes from the stored inputs for TW_FUZZ_SECONDS; new inputs go to the build tree.
#    Configure with -DCMAKE_CXX_COMPILER=clang++ -DTW_SANITIZE=ON
#    -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link so the libraries are coverage-guided too,
#    then `ctest -L fuzz`, or run bin/NAME -max_len=9000 DIR... by hand for longer.
set(TW_FUZZ_SECONDS 10 CACHE STRING "Seconds each fuzz.* CTest entry fuzzes")

function(tw_add_fuzz_target name source)
  set(inputs "${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/${name}")
  add_executable(${name}_replay ${source} "${PROJECT_SOURCE_DIR}/cmake/FuzzReplayTest.cpp")
  target_link_libraries(${name}_replay PRIVATE ${ARGN} GTest::gtest_main)
  target_compile_definitions(${name}_replay PRIVATE TW_FUZZ_INPUTS="${inputs}")
  gtest_discover_tests(${name}_replay TEST_PREFIX "${name}.")

  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    add_executable(${name} ${source})
    target_link_libraries(${name} PRIVATE ${ARGN})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    set(work "${CMAKE_CURRENT_BINARY_DIR}/fuzz-work/${name}")
    file(MAKE_DIRECTORY "${work}")
    add_test(NAME fuzz.${name}
             COMMAND ${name} -max_total_time=${TW_FUZZ_SECONDS} -max_len=9000 -seed=1
                     "${work}" "${inputs}")
    set_tests_properties(fuzz.${name} PROPERTIES LABELS fuzz)
  endif()
endfunction()
