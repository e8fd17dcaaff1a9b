#pragma once

#include <functional>

namespace tw {
class Node;
}

// DelayedTurnClock starts the turn clock some time after the event that began a turn (the
// deal, a draw, a claim offer), unless the turn has ended by then (a discard, a claim's
// result, the hand's end). With quick players a discard can come before the delayed start;
// started anyway, the clock would point at a player no longer on turn, and at the own seat
// it would run out into auto-play.
class DelayedTurnClock {
  public:
    // Calls `start` after `delay` seconds on the scene's scheduler, unless turnEnded() is
    // called meanwhile. The scene owns this object, so the call cannot outlive it.
    void startLater(tw::Node& scene, float delay, std::function<void()> start);
    // The running turn is over: the starts still pending are dropped.
    void turnEnded() { ++m_nEndedTurns; }

  private:
    unsigned m_nEndedTurns = 0;
};
