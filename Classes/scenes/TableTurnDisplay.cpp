/*
 * Finds the player panels by tag each time instead of keeping pointers, so panels may come and go
 * between calls. Empty chairs are skipped. Both the turn change and the full stop drive the clock
 * first and then go over the chairs.
 */
#include "Classes/scenes/TableTurnDisplay.h"

#include "Classes/rules/RuleConstants.h"
#include "Classes/view/TimerBackLayer.h"
#include "Classes/view/UserFaceInfo.h"
#include "engine/nodes/Node.h"

namespace TableTurnDisplay {

UserFaceInfo* panelOfChair(const tw::Node& scene, int chair) {
    // Chair 2 looks up tag 103; the cast also gives null for a child of another type.
    return dynamic_cast<UserFaceInfo*>(scene.getChildByTag(kTagFirstPanel + chair));
}

void showTurn(tw::Node& scene, TimerBackLayer& clock, int chair, float seconds) {
    clock.showTimeClockWithChair(chair, seconds);
    for (int c = 0; c < GAME_PLAYER; ++c) {
        UserFaceInfo* panel = panelOfChair(scene, c);
        if (!panel) continue;
        if (c == chair) {
            panel->runRoundAction();
        } else {
            panel->stopRoundAction();
        }
    }
}

void stopFaces(tw::Node& scene) {
    for (int c = 0; c < GAME_PLAYER; ++c) {
        if (UserFaceInfo* panel = panelOfChair(scene, c)) panel->stopRoundAction();
    }
}

void stopClockAndFaces(tw::Node& scene, TimerBackLayer& clock) {
    clock.stopTimer();
    stopFaces(scene);
}

}  // namespace TableTurnDisplay
