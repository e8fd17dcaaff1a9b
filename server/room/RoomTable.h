#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Classes/table/LocalGameAIProcess.h"
#include "Classes/table/LocalGameServer.h"
#include "engine/core/RefPtr.h"
#include "engine/core/Scheduler.h"
#include "server/room/HandJournal.h"
#include "server/room/HandSettlement.h"
#include "server/room/RoomChairSeat.h"
#include "server/room/RoomTableListener.h"
#include "server/room/RoomTableSettings.h"

struct CMD_GF_Option;
struct CMD_S_StatusPlay;

// One three-chair table of a room. It seats users, takes their piao and ready, runs the hand
// on the same table server as the offline game (every chair a person's seat, on the room's
// scheduler), relays the game messages each chair may see, and keeps the hand going without
// the person: a chair that does not act within its time goes on auto-play, a trustee chair
// whose client does not play is played by the computer player, and a dropped chair is played
// by it at once. A chair that leaves a running hand ends it and pays for it. With a journal,
// every hand is written down before it is dealt and every seat command before it is played
// (the computer player's too), so a hand can be resumed from the journal after a crash.
class RoomTable : private GameCommandTarget {
  public:
    RoomTable(WORD wTableID, const RoomTableSettings& settings, tw::Scheduler& scheduler,
              RoomTableListener& listener, HandJournal* pJournal = nullptr);
    ~RoomTable();
    RoomTable(const RoomTable&) = delete;
    RoomTable& operator=(const RoomTable&) = delete;

    WORD getTableID() const { return m_wTableID; }
    bool isPlaying() const { return m_bPlaying; }
    DWORD getUserID(WORD wChairID) const;
    // The first chair without a user, or INVALID_CHAIR.
    WORD freeChair() const;
    bool isEmpty() const;
    bool isReady(WORD wChairID) const;
    bool isTrustee(WORD wChairID) const;
    bool isConnected(WORD wChairID) const;

    // Seating between hands (standing up in a hand is leaveHand).
    bool sitDown(WORD wChairID, DWORD dwUserID);
    bool standUp(WORD wChairID);

    // The chair's client has its table screen: it gets the option and the scene.
    void enterTable(WORD wChairID);
    bool setPiao(WORD wChairID, BYTE cbPiao);
    void setReady(WORD wChairID);
    // A seat command under MDM_GF_GAME. False only for a message that breaks the protocol
    // (a wrong size or an unknown sub command); a command the hand cannot take now is ignored.
    bool gameCommand(WORD wChairID, WORD wSubCmdID, const void* pData, WORD wDataSize);
    // A seat command of a known sub command and its exact size.
    static bool isWellFormedCommand(WORD wSubCmdID, WORD wDataSize);
    void setTrustee(WORD wChairID, bool bTrustee);
    // The user leaves during a hand: the hand ends with the chair as wLeftUser, and the chair
    // pays each of the others. Returns false when no hand was running.
    bool leaveHand(WORD wChairID);
    // The user's connection went away or came back; the seat is kept either way.
    void setConnected(WORD wChairID, bool bConnected);

    // Rebuilds a journaled hand on an empty idle table: its users seated as dropped players
    // whose seats are held, the deal and every command played again. The chairs' clocks
    // start now, with the whole action time. False when the table is not free for it.
    bool resumeHand(const JournaledHand& hand);

    const LocalGameServer& server() const { return *m_pServer; }
    // The running or last hand's deal and its journal id (0: not journaled).
    const HandDeal& handDeal() const { return m_handDeal; }
    std::int64_t handId() const { return m_handId; }

  private:
    friend class RoomChairSeat;

    struct Chair {
        DWORD dwUserID = 0;
        BYTE cbPiao = 0;
        bool bReady = false;
        bool bTrustee = false;
        bool bConnected = true;
        // A resumed hand's chair whose user has not come back yet: it gets the action time
        // before the computer player takes over, as a present player would.
        bool bAwaitingReturn = false;
        // The chair's action clock is scheduled (cancelling looks through every pending call,
        // so it is done only when there is one).
        bool bClockArmed = false;
        // The computer player acting for the chair at its current turn or offer.
        tw::RefPtr<LocalGameAIProcess> pStandIn;
        // A discard the client sent right after its pung request, while the claim still
        // waited for another chair's answer (the game lets the player discard at once):
        // played when the pung makes the chair current, dropped when the claim goes another
        // way. 0: none.
        BYTE cbHeldDiscard = 0;
    };

