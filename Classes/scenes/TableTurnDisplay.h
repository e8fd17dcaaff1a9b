#pragma once

namespace tw {
class Node;
}
class TimerBackLayer;
class UserFaceInfo;

// TableTurnDisplay shows whose turn it is on a table scene the same way for the offline and
// the online game: the turn clock points at the chair and counts down, and that chair's
// player panel runs its round mark while the others stop theirs. The panels are the scene's
// children tagged kTagFirstPanel + chair.
namespace TableTurnDisplay {
inline constexpr int kTagFirstPanel = 101;

// The panel of a table chair, or none when no one sits there.
UserFaceInfo* panelOfChair(const tw::Node& scene, int chair);

// The clock counts `seconds` down at `chair`; only that chair's panel runs its round mark.
void showTurn(tw::Node& scene, TimerBackLayer& clock, int chair, float seconds);

// Every panel stops its round mark.
void stopFaces(tw::Node& scene);

// The clock stops and every panel stops its round mark.
void stopClockAndFaces(tw::Node& scene, TimerBackLayer& clock);
}  // namespace TableTurnDisplay
