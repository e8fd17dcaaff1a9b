#include <gtest/gtest.h>

#include <string>

#include "Classes/history/SharedHandHistory.h"
#include "Classes/scenes/HandHistoryLayer.h"
#include "Classes/scenes/HandReplayLayer.h"
#include "engine/nodes/Scene.h"
#include "engine/scenes/Director.h"
#include "tests/scenes/SceneTestSupport.h"
#include "tests/scenes/SimulatedHand.h"
#include "tests/support/OffscreenPictureFixture.h"

namespace {

// Renders the hand history offscreen, with hands of the offline game and one of a room
// without its seed yet, and replays of a hand (during it, every hand open, and at its end)
// and of the room's hand (the own view), as PNG files into the folder named by
// TW_HISTORY_PICTURES, for a person to look at. Skipped when the variable is not set or SDL
// cannot render offscreen here.
class HistoryPicturesTest : public HeadlessSceneTest {
  protected:
    void SetUp() override {
        HeadlessSceneTest::SetUp();
        if (const std::string why = pictures.open(harness); !why.empty()) GTEST_SKIP() << why;
    }

    // Lets the screen settle for two seconds, then writes it as `name`.
    void capture(const std::string& name) {
        pictures.advance(2.0);
        ASSERT_TRUE(pictures.capture(name));
    }

    HandReplayLayer* replayOf(const HandRecord& record) {
        tw::Scene* scene = HandReplayLayer::sceneWithRecord(record);
        tw::Director::getInstance()->replaceScene(scene);
        return dynamic_cast<HandReplayLayer*>(scene->getChildren().front());
    }

    tw::testing::OffscreenPictureFixture pictures{"TW_HISTORY_PICTURES"};
};

TEST_F(HistoryPicturesTest, TheListAndReplaysOfAnOfflineAndAnOnlineHand) {
    tw::Director* director = tw::Director::getInstance();
    for (std::uint64_t seed = 60; seed < 70; ++seed) sharedHandHistory().add(simulatedHand(seed));
    HandRecord online = simulatedHand(70);
    online.place = "新手房";
    online.wTableID = 3;
    online.dwHandNumber = 41;
    online.names[1] = "bot1";
    online.names[2] = "bot2";
    online.commitment = tw::toHex(handCommitment(*online.seed, 3, 41));
    const HandSeed seed = *online.seed;
    online.seed.reset();
    sharedHandHistory().add(online);

    director->runWithScene(HandHistoryLayer::scene());
    capture("history-list.png");

    const HandRecord offline = simulatedHand(65);
    HandReplayLayer* replay = replayOf(offline);
    ASSERT_NE(replay, nullptr);
    for (int n = 0; n < 24; ++n) replay->stepForward();
    capture("replay-open.png");
    // A fresh draw of each side seat, face up as every tile is known.
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
        if (wChairID == offline.wOwnChair) continue;
        while (replay->step() + 1 < replay->stepCount() && replay->shown().drawnTile(wChairID) == 0)
            replay->stepForward();
        capture("replay-draw-chair" + std::to_string(wChairID) + ".png");
    }
    while (replay->step() + 1 < replay->stepCount()) replay->stepForward();
    capture("replay-end.png");

    replay = replayOf(online);
    ASSERT_NE(replay, nullptr);
    for (int n = 0; n < 24; ++n) replay->stepForward();
    capture("replay-online.png");
    online.seed = seed;
    replay = replayOf(online);
    ASSERT_NE(replay, nullptr);
    for (int n = 0; n < 24; ++n) replay->stepForward();
    capture("replay-online-seed.png");
}

}  // namespace
