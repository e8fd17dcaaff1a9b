// Fuzz target for tilewright-sim's command line: the input's NUL-separated pieces as its
// arguments. What it accepts asks for 1 to the most hands.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "apps/tilewright-sim/SimulatorOptions.h"
#include "tests/readers/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SimulatorOptions options;
    try {
        options = parseSimulatorOptions(tw::fuzz::argumentsOf(data, size));
    } catch (const CLI::Error&) {
        return 0;
    }
    if (options.nHands < 1 || static_cast<std::uint64_t>(options.nHands) > kMaxSimulatedHands) {
        std::abort();
    }
    return 0;
}
