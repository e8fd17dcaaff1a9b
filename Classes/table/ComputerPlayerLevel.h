#pragma once

#include <optional>
#include <string_view>

#include "Classes/rules/RuleTypes.h"
#include "engine/core/RefPtr.h"
#include "engine/core/Scheduler.h"

class GameCommandTarget;
class LocalGameAIProcess;

// The two computer players: the normal one (LocalGameAIProcess, the default) and the strong
// one (StrongGameAIProcess), chosen in the settings for the offline game and the bots.
enum class ComputerPlayerLevel { Normal, Strong };

// "normal" or "strong", as the settings and the simulator's command line write them.
std::string_view nameOfComputerPlayerLevel(ComputerPlayerLevel level);
std::optional<ComputerPlayerLevel> computerPlayerLevelNamed(std::string_view name);

// A computer player of the level for a chair of the target; empty for a chair out of range.
tw::RefPtr<LocalGameAIProcess> makeComputerPlayer(ComputerPlayerLevel level,
                                                  GameCommandTarget* pTarget, WORD wChairID,
                                                  tw::Scheduler& scheduler);
