#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "Classes/rules/ActionCodes.h"
#include "Classes/rules/ChiHuRightCodes.h"
#include "Classes/rules/LocalGameLogic.h"
#include "Classes/table/LocalGameServer.h"
#include "Classes/table/ReplayTable.h"

// A replayed table against the live table server it was recorded from, chair by chair: the
// hand, the melds and the pile (a tile won off a discard stays on its pile, as the screen
// shows it), and the wall.
inline void expectReplayMatchesLive(const ReplayTable& replay, const LocalGameServer& server) {
    const CMD_S_GameEnd& end = *replay.gameEnd();
    // A robbed kong's tile was never discarded, so no pile shows it.
    bool bWonOffDiscard = false;
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
        bWonOffDiscard |= end.dwChiHuKind[wChairID] == WIK_CHI_HU && end.wProvideUser != wChairID &&
                          (end.dwChiHuSubRight[wChairID] & CHR_QIANG_GANG) == 0;
    }
    LocalGameLogic gameLogic;
    EXPECT_EQ(replay.leftCardCount(), server.getLeftCardCount());
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
        SCOPED_TRACE(testing::Message() << "chair " << wChairID);
        BYTE cbHand[MAX_COUNT] = {};
        const BYTE cbCount = gameLogic.switchToCardData(server.getCardIndex(wChairID), cbHand);
        EXPECT_EQ(replay.chair(wChairID).hand, std::vector<BYTE>(cbHand, cbHand + cbCount));
        std::vector<ReplayTable::Meld> melds;
        for (BYTE i = 0; i < server.getWeaveItemCount(wChairID); ++i) {
            const tagWeaveItem& item = server.getWeaveItemArray(wChairID)[i];
            melds.push_back(
                {item.cbWeaveKind, item.cbCenterCard, item.wProvideUser, item.cbPublicCard});
        }
        EXPECT_EQ(replay.chair(wChairID).melds, melds);
        const BYTE* cbPile = server.getDiscardCard(wChairID);
        std::vector<BYTE> pile(cbPile, cbPile + server.getDiscardCount(wChairID));
        if (bWonOffDiscard && end.wProvideUser == wChairID) pile.push_back(end.cbProvideCard);
        EXPECT_EQ(replay.chair(wChairID).discards, pile);
    }
}
