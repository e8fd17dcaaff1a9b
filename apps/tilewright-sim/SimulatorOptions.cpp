/*
 * Builds the simulator's command line and turns its text into SimulatorOptions. The option
 * callbacks write straight into the caller's struct, so the struct must live until the parse is
 * over. parseSimulatorOptions does both steps for callers that hold the arguments as strings.
 */
#include "apps/tilewright-sim/SimulatorOptions.h"

#include "engine/cli/CommandLine.h"

namespace {

// Three levels separated by commas; anything else is a validation error.
std::array<ComputerPlayerLevel, GAME_PLAYER> parsePlayers(const std::string& text) {
    std::array<ComputerPlayerLevel, GAME_PLAYER> players{};
    std::size_t nStart = 0;
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
        // The last chair takes the whole rest of the text, so a fourth level stays in its piece
        // ("strong,normal" for normal,normal,strong,normal) and is refused as a name.
        const std::size_t nEnd = wChairID + 1 < GAME_PLAYER ? text.find(',', nStart) : text.size();
        // Too few commas: with "normal,strong" the search for chair 1 finds none, and the loop
        // leaves for the throw below.
        if (nEnd == std::string::npos) break;
        const auto level =
            computerPlayerLevelNamed(std::string_view(text).substr(nStart, nEnd - nStart));
        if (!level) break;
        players[wChairID] = *level;
        if (wChairID + 1 == GAME_PLAYER) return players;
        nStart = nEnd + 1;
    }
    throw CLI::ValidationError("--players", "needs three of normal or strong, separated by commas");
}

}  // namespace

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
    app.add_option_function<std::string>(
        "--players",
        [&options](const std::string& text) {
            // parsePlayers throws before either field is written, so bPlayersGiven is set only
            // together with valid levels.
            options.players = parsePlayers(text);
            options.bPlayersGiven = true;
        },
        "computer player of chairs 0, 1 and 2, each normal or strong (e.g. strong,normal,normal)");
}

SimulatorOptions parseSimulatorOptions(const std::vector<std::string>& args) {
    CLI::App app;
    SimulatorOptions options;
    describeSimulatorCommandLine(app, options);
    // CLI11 takes the arguments of a vector from its back, so they are handed over in reverse
    // order.
    app.parse(std::vector<std::string>(args.rbegin(), args.rend()));
    return options;
}
