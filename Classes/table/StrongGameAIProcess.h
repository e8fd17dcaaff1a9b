#pragma once

#include "Classes/table/LocalGameAIProcess.h"

// The strong computer player. It plays like LocalGameAIProcess but discards by tile
// efficiency: the discard that leaves the hand fewest exchanges from winning, then the one
// that the most unseen tiles improve (tiles seen in discards and melds are not counted). It
// claims a pung or kong only when that brings the hand closer, and never throws a tile a
// declared opponent waits for while it has another.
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
    // Whether claiming the offered tile as a pung (or kong) brings the hand closer to winning.
    bool claimPays(BYTE cbCard, BYTE cbTaken) const;

    BYTE m_cbDiscarded[MAX_INDEX] = {};
};
