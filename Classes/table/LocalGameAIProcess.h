#pragma once

#include <cstdint>

#include "Classes/rules/LocalGameLogic.h"
#include "Classes/rules/WinningTilesCache.h"
#include "Classes/table/GameCommandTarget.h"
#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"
#include "engine/core/Scheduler.h"

class GameEndInfo;
class GameListenCard;
class GameOperateNotify;
class GameOperateResult;
class GameOutCard;
class GameSendCard;
class GameStartInfo;
class LocalGameServer;

// The computer player of one chair. It keeps its own view of its hand and of everybody's
// melds, reacts to the table's events after short delays (as a person would), always takes
// the best offer, declares a ready hand when at least two kinds of tile would complete it and
// keeps back every triplet it can, and discards by a simple elimination rule that avoids the
// tiles declared opponents wait for. It acts only through seat commands to its target, so it
// can play any chair of any table that takes them.
class LocalGameAIProcess : public tw::Ref {
  public:
    static tw::RefPtr<LocalGameAIProcess> gameAIWithTarget(
        GameCommandTarget* pTarget, WORD wChairID,
        tw::Scheduler& scheduler = tw::Scheduler::shared());
    ~LocalGameAIProcess() override;

    bool initWithTarget(GameCommandTarget* pTarget, WORD wChairID);
    WORD getChairID() const { return m_wChairID; }

    // Table events.
    virtual void gameStartEvent(GameStartInfo* pGameStart);
    void sendCardEvent(GameSendCard* pSendCard);
    virtual void outCardEvent(GameOutCard* pOutCard);
    void operateNofifyEvent(tw::Ref* pSender, GameOperateNotify* pOperateNotify);
    void operateResultEvent(GameOperateResult* pOperateResult);
    void gameEndEvent(GameEndInfo* pGameEnd);
    void listenCardEvent(GameListenCard* pListenCard);
    void gameUpdateCard(GameListenCard* pListenCard);

    // Takes the chair over in the middle of a hand (a person's chair handed to the computer):
    // rebuilds this player's view from the table, then reacts to the chair's pending turn or
    // offer as if that event had just arrived.
    void resumeWithTable(const LocalGameServer& server);

    // Delayed steps.
    void delayFuncRunForOutCard(float fDelay);
    using DelayedMember = void (LocalGameAIProcess::*)(GameOperateNotify*);
    void performSelector(DelayedMember member, GameOperateNotify* pOperateNotify, float fDelay);

    // Decisions.
    void outCard();
    virtual void delayoperateNofifyEvent(GameOperateNotify* pOperateNotify);
    bool verdictOutCard(BYTE cbOutCard);
    BYTE verdictHuKouCard(BYTE cbPreferredCard);
    BYTE cardOfDarkGang() const;
    BYTE analyseTingCardWithCurrentCard(BYTE cbCurrentCard);
    void getHuKouWithCard(const BYTE cbCardData[], BYTE cbCardCount, WORD wChairID,
                          BYTE cbHuKouCard[MAX_INDEX]);
    void OnSubKouCardWithData(const BYTE cbKouCard[], BYTE cbKouCount);
    void removeCard(BYTE cbRemoveCard, BYTE cbRemoveCount);
    void removeCard(BYTE cbCardData[], BYTE cbCardCount, BYTE cbRemoveCard) const;

    // The own hand list and the opponents' heard tiles, for displays and tests.
    const BYTE* getHandCard() const { return m_cbHandCard; }
    BYTE getHandSlotCount() const { return m_cbHandSlotCount; }
    const BYTE* getHeardCard() const { return m_cbHeardCard; }
    bool isListen() const { return m_bListenSeen[m_wChairID] != 0; }

  protected:
    friend class LocalGameAIProcessTestAccess;

    explicit LocalGameAIProcess(tw::Scheduler& scheduler) : m_scheduler(scheduler) {}
    // The newly made player `pMade`, owned from now on, set up for the chair; empty for a
    // chair out of range.
    static tw::RefPtr<LocalGameAIProcess> seated(LocalGameAIProcess* pMade,
                                                 GameCommandTarget* pTarget, WORD wChairID);

    // The discard of a hand that has not declared.
    virtual BYTE eliminationCard() const;
    // Whether a ready hand waiting on these kinds (non-zero entries) declares: two kinds or more.
    virtual bool declaresWaitingOn(const BYTE cbHuKouCard[MAX_INDEX]) const;

    void clearHand();
    void reactToOwnClaim();
    void resumeHand(const LocalGameServer& server, bool bDrawPending);
    void resumeMelds(const LocalGameServer& server);
    void resumeTurn(const LocalGameServer& server);
    BYTE countHand(BYTE cbCardIndex[MAX_INDEX]) const;
    BYTE countDeclarationHand(BYTE cbCardIndex[MAX_INDEX]) const;
    std::uint64_t waitsAfterDiscard(BYTE cbCardIndex[MAX_INDEX], BYTE cbWeaveCount, BYTE cbOutCard);
    BYTE leastHeardCard() const;
    BYTE firstOpenSlotCard() const;
    bool isKouCard(BYTE cbCardData) const;
    void appendWeave(WORD wChairID, BYTE cbWeaveKind, BYTE cbCardData);
    void sendOperate(BYTE cbOperateCode, BYTE cbOperateCard, bool bRepeatCard);
    void sendOutCard(BYTE cbCardData);
    void sendListen();

    tw::Scheduler& m_scheduler;
    GameCommandTarget* m_pTarget = nullptr;
    WORD m_wChairID = 0;
    BYTE m_cbHandCard[MAX_COUNT] = {};
    BYTE m_cbHandSlotCount = 0;
    BYTE m_cbHeardCard[MAX_INDEX] = {};
    BYTE m_cbWeaveCount[GAME_PLAYER] = {};
    tagWeaveItem m_WeaveItem[GAME_PLAYER][MAX_WEAVE] = {};
    BYTE m_bListenSeen[GAME_PLAYER] = {};
    BYTE m_cbKouCard[4] = {};
    BYTE m_cbKouCount = 0;
    BYTE m_bDeclareDiscarded = 0;
    // The last hand whose winning tiles were asked for: the declaring discard's test and the
    // waits of the hand it leaves are the same question.
    WinningTilesCache m_winningTiles;

  private:
    // What a declaring discard was last chosen for, and the choice: the counts of the hand,
    // the melds and the kept-back triplets it was judged on, and the preferred tile.
    struct LastVerdict {
        BYTE cbHeld[MAX_INDEX] = {};
        BYTE cbWeaveCount = 0;
        BYTE cbKouCard[4] = {};
        BYTE cbKouCount = 0;
        BYTE cbPreferredCard = 0;
        BYTE cbAnswer = 0;
        bool bValid = false;
        bool asks(const LastVerdict& question) const;
    };
    BYTE findDeclaringDiscard(const BYTE cbHeld[MAX_INDEX], BYTE cbPreferredCard);

    LastVerdict m_lastVerdict;
};
