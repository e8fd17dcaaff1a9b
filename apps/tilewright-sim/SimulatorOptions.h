#pragma once

#include <CLI/CLI.hpp>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Classes/rules/RuleConstants.h"
#include "Classes/table/ComputerPlayerLevel.h"

// The simulator's command line: `--hands N [--seed S] [--players L0,L1,L2]`.
struct SimulatorOptions {
    long nHands = 0;
    std::optional<std::uint64_t> seed;
    // The computer player of each chair; given: the summary also counts each chair's wins.
    std::array<ComputerPlayerLevel, GAME_PLAYER> players{};
    bool bPlayersGiven = false;
};

// Most hands one run plays.
constexpr std::uint64_t kMaxSimulatedHands = 100000000;

// Describes the simulator's command line in app; after a successful app.parse, options holds
// what it asked for.
void describeSimulatorCommandLine(CLI::App& app, SimulatorOptions& options);

// Reads argv (without the program name); throws CLI::Error (CLI::CallForHelp for --help).
SimulatorOptions parseSimulatorOptions(const std::vector<std::string>& args);
