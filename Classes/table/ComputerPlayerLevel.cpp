/*
 * Turns a computer player's level into its settings word and back, and creates the player of that
 * level behind the common LocalGameAIProcess pointer, so that callers handle both kinds alike.
 */
#include "Classes/table/ComputerPlayerLevel.h"

#include "Classes/table/LocalGameAIProcess.h"
#include "Classes/table/StrongGameAIProcess.h"

std::string_view nameOfComputerPlayerLevel(ComputerPlayerLevel level) {
    return level == ComputerPlayerLevel::Strong ? "strong" : "normal";
}

std::optional<ComputerPlayerLevel> computerPlayerLevelNamed(std::string_view name) {
    // The match is exact and case-sensitive: "Strong" or an empty name gives nothing rather than a
    // default level.
    if (name == "normal") return ComputerPlayerLevel::Normal;
    if (name == "strong") return ComputerPlayerLevel::Strong;
    return std::nullopt;
}

tw::RefPtr<LocalGameAIProcess> makeComputerPlayer(ComputerPlayerLevel level,
                                                  GameCommandTarget* pTarget, WORD wChairID,
                                                  tw::Scheduler& scheduler) {
    if (level == ComputerPlayerLevel::Strong) {
        return StrongGameAIProcess::gameAIWithTarget(pTarget, wChairID, scheduler);
    }
    return LocalGameAIProcess::gameAIWithTarget(pTarget, wChairID, scheduler);
}
