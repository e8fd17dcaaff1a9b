#include "apps/tilewright-sim/SimulatorOptions.h"

#include <cerrno>
#include <cstdlib>
#include <string_view>

namespace {

// A whole decimal number without sign, within the range of unsigned 64 bits.
bool parseNumber(const char* text, std::uint64_t& value) {
    if (text == nullptr || *text < '0' || *text > '9') return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long long parsed = std::strtoull(text, &end, 10);
    if (errno == ERANGE || *end != '\0') return false;
    value = parsed;
    return true;
}

constexpr std::uint64_t kMaxHands = 100000000;

}  // namespace

std::optional<SimulatorOptions> parseSimulatorOptions(int argc, char** argv, std::string& error) {
    SimulatorOptions options;
    bool bHandsGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view name = argv[i];
        if (name != "--hands" && name != "--seed") {
            error = "unknown argument '" + std::string(name) + "'";
            return std::nullopt;
        }
        std::uint64_t value = 0;
        if (i + 1 >= argc || !parseNumber(argv[i + 1], value)) {
            error = std::string(name) + " needs a whole number";
            return std::nullopt;
        }
        ++i;
        if (name == "--seed") {
            options.seed = value;
            continue;
        }
        if (value == 0 || value > kMaxHands) {
            error = "--hands must be between 1 and " + std::to_string(kMaxHands);
            return std::nullopt;
        }
        options.nHands = static_cast<long>(value);
        bHandsGiven = true;
    }
    if (!bHandsGiven) {
        error = "missing --hands N";
        return std::nullopt;
    }
    return options;
}
