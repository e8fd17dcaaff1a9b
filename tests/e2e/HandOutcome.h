#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>

class GameEndInfo;

// The result of one hand as a player's client received it: every chair's score, piao
// payment and win kind. The game and the bots must agree on it for the same hand.
struct HandOutcome {
    std::array<long, 3> scores{};
    std::array<long, 3> piao{};
    std::array<unsigned long, 3> wins{};

    bool operator==(const HandOutcome&) const = default;

    static HandOutcome of(const GameEndInfo& record);
    std::string text() const;
};

// The outcomes one bot reported in its log ("[NAME] hand N ended: scores a b c, piao d e f,
// wins g h i"), by hand number.
std::map<int, HandOutcome> outcomesInBotLog(const std::string& log, const std::string& name);

// The table number (from 1) a bot said it sat down at, or 0 when it did not.
int tableInBotLog(const std::string& log, const std::string& name);
