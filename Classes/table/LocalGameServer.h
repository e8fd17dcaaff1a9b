#pragma once

#include "Classes/rules/HandSeed.h"
#include "Classes/rules/LocalGameLogic.h"
#include "Classes/rules/WinningTilesCache.h"
#include "Classes/table/ComputerPlayerLevel.h"
#include "Classes/table/GameCommandTarget.h"
#include "Classes/table/GameMessages.h"
#include "Classes/table/HandDeal.h"
#include "Classes/table/SeatCommands.h"
#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"
#include "engine/core/Scheduler.h"

class GameListenCard;
class GameOperateResult;
class GameOutCard;
class GameSendCard;
class LocalGameAIProcess;
class LocalGameServerDelegate;

// What the offers of estimateUserRespond are about.
enum enEstimatKind {
    EstimatKind_OutCard = 0,   // pung, kong and win on a discard
    EstimatKind_GangCard = 1,  // win only, by robbing an added kong
};

// The table server of the offline game and of the room server's tables: it shuffles and deals,
// keeps every chair's hand, melds and discards, deals draws from the wall, offers claims and
// arbitrates them, settles wins and scores the hand. Every chair is a seat: either a receiver
// of the seat event interface (a person: the offline scene, or a room connection) or a computer
// player the server owns. By default chair 0 is a person reached through the delegate and
// chairs 1 and 2 are computer players, as the offline game wants. All seats send their actions
// as seat commands to OnGameWithCommand. Every event is delivered to chair 0, then 1, then 2
// before the entry point returns; the only deferred step is the end of a hand, run through the
// scheduler one second after the hand is settled, so the same table can run inside a server
// process on that process's scheduler.
class LocalGameServer : public tw::Ref, public GameCommandTarget {
  public:
    // The scheduler runs the table's delayed steps and must outlive the server.
    explicit LocalGameServer(tw::Scheduler& scheduler = tw::Scheduler::shared());
    ~LocalGameServer() override;

    // Chair 0's seat, the person of the offline game.
    void setDelegate(LocalGameServerDelegate* pDelegate) { setSeat(0, pDelegate); }
    LocalGameServerDelegate* getDelegate() const { return m_pSeat[0]; }

    // Makes the chair a person's seat that hears the table through pSeat (not owned; none:
    // the chair hears nothing), or a computer player owned by this server. Meant between hands.
    void setSeat(WORD wChairID, LocalGameServerDelegate* pSeat);
    void setComputerSeat(WORD wChairID, ComputerPlayerLevel level = ComputerPlayerLevel::Normal);
    LocalGameServerDelegate* getSeat(WORD wChairID) const {
        return wChairID < GAME_PLAYER ? m_pSeat[wChairID] : nullptr;
    }

    // Hand start and tile flow.
    void repositTableFrameSink();
    // Deals a hand from a fresh seed (HandSeed::fresh, through dealForSeed).
    void OnEventGameStart();
    // Starts a hand on a given deal (its wall and banker) instead of a fresh shuffle: the same
    // deal and the same seat commands in the same order always play the same hand.
    void startHand(const HandDeal& deal);
    // The seed the running (or last) hand was dealt from.
    const HandSeed& getHandSeed() const { return m_handSeed; }
    bool OnGameWithCommand(WORD wSubCmdID, const void* pData, WORD wDataSize,
                           WORD wChairID) override;
    bool OnUserOutCard(WORD wChairID, BYTE cbCardData);
    bool dispatchCardData(WORD wCurrentUser, bool bTail);
    LocalGameAIProcess* AIProcessWithChair(WORD wChairID) const {
        return wChairID < GAME_PLAYER ? m_pAIProcess[wChairID].get() : nullptr;
    }

    // A member the scheduler calls after a delay with the data pointer.
    using DelayedMember = bool (LocalGameServer::*)(void* pData);
    void performSelector(DelayedMember member, void* pData, float fDelay);

    // Claims and declarations.
    bool estimateUserRespond(WORD wCenterUser, BYTE cbCenterCard, enEstimatKind EstimatKind,
                             bool bQiangGang);
    bool sendOperateNotify();
    bool OnUserOperateCard(WORD wChairID, BYTE cbOperateCode, const BYTE cbOperateCard[3]);
    bool OnUserListenCard(WORD wChairID);
    bool OnUserKouCard(WORD wChairID, const CMD_C_KouCard& KouCard);

