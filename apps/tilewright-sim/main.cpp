// tilewright-sim --hands N [--seed S] [--players L0,L1,L2]
//
// Plays N consecutive hands at one table of three computer players and prints one JSON line
// per hand, then a summary line. The same seed gives the same lines (hands_per_second aside);
// without a seed the strong random source is used. Exits 0 after the summary, 2 for a bad
// command line (0 for --help), 1 when the output cannot be written.

#include <chrono>
#include <cstdio>
#include <string>

#include "Classes/table/HandLine.h"
#include "Classes/table/TableSimulation.h"
#include "apps/tilewright-sim/SimulatorOptions.h"
#include "engine/cli/CommandLine.h"
#include "engine/core/Random.h"

namespace {

struct Totals {
    long nChairWins[GAME_PLAYER] = {};
    long nWins = 0;
    long nSelfDrawn = 0;
    long nDrawn = 0;
    long long llScore[GAME_PLAYER] = {};
};

template <class T>
std::string jsonArray(const T (&values)[GAME_PLAYER]) {
    std::string text = "[";
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
        if (wChairID > 0) text += ",";
        text += std::to_string(values[wChairID]);
    }
    return text + "]";
}

void printHand(long nHand, const TableSimulation::HandResult& result) {
    HandLine line;
    line.nHand = nHand;
    line.wBankerUser = result.wBankerUser;
    line.pGameEnd = result.pGameEnd.get();
    line.cbLeftCardCount = result.cbLeftCardCount;
    line.seed = result.seed;
    std::printf("%s\n", line.text().c_str());
}

void addUp(const GameEndInfo& end, Totals& totals) {
    if (end.wProvideUser == INVALID_CHAIR) {
        totals.nDrawn++;
    } else {
        totals.nWins++;
        if (end.dwChiHuKind[end.wProvideUser] != 0) totals.nSelfDrawn++;
    }
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
        totals.llScore[wChairID] += end.lGameScore[wChairID];
        totals.nChairWins[wChairID] += end.dwChiHuKind[wChairID] != 0;
    }
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app;
    SimulatorOptions options;
    describeSimulatorCommandLine(app, options);
    if (std::optional<int> status = tw::parseCommandLine(app, argc, argv)) return *status;
    if (options.seed) tw::seedRandom(*options.seed);

    TableSimulation simulation(options.players);
    Totals totals;
    const auto start = std::chrono::steady_clock::now();
    for (long nHand = 0; nHand < options.nHands; ++nHand) {
        TableSimulation::HandResult result;
        if (!simulation.playHand(result)) {
            std::fprintf(stderr, "tilewright-sim: hand %ld stopped before its end\n", nHand);
            return 1;
        }
        printHand(nHand, result);
        if (std::ferror(stdout)) break;
        addUp(*result.pGameEnd, totals);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::string chairWins =
        options.bPlayersGiven ? ",\"chair_wins\":" + jsonArray(totals.nChairWins) : "";
    std::printf(
        "{\"hands\":%ld,\"wins\":%ld,\"self_drawn\":%ld,\"drawn\":%ld,\"scores\":%s%s,"
        "\"hands_per_second\":%.1f}\n",
        options.nHands, totals.nWins, totals.nSelfDrawn, totals.nDrawn,
        jsonArray(totals.llScore).c_str(), chairWins.c_str(),
        seconds > 0 ? options.nHands / seconds : 0.0);
    return tw::finishOutput(app.get_name());
}
