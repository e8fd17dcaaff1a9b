#include "apps/tilewright-sim/SimulatorOptions.h"

#include "engine/cli/CommandLine.h"

void describeSimulatorCommandLine(CLI::App& app, SimulatorOptions& options) {
    app.name("tilewright-sim");
    app.description(
        "Plays hands at one table of three computer players and prints one JSON line per hand, "
        "then a summary; the same seed gives the same hands.");
    tw::addWholeNumber(
        app, "--hands",
        [&options](std::uint64_t value) { options.nHands = static_cast<long>(value); }, 1,
        kMaxSimulatedHands, "hands to play")
        ->required();
    tw::addWholeNumber(
        app, "--seed", [&options](std::uint64_t value) { options.seed = value; }, 0, UINT64_MAX,
        "random seed (default: the strong random source)");
}

SimulatorOptions parseSimulatorOptions(const std::vector<std::string>& args) {
    CLI::App app;
    SimulatorOptions options;
    describeSimulatorCommandLine(app, options);
    app.parse(std::vector<std::string>(args.rbegin(), args.rend()));
    return options;
}
