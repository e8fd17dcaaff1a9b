#include "tests/table/TableFixture.h"

#include <cstring>

#include "Classes/table/LocalGameAIProcess.h"

void LocalGameServerTestAccess::dealWall(LocalGameServer& server,
                                         const BYTE cbWallCard[MAX_REPERTORY], WORD wBankerUser) {
    server.m_scheduler.unscheduleAllForTarget(&server);
    server.repositTableFrameSink();
    std::memcpy(server.m_cbWallCard, cbWallCard, MAX_REPERTORY);
    server.m_wBankerUser = wBankerUser;
    server.dealFromWall();
}

void LocalGameServerTestAccess::detachComputerPlayers(LocalGameServer& server) {
    for (auto& pAIProcess : server.m_pAIProcess) pAIProcess.reset();
}

void LocalGameServerTestAccess::setKouCard(LocalGameServer& server, WORD wChairID,
                                           const Tiles& kouCards) {
    server.m_cbKouCount[wChairID] = static_cast<BYTE>(kouCards.size());
    std::memcpy(server.m_cbKouCard[wChairID], kouCards.data(), kouCards.size());
}

DWORD LocalGameServerTestAccess::subRight(const LocalGameServer& server, WORD wChairID) {
    DWORD dwRight[MAX_RIGHT_COUNT] = {};
    server.m_ChiHuSubRight[wChairID].GetRightData(dwRight, MAX_RIGHT_COUNT);
    return dwRight[0];
}

void RecordingDelegate::gameStartEvent(GameStartInfo* info) {
    CMD_S_GameStart start{};
    start.wBankerUser = info->wBankerUser;
    start.wCurrentUser = info->wCurrentUser;
    start.cbUserAction = info->cbUserAction;
    std::memcpy(start.cbCardData, info->cbCardData, sizeof(start.cbCardData));
    starts.push_back(start);
}

Tiles buildWall(const Tiles (&hands)[GAME_PLAYER], BYTE cbBankerCard, const Tiles& draws) {
    LocalGameLogic gameLogic;
    int nLeft[MAX_INDEX] = {};
    for (BYTE i = 0; i < MAX_INDEX; ++i) {
        const bool bDealt = (i >= 9 && i <= 26) || (i >= 31 && i <= 33);
        nLeft[i] = bDealt ? 4 : 0;
    }
    Tiles wall(MAX_REPERTORY, 0);
    auto place = [&](std::size_t position, BYTE cbCardData) {
        const BYTE cbIndex = gameLogic.switchToCardIndex(cbCardData);
        EXPECT_GT(nLeft[cbIndex], 0) << "more than four of tile " << int(cbCardData);
        nLeft[cbIndex]--;
        wall[position] = cbCardData;
    };
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
        EXPECT_EQ(hands[wChairID].size(), HAND_CARD_COUNT);
        const std::size_t first = MAX_REPERTORY - HAND_CARD_COUNT * (wChairID + 1);
        for (std::size_t i = 0; i < hands[wChairID].size(); ++i)
            place(first + i, hands[wChairID][i]);
    }
    place(44, cbBankerCard);
    for (std::size_t i = 0; i < draws.size(); ++i) place(43 - i, draws[i]);
    std::size_t position = 0;
    for (BYTE i = 0; i < MAX_INDEX; ++i) {
        for (; nLeft[i] > 0; --nLeft[i]) {
            while (position < MAX_REPERTORY && wall[position] != 0) ++position;
            if (position == MAX_REPERTORY) return wall;
            wall[position] = gameLogic.switchToCardData(i);
        }
    }
    return wall;
}

TableTest::TableTest()
    : server(tw::RefPtr<LocalGameServer>::adopt(new LocalGameServer(scheduler))) {
    LocalGameServerTestAccess::detachComputerPlayers(*server);
    server->setDelegate(&seat);
}

TableTest::~TableTest() { server->setDelegate(nullptr); }

void TableTest::deal(WORD wBankerUser, const Tiles (&hands)[GAME_PLAYER], BYTE cbBankerCard,
                     const Tiles& draws) {
    const Tiles wall = buildWall(hands, cbBankerCard, draws);
    LocalGameServerTestAccess::dealWall(*server, wall.data(), wBankerUser);
}

bool TableTest::discard(WORD wChairID, BYTE cbCardData) {
    CMD_S_OutCard OutCard{};
    OutCard.wOutCardUser = wChairID;
    OutCard.cbOutCardData = cbCardData;
    return server->OnGameWithCommand(SUB_C_OUT_CARD, &OutCard, sizeof(OutCard), wChairID);
}

bool TableTest::answer(WORD wChairID, BYTE cbOperateCode, BYTE cbOperateCard) {
    CMD_C_OperateCard OperateCard{};
    OperateCard.cbOperateCode = cbOperateCode;
    OperateCard.cbOperateCard[0] = cbOperateCard;
    return server->OnGameWithCommand(SUB_C_OPERATE_CARD, &OperateCard, sizeof(OperateCard),
                                     wChairID);
}

bool TableTest::declare(WORD wChairID) {
    return server->OnGameWithCommand(SUB_C_LISTEN_CARD, nullptr, 0, wChairID);
}

bool TableTest::keepBack(WORD wChairID, const Tiles& kouCards) {
    CMD_C_KouCard KouCard{};
    KouCard.cbKouCount = static_cast<BYTE>(kouCards.size());
    std::memcpy(KouCard.cbKouCard, kouCards.data(), kouCards.size());
    return server->OnGameWithCommand(SUB_C_KOU_CARD, &KouCard, sizeof(KouCard), wChairID);
}

void TableTest::finishHand() { scheduler.update(1.0f); }

void TableTest::playOutWall() {
    for (int nGuard = 0; nGuard < 1000 && !server->isHandSettled(); ++nGuard) {
        const WORD wCurrentUser = server->getCurrentUser();
        if (wCurrentUser != INVALID_CHAIR) {
            discard(wCurrentUser, LocalGameServerTestAccess::sendCardData(*server));
            continue;
        }
        for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
            if (LocalGameServerTestAccess::userAction(*server, wChairID) != WIK_NULL) {
                answer(wChairID, WIK_NULL);
            }
        }
    }
}

std::vector<LONG> TableTest::scores() const {
    const GameEndInfo& end = lastEnd();
    return {end.lGameScore[0], end.lGameScore[1], end.lGameScore[2]};
}
