#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "Classes/table/GameEndInfo.h"
#include "Classes/table/GameListenCard.h"
#include "Classes/table/GameOperateNotify.h"
#include "Classes/table/GameOperateResult.h"
#include "Classes/table/GameOutCard.h"
#include "Classes/table/GameSendCard.h"
#include "Classes/table/GameStartInfo.h"
#include "Classes/table/LocalGameServer.h"
#include "Classes/table/LocalGameServerDelegate.h"
#include "engine/core/Precondition.h"
#include "engine/core/RefPtr.h"
#include "engine/core/Scheduler.h"

using Tiles = std::vector<BYTE>;

// Reaches into the table server to deal a chosen wall and to read (or, for positions that
// would take long to reach in play, set) its state.
class LocalGameServerTestAccess {
  public:
    static void dealWall(LocalGameServer& server, const BYTE cbWallCard[MAX_REPERTORY],
                         WORD wBankerUser);
    static void detachComputerPlayers(LocalGameServer& server);
    static void setKouCard(LocalGameServer& server, WORD wChairID, const Tiles& kouCards);

    static BYTE userAction(const LocalGameServer& server, WORD wChairID) {
        return server.m_cbUserAction[wChairID];
    }
    static DWORD chiHuKind(const LocalGameServer& server, WORD wChairID) {
        return server.m_dwChiHuKind[wChairID];
    }
    static DWORD subRight(const LocalGameServer& server, WORD wChairID);
    static LONG gangScore(const LocalGameServer& server, WORD wChairID) {
        return server.m_lGangScore[wChairID];
    }
    static BYTE gangCount(const LocalGameServer& server) { return server.m_cbGangCount; }
    static bool gangShangPao(const LocalGameServer& server) { return server.m_bGangShangPao; }
    static bool qiangGang(const LocalGameServer& server) { return server.m_bQiangGang; }
    static Tiles kouCard(const LocalGameServer& server, WORD wChairID) {
        return Tiles(server.m_cbKouCard[wChairID],
                     server.m_cbKouCard[wChairID] + server.m_cbKouCount[wChairID]);
    }
    static BYTE sendCardData(const LocalGameServer& server) { return server.m_cbSendCardData; }
    static const BYTE* wallCard(const LocalGameServer& server) { return server.m_cbWallCard; }
};

// Chair 0's seat: keeps every record it receives.
class RecordingDelegate : public LocalGameServerDelegate {
  public:
    void gameStartEvent(GameStartInfo* info) override;
    void sendCardEvent(GameSendCard* card) override { sends.emplace_back(card); }
    void outCardEvent(GameOutCard* card) override { outs.emplace_back(card); }
    void operateNofifyEvent(GameOperateNotify* notify) override { notifies.emplace_back(notify); }
    void operateResultEvent(GameOperateResult* result) override { results.emplace_back(result); }
    void gameEndEvent(GameEndInfo* info) override { ends.emplace_back(info); }
    void listenCardEvent(GameListenCard* card) override { listens.emplace_back(card); }
    void gameUpdateCard(GameListenCard* card) override { updates.emplace_back(card); }

    // A copy: the table refills one start record for every seat.
    std::vector<CMD_S_GameStart> starts;
    std::vector<tw::RefPtr<GameSendCard>> sends;
    std::vector<tw::RefPtr<GameOutCard>> outs;
    std::vector<tw::RefPtr<GameOperateNotify>> notifies;
    std::vector<tw::RefPtr<GameOperateResult>> results;
    std::vector<tw::RefPtr<GameEndInfo>> ends;
    std::vector<tw::RefPtr<GameListenCard>> listens;
    std::vector<tw::RefPtr<GameListenCard>> updates;
};

// Builds a wall that deals the given hands: 13 tiles to each chair, the banker's 14th, then
// the draws in order; the rest of the deck fills the bottom of the wall.
Tiles buildWall(const Tiles (&hands)[GAME_PLAYER], BYTE cbBankerCard, const Tiles& draws);

// A table with a chosen deal and no computer players: the test plays every chair through
// seat commands and reads chair 0's records.
class TableTest : public ::testing::Test {
  protected:
    TableTest();
    ~TableTest() override;

    void deal(WORD wBankerUser, const Tiles (&hands)[GAME_PLAYER], BYTE cbBankerCard,
              const Tiles& draws = {});

    bool discard(WORD wChairID, BYTE cbCardData);
    bool answer(WORD wChairID, BYTE cbOperateCode, BYTE cbOperateCard = 0);
    bool declare(WORD wChairID);
    bool keepBack(WORD wChairID, const Tiles& kouCards);
    // Runs the delayed end of the hand; the hand record is then in seat.ends.
    void finishHand();
    // Discards every drawn tile and passes every offer until the wall runs out.
    void playOutWall();
    // Chair 0's last hand record.
    const GameEndInfo& lastEnd() const { return *seat.ends.back(); }
    std::vector<LONG> scores() const;

    tw::Scheduler scheduler;
    tw::RefPtr<LocalGameServer> server;
    RecordingDelegate seat;
    tw::PreconditionCapture preconditions;
};
