/*
 * Brings one hand's result into a comparable form from two sources: the game's own end record, or
 * the lines a bot printed. Both log readers put the bot's name into a scanf pattern and try it on
 * each line from its start.
 */
#include "tests/e2e/HandOutcome.h"

#include <cstdio>
#include <sstream>

#include "Classes/table/GameEndInfo.h"

HandOutcome HandOutcome::of(const GameEndInfo& record) {
    HandOutcome outcome;
    for (int chair = 0; chair < 3; ++chair) {
        outcome.scores[chair] = record.lGameScore[chair];
        outcome.piao[chair] = record.lPiaoScore[chair];
        outcome.wins[chair] = record.dwChiHuKind[chair];
    }
    return outcome;
}

std::string HandOutcome::text() const {
    char line[160];
    // Keeps the wording and order of the pattern in outcomesInBotLog(), so the two must change
    // together.
    std::snprintf(line, sizeof line, "scores %ld %ld %ld, piao %ld %ld %ld, wins %lu %lu %lu",
                  scores[0], scores[1], scores[2], piao[0], piao[1], piao[2], wins[0], wins[1],
                  wins[2]);
    return line;
}

std::map<int, HandOutcome> outcomesInBotLog(const std::string& log, const std::string& name) {
    std::map<int, HandOutcome> outcomes;
    const std::string pattern =
        "[" + name + "] hand %d ended: scores %ld %ld %ld, piao %ld %ld %ld, wins %lu %lu %lu";
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        int hand = 0;
        HandOutcome o;
        // Ten numbers are the hand and nine results; a line cut short yields fewer and is skipped.
        if (std::sscanf(line.c_str(), pattern.c_str(), &hand, &o.scores[0], &o.scores[1],
                        &o.scores[2], &o.piao[0], &o.piao[1], &o.piao[2], &o.wins[0], &o.wins[1],
                        &o.wins[2]) == 10) {
            // A later line for the same hand replaces the earlier one.
            outcomes[hand] = o;
        }
    }
    return outcomes;
}

int tableInBotLog(const std::string& log, const std::string& name) {
    const std::string pattern = "[" + name + "] sits at table %d";
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        int table = 0;
        // The first matching line decides.
        if (std::sscanf(line.c_str(), pattern.c_str(), &table) == 1) return table;
    }
    return 0;
}