    // Hand end and scoring.
    bool OnEventGameEnd(void* pNode);
    void calScore(LONG lScore[GAME_PLAYER]);
    void filtrateRight(WORD wChairID, CChiHuRight& ChiHuRight);

    // True from the moment a hand is won or the wall runs out until the next hand starts;
    // meanwhile the table takes no seat command.
    bool isHandSettled() const { return m_bHandSettled != 0; }
    // 84 tiles accounted for (wall, hands, melds, discard piles, the pending discard) with four
    // of each kind, and every hand of a size its melds and the turn allow.
    bool tableIsOk() const;

    WORD getBankerUser() const { return m_wBankerUser; }
    WORD getCurrentUser() const { return m_wCurrentUser; }
    BYTE getLeftCardCount() const { return m_cbLeftCardCount; }
    const BYTE* getCardIndex(WORD wChairID) const { return m_cbCardIndex[wChairID]; }
    BYTE getWeaveItemCount(WORD wChairID) const { return m_cbWeaveItemCount[wChairID]; }
    const tagWeaveItem* getWeaveItemArray(WORD wChairID) const {
        return m_WeaveItemArray[wChairID];
    }
    BYTE getDiscardCount(WORD wChairID) const { return m_cbDiscardCount[wChairID]; }
    const BYTE* getDiscardCard(WORD wChairID) const { return m_cbDiscardCard[wChairID]; }
    bool isUserListen(WORD wChairID) const { return m_bUserListen[wChairID] != 0; }
    LONG getAllGangScore(WORD wChairID) const { return m_lAllGangScore[wChairID]; }

    // The pending turn or offer, for a seat taken over or rejoined in the middle of a hand.
    WORD getProvideUser() const { return m_wProvideUser; }
    BYTE getProvideCard() const { return m_cbProvideCard; }
    WORD getResumeUser() const { return m_wResumeUser; }
    BYTE getSendCardData() const { return m_cbSendCardData; }
    WORD getOutCardUser() const { return m_wOutCardUser; }
    BYTE getOutCardData() const { return m_cbOutCardData; }
    BYTE getUserAction(WORD wChairID) const { return m_cbUserAction[wChairID]; }
    bool hasAnswered(WORD wChairID) const { return m_bResponse[wChairID] != 0; }
    // What the chair answered to the open offer (meaningful once it has answered).
    BYTE getAnswer(WORD wChairID) const { return m_cbPerformAction[wChairID]; }
    BYTE getKouCount(WORD wChairID) const { return m_cbKouCount[wChairID]; }
    const BYTE* getKouCard(WORD wChairID) const { return m_cbKouCard[wChairID]; }
    // The chair has declared on this turn and not yet made the discard that goes with it.
    bool isListenOutPending(WORD wChairID) const { return m_bListenOutPending[wChairID] != 0; }

    // The stake of one cell (100 by default); the room server sets its room's.
    void setCellScore(LONG lCellScore) { m_lCellScore = lCellScore; }
    LONG getCellScore() const { return m_lCellScore; }

  private:
    friend class LocalGameServerTestAccess;

    static WORD nextChair(WORD wChairID) { return static_cast<WORD>((wChairID + 2) % GAME_PLAYER); }

    void dealFromWall();
    bool runSeatCommand(WORD wSubCmdID, const void* pData, WORD wDataSize, WORD wChairID);
    bool OnUserOwnTurnOperate(WORD wChairID, BYTE cbOperateCode, const BYTE cbOperateCard[3]);
    bool OnUserGangOwnTurn(WORD wChairID, BYTE cbGangCard);
    bool OnUserZiMo(WORD wChairID);
    bool OnUserAnswerOffer(WORD wChairID, BYTE cbOperateCode, const BYTE cbOperateCard[3]);
    WORD arbitrateAnswers(WORD wChairID, BYTE cbOperateCode, BYTE& cbTargetAction) const;
    bool isWinStillOpen() const;
    void passAllOffers();
    bool settleChiHu(WORD wTargetUser, BYTE cbTargetCard);
    bool performClaim(WORD wTargetUser, BYTE cbTargetAction, BYTE cbTargetCard);
    void clearAnswers();
    void enterGangScore(WORD wGangUser, WORD wPayUser, LONG lCellTimes);
    void addGangScoreToTally();
    bool isKouCard(WORD wChairID, BYTE cbCardData) const;
    void settleHand();
    BYTE estimateOffer(WORD wChairID, WORD wCenterUser, BYTE cbCenterCard,
                       enEstimatKind EstimatKind, bool bQiangGang);
    // The full win test of the chair's concealed hand with the tile, run only when the short
    // test says the tile completes the hand at all (most tiles do not).
    BYTE analyseChiHuIfComplete(WORD wChairID, BYTE cbCurrentCard, CChiHuRight& ChiHuRight,
                                CChiHuRight& ChiHuSubRight);
    BYTE countHandCards(WORD wChairID) const;
    void scoreWonHand(CMD_S_GameEnd& GameEnd);

