#pragma once

#include <string>
#include <vector>

#include "Classes/rules/RuleConstants.h"

class GameStatusPlay;

// What one client has heard of a hand's discards, chair by chair (a discard claimed by a
// pung or kong leaves its pile), checked against the running hand the room sends the client
// when it comes back, whose piles hold the last discard too while it is open to claims:
// every discard the client was shown must still be there, in its order, but for a last one
// claimed by a meld the scene shows (the room went down before that claim's message got
// out). A room that lost something it had already shown (a crash that forgot a played
// command) fails the check.
class SeenDiscards {
  public:
    void clear();
    void discarded(WORD wChairID, BYTE cbCard);
    void claimedFrom(WORD wChairID);
    // False (with the reason kept) when the scene lacks or reorders a heard discard. The
    // scene becomes what was heard.
    bool agreesWith(const GameStatusPlay& scene);
    const std::vector<std::string>& mismatches() const { return m_mismatches; }

  private:
    std::vector<BYTE> m_heard[GAME_PLAYER];
    std::vector<std::string> m_mismatches;
};
