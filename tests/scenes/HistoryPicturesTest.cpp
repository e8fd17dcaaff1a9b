#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "Classes/history/SharedHandHistory.h"
#include "Classes/scenes/HandHistoryLayer.h"
#include "Classes/scenes/HandReplayLayer.h"
#include "engine/backend/sdl/PngWriter.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Clock.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/TextureCache.h"
#include "engine/scenes/Director.h"
#include "tests/scenes/SceneTestSupport.h"
#include "tests/scenes/SimulatedHand.h"

namespace {

// Renders the hand history offscreen, with hands of the offline game and one of a room
// without its seed yet, and replays of a hand (during it, every hand open, and at its end)
// and of the room's hand (the own view), as PNG files into the folder named by
// TW_HISTORY_PICTURES, for a person to look at. Skipped when the variable is not set or SDL
// cannot render offscreen here.
class HistoryPicturesTest : public HeadlessSceneTest {
  protected:
    void capture(const std::filesystem::path& file) {
        tw::Director* director = tw::Director::getInstance();
        for (int i = 0; i < 40; ++i) {
            clock.advance(0.05f);
            director->drawScene(0.05f);
        }
        director->setCaptureFrames(true);
        director->drawScene(0);
        director->setCaptureFrames(false);
        tw::PixelImage image;
        ASSERT_TRUE(m_backend->readPixels(image));
        ASSERT_TRUE(tw::writePng(file.string(), image));
    }

    HandReplayLayer* replayOf(const HandRecord& record) {
        tw::Scene* scene = HandReplayLayer::sceneWithRecord(record);
        tw::Director::getInstance()->replaceScene(scene);
        return dynamic_cast<HandReplayLayer*>(scene->getChildren().front());
    }

    void TearDown() override {
        tw::Director::getInstance()->reset();
        tw::TextureCache::getInstance()->removeAllTextures();
        tw::Director::getInstance()->setBackend(&harness.backend());
        m_backend.reset();
        HeadlessSceneTest::TearDown();
    }

    tw::VirtualClock clock;
    std::unique_ptr<tw::SdlBackend> m_backend;
};

TEST_F(HistoryPicturesTest, TheListAndReplaysOfAnOfflineAndAnOnlineHand) {
    const char* folder = std::getenv("TW_HISTORY_PICTURES");
    if (!folder) GTEST_SKIP() << "TW_HISTORY_PICTURES names no folder";
    m_backend = std::make_unique<tw::SdlBackend>(tw::SdlBackend::Mode::Offscreen, clock);
    if (!m_backend->openWindow(960, 640, tw::Size(480, 320), "pictures")) {
        GTEST_SKIP() << "no offscreen rendering here";
    }
    const std::filesystem::path dir(folder);
    std::filesystem::create_directories(dir);
    harness.reset();
    tw::Director* director = tw::Director::getInstance();
    director->setBackend(m_backend.get());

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
    capture(dir / "history-list.png");

    const HandRecord offline = simulatedHand(65);
    HandReplayLayer* replay = replayOf(offline);
    ASSERT_NE(replay, nullptr);
    for (int n = 0; n < 24; ++n) replay->stepForward();
    capture(dir / "replay-open.png");
    // A fresh draw of each side seat, face up as every tile is known.
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
        if (wChairID == offline.wOwnChair) continue;
        while (replay->step() + 1 < replay->stepCount() && replay->shown().drawnTile(wChairID) == 0)
            replay->stepForward();
        capture(dir / ("replay-draw-chair" + std::to_string(wChairID) + ".png"));
    }
    while (replay->step() + 1 < replay->stepCount()) replay->stepForward();
    capture(dir / "replay-end.png");

    replay = replayOf(online);
    ASSERT_NE(replay, nullptr);
    for (int n = 0; n < 24; ++n) replay->stepForward();
    capture(dir / "replay-online.png");
    online.seed = seed;
    replay = replayOf(online);
    ASSERT_NE(replay, nullptr);
    for (int n = 0; n < 24; ++n) replay->stepForward();
    capture(dir / "replay-online-seed.png");
}

}  // namespace
