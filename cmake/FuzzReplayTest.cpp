// Runs every stored input of one fuzz target through it once: the seeds and the inputs of
// past findings. A crash, a sanitizer report or a hang fails the test.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

TEST(FuzzReplay, EveryStoredInputRunsCleanly) {
    std::size_t replayed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(TW_FUZZ_INPUTS)) {
        if (!entry.is_regular_file()) continue;
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream file(entry.path(), std::ios::binary);
        const std::vector<std::uint8_t> input((std::istreambuf_iterator<char>(file)),
                                              std::istreambuf_iterator<char>());
        EXPECT_EQ(LLVMFuzzerTestOneInput(input.data(), input.size()), 0);
        ++replayed;
    }
    EXPECT_GT(replayed, 0u) << "no stored inputs in " << TW_FUZZ_INPUTS;
}

}  // namespace
