/*
 * Compares the ended-turn count at scheduling with the one at firing, so a stale start needs no
 * cancelling.
 */
#include "Classes/scenes/DelayedTurnClock.h"

#include "engine/actions/PerformSelector.h"

void DelayedTurnClock::startLater(tw::Node& scene, float delay, std::function<void()> start) {
    const unsigned turn = m_nEndedTurns;
    tw::performSelector(&scene, delay, [this, turn, start = std::move(start)] {
        if (m_nEndedTurns == turn) start();
    });
}
