// The program from the main menu into the offline game and through whole hands with the
// keyboard alone: the menu by Down and Return, the start button by Return, the claim prompt
// by H (a win) or Escape, and every own discard by Up and Return. Every hand reaches its end
// with the player in charge of the seat all along.
#include <gtest/gtest.h>

#include <string>

#include "Classes/rules/ActionCodes.h"
#include "Classes/scenes/LocalGameProcessCenter.h"
#include "Classes/shell/MainSysMenu.h"
#include "Classes/table/LocalGameServer.h"
#include "Classes/view/CardSprite.h"
#include "Classes/view/OperateNofifyControl.h"
#include "Classes/view/SparrowCardControl.h"
#include "Classes/view/SparrowCardLayer.h"
#include "engine/core/Precondition.h"
#include "engine/nodes/MenuItem.h"
#include "tests/e2e/OfflineMenuTest.h"

namespace {

using tw::KeyCode;

constexpr int kHands = 3;

class OfflineKeyboardTest : public OfflineMenuTest {
  protected:
    // The player's part by keys: a win when offered, otherwise pass; on the own turn the
    // chosen tile (the drawn one unless moved) raised by Up and discarded by Return.
    void keysForThePlayer(LocalGameProcessCenter* game) {
        SparrowCardLayer* table = game->tableLayer();
        OperateNofifyControl* prompt = table->operateControl();
        if (!prompt->isHidden()) {
            if (prompt->numberOfRunningActions() > 0) return;  // still sliding in
            const bool win = prompt->buttonOfAction(WIK_CHI_HU)->isEnabled();
            harness.pressKey(win ? KeyCode::H : KeyCode::Escape);
            ++promptKeys;
            return;
        }
        SparrowCardControl* own = table->ownDisplay();
        if (!own->canDiscard() || !table->isTouchEnabled() || table->isGangSelecting()) return;
        CardSprite* tile = table->keyFocusedTile();
        if (!tile || tile->numberOfRunningActions() > 0) return;
        // Keep the choice on the drawn tile, the rightmost.
        for (int i = 0; i < 14; ++i) harness.pressKey(KeyCode::Right);
        harness.pressKey(KeyCode::Up);
        harness.pressKey(KeyCode::Return);
        ++discards;
    }

    int discards = 0;
    int promptKeys = 0;
};

TEST_F(OfflineKeyboardTest, WholeHandsFromTheMainMenuWithKeysOnly) {
    tw::PreconditionCapture capture;
    harness.runWithScene(MainSysMenu::scene());
    harness.advance(0.5);
    harness.pressKey(KeyCode::Down);  // 网络游戏
    harness.pressKey(KeyCode::Down);  // 本地游戏
    harness.pressKey(KeyCode::Return);
    harness.advance(0.3 + 0.6 + 1.3);
    LocalGameProcessCenter* game = LocalGameProcessCenter::sharedProcessCenter();
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(director().getRunningScene(), game->getParent());
    for (int hand = 0; hand < kHands; ++hand) {
        SCOPED_TRACE("hand " + std::to_string(hand + 1));
        ASSERT_TRUE(game->startMenu()->isVisible());
        harness.pressKey(KeyCode::Return);
        harness.frame();
        ASSERT_FALSE(game->startMenu()->isVisible()) << "Return pressed the start button";
        bool sawResult = false;
        bool sawDraw = false;
        ASSERT_TRUE(playUntilWaiting(game, sawResult, sawDraw, [&] { keysForThePlayer(game); }));
        EXPECT_NE(sawResult, sawDraw);
        EXPECT_FALSE(game->isTrustee()) << "the keys kept the turns in time";
        EXPECT_TRUE(game->tableServer()->tableIsOk());
    }
    EXPECT_GT(discards, kHands * 3);
    EXPECT_GT(promptKeys, 0);
    EXPECT_TRUE(capture.reports().empty()) << capture.reports().size() << " precondition reports";
}

}  // namespace