    // Hand flow.
    void startHand();
    void beginHand(const HandDeal& deal, const BYTE (&cbPiao)[GAME_PLAYER], LONG lCellScore);
    void onTableEvent();
    void onGameEnd(WORD wChairID, GameEndInfo& info);
    void finishHand();
    void sendGame(WORD wChairID, WORD wSubCmdID, const void* pData, WORD wDataSize);
    // The discard the clients mark: the last one thrown, until a claim or kong takes the mark
    // off (INVALID_CHAIR: none).
    void markLastDiscard(WORD wOutCardUser, BYTE cbOutCardData);
    // The fair deal: the commitment to the hand's seed before the deal, the seed after it.
    void announceCommitment(const HandSeed& seed);
    void announceSeed();
    void sendTableMessage(const std::string& text);
    bool runSeatCommand(WORD wChairID, WORD wSubCmdID, const void* pData, WORD wDataSize);
    bool mayAct(WORD wChairID) const;
    bool mayCommand(WORD wChairID, WORD wSubCmdID) const;
    bool awaitsOwnPung(WORD wChairID) const;
    void playHeldDiscards();

    // Journal.
    bool journalStart(const HandDeal& deal, const BYTE (&cbPiao)[GAME_PLAYER]);
    // Every seat command reaches the table server here, journaled first.
    bool OnGameWithCommand(WORD wSubCmdID, const void* pData, WORD wDataSize,
                           WORD wChairID) override;

    // Scenes.
    void fillStatusPlay(WORD wChairID, CMD_S_StatusPlay& StatusPlay) const;
    void fillLastDiscard(CMD_S_StatusPlay& StatusPlay) const;
    void fillOwnHand(WORD wChairID, CMD_S_StatusPlay& StatusPlay) const;
    void fillOpenHands(CMD_S_StatusPlay& StatusPlay) const;
    bool isDrawPending(WORD wChairID) const;

    // Settlement.
    HandSettlement settlement(const CMD_S_GameEnd& GameEnd, WORD wLeftUser) const;
    std::string handLine(const GameEndInfo& info) const;
    void endWithLeaver(WORD wChairID);
    // Stores the hand, then sends the held hand records and closes the hand.
    void settle(const HandSettlement& settled);

    // Auto-play.
    void armClocks();
    void armChair(WORD wChairID);
    void cancelClock(WORD wChairID);
    void onActionTimeout(WORD wChairID);
    void actForChair(WORD wChairID);
    void broadcastTrustee(WORD wChairID);
    void dropStandIns();

    WORD m_wTableID;
    RoomTableSettings m_settings;
    tw::Scheduler& m_scheduler;
    RoomTableListener& m_listener;
    HandJournal* m_pJournal;
    tw::RefPtr<LocalGameServer> m_pServer;
    std::unique_ptr<RoomChairSeat> m_pSeats[GAME_PLAYER];
    Chair m_chairs[GAME_PLAYER];
    BYTE m_cbHandPiao[GAME_PLAYER] = {};
    LONG m_lHandPiaoScore[GAME_PLAYER] = {};
    bool m_bPlaying = false;
    HandDeal m_handDeal;
    LONG m_lHandCellScore = 0;
    std::int64_t m_handId = 0;
    std::uint32_t m_nCommandSeq = 0;
    // The scheduler's time at the hand's start (moved back on a resume by the time already
    // played), the origin of the journal's times.
    double m_fHandOrigin = 0;
    bool m_bReplaying = false;
    // The current hand's number in the fair deal messages: its journal id, or without a
    // journal the count of hands dealt at this table since the room started.
    DWORD m_dwHandNumber = 0;
    bool m_bClocksDue = false;
    // The discard every client marks (markLastDiscard), and the size of its chair's pile on
    // the table server when it was thrown: while the pile is still that size, the tile lies
    // on the clients' pile but not yet on the table server's.
    WORD m_wMarkedUser = INVALID_CHAIR;
    BYTE m_cbMarkedCard = 0;
    BYTE m_cbMarkedPileCount = 0;
    // Each chair's hand record, held back until the hand is stored.
    std::vector<BYTE> m_heldEnds[GAME_PLAYER];
};
