// Pictures of the offline table with the wait hint strip, for a person to look at: a ready
// hand with its waits, and the own turn with a tile raised. Written into the folder named by
// TW_HINT_PICTURES; skipped without it or where SDL cannot render offscreen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "Classes/scenes/LocalGameProcessCenter.h"
#include "Classes/view/SparrowCardControl.h"
#include "Classes/view/UserFaceInfo.h"
#include "engine/backend/sdl/PngWriter.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Clock.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/TextureCache.h"
#include "engine/scenes/Director.h"
#include "tests/scenes/SceneTestSupport.h"
#include "tests/view/TableLayout.h"

namespace {

using namespace table_layout;

constexpr float kStep = 1.0f / 20;

class HintPicturesTest : public HeadlessSceneTest {
  protected:
    // Opens the offscreen window and shows the offline table; false: skip.
    bool open(const char* folder) {
        m_backend = std::make_unique<tw::SdlBackend>(tw::SdlBackend::Mode::Offscreen, m_clock);
        if (!m_backend->openWindow(960, 640, tw::Size(480, 320), "pictures")) return false;
        m_dir = folder;
        std::filesystem::create_directories(m_dir);
        harness.reset();
        tw::Director* director = tw::Director::getInstance();
        director->setBackend(m_backend.get());
        tw::Scene* scene = tw::Scene::create();
        game = LocalGameProcessCenter::gameProcess();
        scene->addChild(game);
        director->runWithScene(scene);
        advance(0.5);
        game->startMenu()->setVisible(false);
        // The table is laid out by hand, not dealt: take the ready marks off as a deal does.
        for (int chair = 0; chair < 3; ++chair) {
            if (UserFaceInfo* panel = game->panelOfChair(chair)) panel->showUserReady(false);
        }
        return true;
    }

    void advance(double seconds) {
        for (double t = 0; t < seconds; t += kStep) {
            m_clock.advance(kStep);
            tw::Director::getInstance()->drawScene(kStep);
        }
    }

    void capture(const char* name) {
        tw::Director* director = tw::Director::getInstance();
        director->setCaptureFrames(true);
        director->drawScene(0);
        director->setCaptureFrames(false);
        tw::PixelImage image;
        ASSERT_TRUE(m_backend->readPixels(image));
        ASSERT_TRUE(tw::writePng((m_dir / name).string(), image));
    }

    void tap(CardSprite* tile) {
        ASSERT_NE(tile, nullptr);
        const tw::Size size = tile->tileSize();
        const tw::Point p = tile->getParent()->convertToWorldSpace(
            tile->getPosition() + tw::Point{size.width / 2, size.height / 2});
        tw::TouchDispatcher* touches = tw::Director::getInstance()->getTouchDispatcher();
        touches->handle(tw::TouchEvent{tw::TouchPhase::Began, 0, p});
        touches->handle(tw::TouchEvent{tw::TouchPhase::Ended, 0, p});
        advance(0.3);
    }

    CardSprite* ownTile(std::uint8_t card) const {
        for (CardSprite* tile : tilesBySlot(game->tableLayer()->ownDisplay()->handSheet())) {
            if (tile->cardValue() == card) return tile;
        }
        return nullptr;
    }

    void TearDown() override {
        tw::Director::getInstance()->reset();
        tw::TextureCache::getInstance()->removeAllTextures();
        tw::Director::getInstance()->setBackend(&harness.backend());
        m_backend.reset();
        HeadlessSceneTest::TearDown();
    }

    LocalGameProcessCenter* game = nullptr;
    tw::VirtualClock m_clock;
    std::unique_ptr<tw::SdlBackend> m_backend;
    std::filesystem::path m_dir;
};

TEST_F(HintPicturesTest, AReadyHandAndARaisedTile) {
    const char* folder = std::getenv("TW_HINT_PICTURES");
    if (!folder) GTEST_SKIP() << "TW_HINT_PICTURES names no folder";
    if (!open(folder)) GTEST_SKIP() << "no offscreen rendering here";
    Seat seats[3];
    seats[0].hand = {0x11, 0x12, 0x13, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x35, 0x35};
    seats[0].discards = {0x19, 0x36, 0x17, 0x14};
    seats[1].hand = {0x23, 0x29, 0x26, 0x25, 0x14, 0x14, 0x15, 0x15, 0x16, 0x18, 0x18};
    seats[1].pungs = {0x26};
    seats[1].discards = {0x29, 0x23, 0x12, 0x37};
    seats[2].hand = {0x17, 0x17, 0x17, 0x29, 0x14, 0x15, 0x16, 0x18, 0x18, 0x12, 0x12, 0x12, 0x37};
    seats[2].declared = true;
    seats[2].keptBack = 1;
    seats[2].discards = {0x11, 0x21, 0x36};
    layOutTable(game->tableLayer(), seats, 1);
    advance(0.5);
    capture("hints-ready.png");

    seats[0].hand.push_back(0x37);
    seats[1].hand.pop_back();
    layOutTable(game->tableLayer(), seats, 0);
    advance(0.5);
    tap(ownTile(0x37));
    capture("hints-raised.png");
    tap(ownTile(0x11));
    capture("hints-raised-breaking.png");
}

}  // namespace
