// The program from the main menu into the offline game, then whole hands played through the
// screen with the own seat on auto-play: every hand ends with the result screen or the draw
// sign, and the start button deals the next one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "Classes/rules/ActionCodes.h"
#include "Classes/scenes/ApplicationTableFacts.h"
#include "Classes/scenes/LoadingScene.h"
#include "Classes/scenes/LocalGameProcessCenter.h"
#include "Classes/shell/GameApplication.h"
#include "Classes/shell/MainSysMenu.h"
#include "Classes/table/LocalGameServer.h"
#include "Classes/view/CardSprite.h"
#include "Classes/view/OperateNofifyControl.h"
#include "Classes/view/SparrowCardControl.h"
#include "Classes/view/SparrowCardLayer.h"
#include "engine/core/Precondition.h"
#include "engine/core/Random.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteBatchNode.h"
#include "engine/scenes/Director.h"
#include "engine/storage/UserDefault.h"
#include "engine/testing/HeadlessTestHarness.h"
#include "tests/e2e/OfflineMenuTest.h"
#include "tests/e2e/ScreenTaps.h"

namespace {

constexpr int kHands = 20;

class OfflineGameTest : public OfflineMenuTest {
  protected:
    void tapCentreOf(tw::Node* node) { ScreenTaps::tapCentreOf(harness, node); }

    // From the main menu by a tap on 本地游戏 into the offline game, through the loading
    // screen; none when the game is not on screen then.
    LocalGameProcessCenter* openLocalGame() {
        harness.runWithScene(MainSysMenu::scene());
        harness.advance(0.5);
        auto* menu = ScreenTaps::running<MainSysMenu>();
        if (!menu) return nullptr;
        tapCentreOf(menu->getItem(1));
        harness.advance(0.3 + 0.6 + 1.3);  // push, the loading screen's half second, the fade
        return LocalGameProcessCenter::sharedProcessCenter();
    }

    // The player's part by taps: a win when offered, otherwise cancel; on the own turn the
    // tile in the highest slot, raised by one tap and discarded by a second.
    void tapForThePlayer(LocalGameProcessCenter* game) {
        SparrowCardLayer* table = game->tableLayer();
        OperateNofifyControl* prompt = table->operateControl();
        if (!prompt->isHidden()) {
            if (prompt->numberOfRunningActions() > 0) return;  // still sliding in
            tw::MenuItem* win = prompt->buttonOfAction(WIK_CHI_HU);
            auto* menu = prompt->getChildByTag(OperateNofifyControl::kTagMenu);
            tapCentreOf(win->isEnabled() ? win : menu->getChildren().back());
            return;
        }
        SparrowCardControl* own = table->ownDisplay();
        if (!own->canDiscard() || !table->isTouchEnabled() || table->isGangSelecting()) return;
        CardSprite* last = lastTile(own);
        if (!last || last->numberOfRunningActions() > 0) return;
        tapCentreOf(last);
        // The first tap may already have discarded it (a tile left raised): look again.
        if (CardSprite* raised = lastTile(own); raised && raised->isActive()) tapCentreOf(raised);
    }

    // The own hand's tile in the highest slot.
    static CardSprite* lastTile(SparrowCardControl* own) {
        CardSprite* last = nullptr;
        for (tw::Node* child : own->handSheet()->getChildren()) {
            auto* tile = dynamic_cast<CardSprite*>(child);
            if (tile && (!last || tile->slotIndex() > last->slotIndex())) last = tile;
        }
        return last;
    }
};

TEST_F(OfflineGameTest, TwentyHandsFromTheMainMenuOnAutoPlay) {
    tw::PreconditionCapture capture;
    LocalGameProcessCenter* game = openLocalGame();
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(director().getRunningScene(), game->getParent());
    ASSERT_TRUE(game->startMenu()->isVisible());
    const tw::Size win = director().getWinSize();

    int results = 0;
    int draws = 0;
    long nodesBetweenHands = 0;
    for (int hand = 0; hand < kHands; ++hand) {
        SCOPED_TRACE("hand " + std::to_string(hand + 1));
        tapCentreOf(game->startMenu()->getChildren().front());
        harness.frame();
        ASSERT_FALSE(game->startMenu()->isVisible());
        harness.tap(win.width / 2 - 85, win.height - 20);  // auto-play on
        ASSERT_TRUE(game->isTrustee());
        bool sawResult = false;
        bool sawDraw = false;
        ASSERT_TRUE(playUntilWaiting(game, sawResult, sawDraw));
        EXPECT_NE(sawResult, sawDraw) << "a result screen or the draw sign, never both";
        results += sawResult ? 1 : 0;
        draws += sawDraw ? 1 : 0;
        EXPECT_TRUE(game->tableServer()->tableIsOk());
        harness.advance(1.0);
        // After a result the table is cleared; after a draw it still shows the open hands
        // until the start button, so only cleared tables are compared. The first hand makes
        // the marks and bubbles that are kept for reuse.
        if (sawResult && hand > 0) {
            const long nodes = harness.liveNodes();
            if (nodesBetweenHands == 0) nodesBetweenHands = nodes;
            EXPECT_EQ(nodes, nodesBetweenHands) << "nothing left behind by a hand";
        }
    }
    EXPECT_EQ(results + draws, kHands);
    EXPECT_GT(results, 0);
    EXPECT_TRUE(capture.reports().empty()) << capture.reports().size() << " precondition reports";

    harness.tap(win.width / 2 + 130, win.height - 20);  // back to the main menu
    harness.advance(0.5);
    EXPECT_EQ(director().getSceneStackSize(), 1u);
    EXPECT_EQ(LocalGameProcessCenter::sharedProcessCenter(), nullptr);
}

TEST_F(OfflineGameTest, HandsPlayedByTapsReachTheirEnd) {
    tw::PreconditionCapture capture;
    LocalGameProcessCenter* game = openLocalGame();
    ASSERT_NE(game, nullptr);
    for (int hand = 0; hand < 5; ++hand) {
        SCOPED_TRACE("hand " + std::to_string(hand + 1));
        tapCentreOf(game->startMenu()->getChildren().front());
        harness.frame();
        ASSERT_FALSE(game->startMenu()->isVisible());
        bool sawResult = false;
        bool sawDraw = false;
        ASSERT_TRUE(playUntilWaiting(game, sawResult, sawDraw, [&] { tapForThePlayer(game); }));
        EXPECT_NE(sawResult, sawDraw);
        EXPECT_FALSE(game->isTrustee()) << "the player kept the turns in time";
        EXPECT_TRUE(game->tableServer()->tableIsOk());
    }
    EXPECT_TRUE(capture.reports().empty()) << capture.reports().size() << " precondition reports";
}

}  // namespace
