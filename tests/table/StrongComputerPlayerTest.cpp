#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Classes/table/ComputerPlayerLevel.h"
#include "Classes/table/GameOperateNotify.h"
#include "Classes/table/GameOperateResult.h"
#include "Classes/table/GameOutCard.h"
#include "Classes/table/GameSendCard.h"
#include "Classes/table/GameStartInfo.h"
#include "Classes/table/LocalGameAIProcess.h"
#include "Classes/table/SeatCommands.h"
#include "engine/core/RefPtr.h"
#include "engine/core/Scheduler.h"

// The strong computer player's discards and claims, watched through its seat commands.

namespace {

using Tiles = std::vector<BYTE>;

class RecordingTarget : public GameCommandTarget {
  public:
    bool OnGameWithCommand(WORD wSubCmdID, const void* pData, WORD wDataSize, WORD) override {
        const auto* pBytes = static_cast<const BYTE*>(pData);
        commands.push_back({wSubCmdID, Tiles(pBytes, pBytes + wDataSize)});
        return true;
    }
    std::vector<std::pair<WORD, Tiles>> commands;
};

constexpr WORD kChair = 1;

class StrongComputerPlayerTest : public ::testing::Test {
  protected:
    tw::RefPtr<LocalGameAIProcess> make(ComputerPlayerLevel level) {
        return makeComputerPlayer(level, &target, kChair, scheduler);
    }
    void start(LocalGameAIProcess& player, const Tiles& tiles, bool bBanker) {
        auto info = tw::RefPtr<GameStartInfo>::adopt(new GameStartInfo);
        info->wBankerUser = bBanker ? kChair : 0;
        info->wCurrentUser = info->wBankerUser;
        std::memcpy(info->cbCardData, tiles.data(), tiles.size());
        player.gameStartEvent(info.get());
    }
    void seeDiscard(LocalGameAIProcess& player, BYTE cbCard) {
        auto out = tw::RefPtr<GameOutCard>::adopt(new GameOutCard);
        out->wOutCardUser = 2;
        out->cbOutCardData = cbCard;
        player.outCardEvent(out.get());
    }
    void seePung(LocalGameAIProcess& player, WORD wChairID, BYTE cbCard) {
        auto result = tw::RefPtr<GameOperateResult>::adopt(new GameOperateResult);
        result->wOperateUser = wChairID;
        result->cbOperateCode = WIK_PENG;
        result->cbOperateCard[0] = cbCard;
        player.operateResultEvent(result.get());
    }
    void draw(LocalGameAIProcess& player, BYTE cbCard, BYTE cbActionMask) {
        auto send = tw::RefPtr<GameSendCard>::adopt(new GameSendCard);
        send->wSendCardUser = kChair;
        send->wCurrentUser = kChair;
        send->cbCardData = cbCard;
        send->cbActionMask = cbActionMask;
        player.sendCardEvent(send.get());
    }
    // The first command the player sends within the time, with the tile it names.
    std::pair<WORD, BYTE> firstCommand(float fSeconds) {
        target.commands.clear();
        scheduler.update(fSeconds);
        if (target.commands.empty()) return {0, 0};
        const auto& [wSubCmdID, body] = target.commands.front();
        if (wSubCmdID == SUB_C_OUT_CARD) return {wSubCmdID, body.at(2)};
        return {wSubCmdID, body.empty() ? BYTE{0} : body.at(0)};
    }

