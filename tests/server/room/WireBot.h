#pragma once

#include <functional>
#include <vector>

#include "Classes/table/GameCommandTarget.h"
#include "Classes/table/LocalGameAIProcess.h"
#include "engine/core/RefPtr.h"
#include "engine/core/Scheduler.h"

// A player at a room table as its client would be: it hears only the game messages of its
// chair, turns them back into records (with the room client's size checks) for a computer
// player, and sends that player's decisions as the client's seat commands, in wire form.
class WireBot : public GameCommandTarget {
  public:
    using Send = std::function<void(WORD wSubCmdID, const void* pData, WORD wDataSize)>;

    WireBot(WORD wChairID, tw::Scheduler& scheduler, Send send);

    // One game message (main MDM_GF_GAME) for this chair. False when its size is wrong.
    bool receive(WORD wSubCmdID, const void* pData, WORD wDataSize);
    // A bot that stops playing (a client that went quiet) hears but never answers.
    void setSilent(bool bSilent) { m_bSilent = bSilent; }

    bool OnGameWithCommand(WORD wSubCmdID, const void* pData, WORD wDataSize,
                           WORD wChairID) override;

    int handEnds() const { return m_nHandEnds; }

  private:
    WORD m_wChairID;
    Send m_send;
    tw::RefPtr<LocalGameAIProcess> m_pPlayer;
    bool m_bSilent = false;
    int m_nHandEnds = 0;
};