    // Event delivery: to every chair in order, each through its seat or its computer player.
    void sendGameStart();
    void sendOutCard(WORD wChairID, BYTE cbCardData);
    void sendSendCard(WORD wChairID, BYTE cbCardData, bool bTail);
    void sendOperateResult(const CMD_S_OperateResult& OperateResult);
    void sendListenCard(WORD wChairID);
    void sendUpdateCard(WORD wChairID);
    void sendOperateNotifyTo(WORD wChairID);
    void sendGameEnd(const CMD_S_GameEnd& GameEnd);

    tw::Scheduler& m_scheduler;

    // Kept from hand to hand.
    WORD m_wBankerUser = INVALID_CHAIR;
    LONG m_lCellScore = 100;
    HandSeed m_handSeed;
    tw::RefPtr<LocalGameLogic> m_gameLogic;
    LocalGameServerDelegate* m_pSeat[GAME_PLAYER] = {};
    tw::RefPtr<LocalGameAIProcess> m_pAIProcess[GAME_PLAYER];
    CChiHuRight m_ChiHuRight[GAME_PLAYER];
    CChiHuRight m_ChiHuSubRight[GAME_PLAYER];
    WinningTilesCache m_winningTiles[GAME_PLAYER];
    // The records of the frequent events, refilled for the next event while nobody keeps one.
    tw::RefPtr<GameOutCard> m_pOutCardRecord;
    tw::RefPtr<GameSendCard> m_pSendCardRecord;
    tw::RefPtr<GameOperateResult> m_pOperateResultRecord;
    tw::RefPtr<GameListenCard> m_pUpdateCardRecord;

    // Reset before every hand by repositTableFrameSink.
    WORD m_wWinnerUser;
    WORD m_wCurrentUser;
    WORD m_wResumeUser;
    WORD m_wProvideUser;
    BYTE m_cbProvideCard;
    WORD m_wOutCardUser;
    BYTE m_cbOutCardData;
    BYTE m_cbOutCardCount;
    BYTE m_cbDiscardCount[GAME_PLAYER];
    BYTE m_cbDiscardCard[GAME_PLAYER][60];
    BYTE m_cbSendCardData;
    BYTE m_cbSendCardCount;
    BYTE m_cbLeftCardCount;
    BYTE m_cbWallCard[MAX_REPERTORY];
    BYTE m_cbCardIndex[GAME_PLAYER][MAX_INDEX];
    BYTE m_cbWeaveItemCount[GAME_PLAYER];
    tagWeaveItem m_WeaveItemArray[GAME_PLAYER][MAX_WEAVE];
    BYTE m_cbUserAction[GAME_PLAYER];
    BYTE m_bResponse[GAME_PLAYER];
    BYTE m_cbPerformAction[GAME_PLAYER];
    BYTE m_cbOperateCard[GAME_PLAYER][3];
    BYTE m_bSendStatus;
    BYTE m_bGangStatus;
    BYTE m_bGangShangPao;
    BYTE m_bQiangGang;
    BYTE m_cbGangCount;
    LONG m_lGangScore[GAME_PLAYER];
    LONG m_lAllGangScore[GAME_PLAYER];
    BYTE m_bUserListen[GAME_PLAYER];
    BYTE m_bListenOutPending[GAME_PLAYER];
    WORD m_wFirstListenUser;
    BYTE m_cbKouCard[GAME_PLAYER][4];
    BYTE m_cbKouCount[GAME_PLAYER];
    BYTE m_cbChiHuCard;
    DWORD m_dwChiHuKind[GAME_PLAYER];
    BYTE m_bHandSettled;
};
