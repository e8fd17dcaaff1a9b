#pragma once

#include "Classes/table/LocalGameAIProcess.h"

// The strong computer player. It plays like LocalGameAIProcess but discards by tile
// efficiency: the discard that leaves the hand fewest exchanges from winning, then the one
// that the most unseen tiles improve (tiles seen in discards and melds are not counted). One
// exchange from ready it counts each such tile with the width of the wait it leads to; ready,
// it counts each winning tile once more for every opponent whose discard it may win on (a plain
// win only on a declared opponent's). It claims a pung when that brings the hand closer, or
// leaves it as close with more tiles to improve it; it makes an own kong only when that costs
// no progress; it rarely declares; and it never throws a tile a declared opponent waits for
// while it has another, nor, when an undeclared opponent shows three melds or more, a tile of
// which more copies are unseen than of an equally good one.
class StrongGameAIProcess : public LocalGameAIProcess {
  public:
    static tw::RefPtr<LocalGameAIProcess> gameAIWithTarget(
        GameCommandTarget* pTarget, WORD wChairID,
        tw::Scheduler& scheduler = tw::Scheduler::shared());

    void gameStartEvent(GameStartInfo* pGameStart) override;
    void outCardEvent(GameOutCard* pOutCard) override;
    void delayoperateNofifyEvent(GameOperateNotify* pOperateNotify) override;

  protected:
    BYTE eliminationCard() const override;
    bool declaresWaitingOn(const BYTE cbHuKouCard[MAX_INDEX]) const override;

  private:
    explicit StrongGameAIProcess(tw::Scheduler& scheduler) : LocalGameAIProcess(scheduler) {}

    // Tiles of each kind not in the own hand, not discarded and not in any meld.
    void countUnseen(const BYTE cbCardIndex[MAX_INDEX], BYTE cbUnseen[MAX_INDEX]) const;
    // Undeclared opponents that show three melds or more: plainly close to winning.
    int countThreats() const;
    // Whether claiming the offered tile as a pung (or kong) brings the hand closer to winning.
    bool claimPays(BYTE cbCard, BYTE cbTaken) const;
    // Whether the own kong on this turn costs the hand no progress.
    bool ownKongPays(BYTE cbActionCard) const;
    // One exchange from ready: the unseen tiles that make it ready, each times the unseen
    // winning tiles of the widest wait it then leads to.
    int readyQuality(BYTE cbCardIndex[MAX_INDEX], const BYTE cbUnseen[MAX_INDEX]) const;
    // Ready: the unseen winning tiles, each counted for the own draw and for every opponent
    // whose discard it may be won on.
    int waitValue(const BYTE cbCardIndex[MAX_INDEX], const BYTE cbUnseen[MAX_INDEX]) const;

    BYTE m_cbDiscarded[MAX_INDEX] = {};
};