    tw::Scheduler scheduler;
    RecordingTarget target;
};

TEST_F(StrongComputerPlayerTest, DiscardsTheTileThatKeepsTheHandClosestAndWidest) {
    const struct {
        const char* name;
        Tiles hand;
        Tiles seen;  // discards of the others
        BYTE cbExpected;
    } cases[] = {
        // The normal player throws the highest leftover (0x29) and breaks nothing; the strong
        // one throws the isolated dragon, which no tile can use.
        {"the tile no meld can use",
         {0x11, 0x12, 0x13, 0x15, 0x16, 0x21, 0x22, 0x23, 0x25, 0x26, 0x28, 0x29, 0x29, 0x37},
         {},
         0x37},
        // Three partial melds for two places: 0x11 0x12 waits on 0x13, 0x15 0x16 on 0x14 and
        // 0x17, 0x18 0x19 on 0x17 again. Giving up the last loses the fewest tiles.
        {"the partial meld whose wait another one covers",
         {0x11, 0x12, 0x15, 0x16, 0x18, 0x19, 0x21, 0x22, 0x23, 0x26, 0x27, 0x28, 0x35, 0x35},
         {},
         0x19},
        // Every 0x14 and 0x17 gone: 0x15 0x16 is dead, 0x28 0x29 is not.
        {"the partial meld whose tiles are all seen",
         {0x11, 0x12, 0x13, 0x15, 0x16, 0x21, 0x22, 0x23, 0x25, 0x25, 0x28, 0x29, 0x35, 0x35},
         {0x14, 0x14, 0x14, 0x14, 0x17, 0x17, 0x17, 0x17},
         0x16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto player = make(ComputerPlayerLevel::Strong);
        start(*player, c.hand, true);
        for (BYTE cbCard : c.seen) seeDiscard(*player, cbCard);
        EXPECT_EQ(firstCommand(12.1f), std::make_pair(WORD{SUB_C_OUT_CARD}, c.cbExpected));
    }
}

TEST_F(StrongComputerPlayerTest, ClaimsAPungOnlyWhenItBringsTheHandCloserOrWider) {
    const struct {
        const char* name;
        Tiles hand;
        BYTE cbExpectedCode;
    } cases[] = {
        // One exchange away: the pung of 0x35 and a discard of 0x37 make it ready.
        {"one away, the pung makes it ready",
         {0x11, 0x12, 0x12, 0x13, 0x21, 0x22, 0x23, 0x26, 0x27, 0x28, 0x35, 0x35, 0x37},
         WIK_PENG},
        // Already ready on 0x14 / 0x17 with 0x35 as the pair: the pung only trades the pair for
        // a meld and leaves it ready on a single tile.
        {"ready, the pung gains nothing",
         {0x11, 0x12, 0x13, 0x15, 0x16, 0x21, 0x22, 0x23, 0x26, 0x27, 0x28, 0x35, 0x35},
         WIK_NULL},
        // Two exchanges away before and after, but after the pung (and throwing 0x18) 22 unseen
        // tiles improve the hand instead of 15.
        {"as close after the pung, with more tiles to improve it",
         {0x13, 0x13, 0x15, 0x18, 0x22, 0x23, 0x25, 0x25, 0x26, 0x26, 0x28, 0x35, 0x35},
         WIK_PENG},
        // Two away before and after, but 15 unseen tiles improve it now and only 8 after.
        {"as close after the pung, with fewer tiles to improve it",
         {0x11, 0x12, 0x12, 0x14, 0x17, 0x17, 0x19, 0x19, 0x22, 0x25, 0x29, 0x35, 0x35},
         WIK_NULL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto player = make(ComputerPlayerLevel::Strong);
        start(*player, c.hand, false);
        auto notify = tw::RefPtr<GameOperateNotify>::adopt(new GameOperateNotify);
        notify->cbActionMask = WIK_PENG;
        notify->cbActionCard = 0x35;
        player->operateNofifyEvent(nullptr, notify.get());
        target.commands.clear();
        scheduler.update(2.1f);
        ASSERT_EQ(target.commands.size(), 1u);
        ASSERT_EQ(target.commands[0].first, SUB_C_OPERATE_CARD);
        CMD_C_OperateCard operate{};
        std::memcpy(&operate, target.commands[0].second.data(), sizeof(operate));
        EXPECT_EQ(operate.cbOperateCode, c.cbExpectedCode);
        EXPECT_EQ(notify->cbActionMask, WIK_PENG) << "the offer is left as it came";
    }
}

// An own kong is made when it costs the hand nothing; the normal player makes every one.
TEST_F(StrongComputerPlayerTest, MakesAnOwnKongOnlyWhenItCostsNoProgress) {
    const struct {
        const char* name;
        ComputerPlayerLevel level;
        Tiles hand;
        BYTE cbDrawn;
        std::pair<WORD, BYTE> expected;
    } cases[] = {
        // Four 0x14 read as 12-13-14, 14-15-16 and the pair: ready once 0x35 goes. As a kong
        // they leave 12 13 and 15 16 behind, two exchanges away.
        {"the kong breaks a ready hand",
         ComputerPlayerLevel::Strong,
         {0x12, 0x13, 0x14, 0x14, 0x14, 0x15, 0x16, 0x21, 0x22, 0x23, 0x26, 0x27, 0x35},
         0x14,
         {SUB_C_OUT_CARD, 0x35}},
        {"the normal player makes it all the same",
         ComputerPlayerLevel::Normal,
         {0x12, 0x13, 0x14, 0x14, 0x14, 0x15, 0x16, 0x21, 0x22, 0x23, 0x26, 0x27, 0x35},
         0x14,
         {SUB_C_OPERATE_CARD, WIK_GANG}},
        {"four dragons are a free kong",
         ComputerPlayerLevel::Strong,
         {0x11, 0x12, 0x13, 0x21, 0x22, 0x23, 0x25, 0x26, 0x28, 0x29, 0x37, 0x37, 0x37},
         0x37,
         {SUB_C_OPERATE_CARD, WIK_GANG}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto player = make(c.level);
        start(*player, c.hand, false);
        draw(*player, c.cbDrawn, WIK_GANG);
        EXPECT_EQ(firstCommand(1.6f), c.expected);
    }
}

// Among discards that keep the hand as close, the strong player throws one no copy of which
// is unseen when an undeclared opponent shows four melds: such an opponent holds one tile
// and waits for its pair.
TEST_F(StrongComputerPlayerTest, AvoidsLiveTilesWhenAnOpponentIsPlainlyReady) {
    // 0x25, 0x28 and 0x37 each leave the hand one exchange from ready; 0x37 keeps it widest.
    const Tiles hand = {0x11, 0x12, 0x13, 0x15, 0x16, 0x21, 0x22,
                        0x23, 0x25, 0x26, 0x28, 0x29, 0x29, 0x37};
    for (const bool bThreat : {false, true}) {
        SCOPED_TRACE(bThreat ? "four melds shown" : "no threat");
        auto player = make(ComputerPlayerLevel::Strong);
        start(*player, hand, true);
        for (BYTE cbCard : {0x25, 0x25, 0x25}) seeDiscard(*player, cbCard);
        if (bThreat) {
            for (BYTE cbCard : {0x14, 0x19, 0x35, 0x36}) seePung(*player, 2, cbCard);
        }
        EXPECT_EQ(firstCommand(12.1f),
                  std::make_pair(WORD{SUB_C_OUT_CARD}, static_cast<BYTE>(bThreat ? 0x25 : 0x37)));
    }
}

TEST_F(StrongComputerPlayerTest, LevelsHaveTheirNames) {
    EXPECT_EQ(computerPlayerLevelNamed("normal"), ComputerPlayerLevel::Normal);
    EXPECT_EQ(computerPlayerLevelNamed("strong"), ComputerPlayerLevel::Strong);
    EXPECT_EQ(computerPlayerLevelNamed("Strong"), std::nullopt);
    EXPECT_EQ(nameOfComputerPlayerLevel(ComputerPlayerLevel::Strong), "strong");
    EXPECT_EQ(
        makeComputerPlayer(ComputerPlayerLevel::Strong, &target, GAME_PLAYER, scheduler).get(),
        nullptr);
}

}  // namespace
