// Pictures of the offline table with the wait hint strip, for a person to look at: a ready
// hand with its waits, and the own turn with a tile raised. Written into the folder named by
// TW_HINT_PICTURES; skipped without it or where SDL cannot render offscreen.
#include <gtest/gtest.h>

#include <string>

#include "Classes/scenes/LocalGameProcessCenter.h"
#include "Classes/view/SparrowCardControl.h"
#include "Classes/view/UserFaceInfo.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Scene.h"
#include "engine/scenes/Director.h"
#include "tests/scenes/SceneTestSupport.h"
#include "tests/support/OffscreenPictureFixture.h"
#include "tests/view/TableLayout.h"

namespace {

using namespace table_layout;

class HintPicturesTest : public HeadlessSceneTest {
  protected:
    void SetUp() override {
        HeadlessSceneTest::SetUp();
        if (const std::string why = pictures.open(harness); !why.empty()) GTEST_SKIP() << why;
        showTable();
    }

    // The offline table without its start button and ready marks.
    void showTable() {
        tw::Scene* scene = tw::Scene::create();
        game = LocalGameProcessCenter::gameProcess();
        scene->addChild(game);
        tw::Director::getInstance()->runWithScene(scene);
        pictures.advance(0.5);
        game->startMenu()->setVisible(false);
        // The table is laid out by hand, not dealt: take the ready marks off as a deal does.
        for (int chair = 0; chair < 3; ++chair) {
            if (UserFaceInfo* panel = game->panelOfChair(chair)) panel->showUserReady(false);
        }
    }

    void tap(CardSprite* tile) {
        ASSERT_NE(tile, nullptr);
        const tw::Size size = tile->tileSize();
        const tw::Point p = tile->getParent()->convertToWorldSpace(
            tile->getPosition() + tw::Point{size.width / 2, size.height / 2});
        tw::TouchDispatcher* touches = tw::Director::getInstance()->getTouchDispatcher();
        touches->handle(tw::TouchEvent{tw::TouchPhase::Began, 0, p});
        touches->handle(tw::TouchEvent{tw::TouchPhase::Ended, 0, p});
        pictures.advance(0.3);
    }

    CardSprite* ownTile(std::uint8_t card) const {
        for (CardSprite* tile : tilesBySlot(game->tableLayer()->ownDisplay()->handSheet())) {
            if (tile->cardValue() == card) return tile;
        }
        return nullptr;
    }

    LocalGameProcessCenter* game = nullptr;
    tw::testing::OffscreenPictureFixture pictures{"TW_HINT_PICTURES"};
};

TEST_F(HintPicturesTest, AReadyHandAndARaisedTile) {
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
    pictures.advance(0.5);
    ASSERT_TRUE(pictures.capture("hints-ready.png"));

    seats[0].hand.push_back(0x37);
    seats[1].hand.pop_back();
    layOutTable(game->tableLayer(), seats, 0);
    pictures.advance(0.5);
    tap(ownTile(0x37));
    ASSERT_TRUE(pictures.capture("hints-raised.png"));
    tap(ownTile(0x11));
    ASSERT_TRUE(pictures.capture("hints-raised-breaking.png"));
}

}  // namespace
