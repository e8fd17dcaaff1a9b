#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The simulator's command line: `--hands N [--seed S]`.
struct SimulatorOptions {
    long nHands = 0;
    std::optional<std::uint64_t> seed;
};

// Parses the arguments; on failure returns nothing and sets error to a one-line reason.
std::optional<SimulatorOptions> parseSimulatorOptions(int argc, char** argv, std::string& error);
