#pragma once

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Classes/net/ClientReponseDelegate.h"
#include "Classes/platform/GameServerInfo.h"
#include "Classes/platform/GlobalUserData.h"
#include "Classes/platform/OwnUserAccount.h"
#include "Classes/platform/RoomClientRequest.h"
#include "Classes/platform/RoomClientRequestDelegate.h"
#include "Classes/table/GameCommandTarget.h"
#include "Classes/table/LocalGameAIProcess.h"
#include "engine/core/RefPtr.h"
#include "tests/server/room/SeenDiscards.h"

// A player of the game's own room client (RoomClientRequest with its packet layer and
// response handler) that decides with the computer player: it logs on, sits down anywhere,
// enters its table, chooses its piao and plays hands until told to stop. The room client
// posts its records as notifications shared by every client of the process, so this one
// wraps its client's response handler and takes only the notifications posted while its own
// packets are handled. Runs on the main thread's scheduler.
class GameRoomClient : public OwnUserAccount,
                       public ClientReponseDelegate,
                       public RoomClientRequestDelegate,
                       public GameCommandTarget {
  public:
    // The user as the login role answered it: its id and password digest.
    GameRoomClient(DWORD dwUserID, const char* szPassword, const std::string& address, WORD wPort,
                   BYTE cbPiao);
    ~GameRoomClient() override;

    // Connects and logs on; everything else follows from the room's answers.
    void connect();
    void disconnect();
    // The connection breaks (the client keeps its request, as after a network loss).
    void drop();
    // A new connection after a loss, as the online scene makes it; the client then asks
    // for auto-play, since its computer player lost the hand it was playing.
    void reconnect();
    // The room client's own requests, for tests of chat and relief.
    RoomClientRequest& request() { return *m_pRequest; }
    // Hears every record and message this client's room client posts, before the client acts
    // on it (as the online scene's hand keeper hears them).
    void setEventTap(std::function<void(const char* szName, tw::Ref* pObject)> tap) {
        m_tap = std::move(tap);
    }
    // Stops readying for further hands after this many ends.
    void setHandsWanted(int nHands) { m_nHandsWanted = nHands; }

    bool isConnected() const { return m_bConnected; }
    bool isSeated() const { return user.wTableID != INVALID_TABLE; }
    int handStarts() const { return m_nHandStarts; }
    int handEnds() const { return m_nHandEnds; }
    // Discards of anybody heard in the current hand.
    int discards() const { return m_nDiscards; }
    // The own chair has drawn and not yet thrown: nobody else can act meanwhile.
    bool isOwnTurn() const { return m_bOwnTurn; }
    int statusPlays() const { return m_nStatusPlays; }
    // Running hands the room sent back that forgot or reordered a discard heard before.
    const std::vector<std::string>& sceneMismatches() const { return m_seen.mismatches(); }
    const std::vector<std::string>& logonErrors() const { return m_logonErrors; }
    const std::vector<std::string>& sitFailures() const { return m_sitFailures; }
    const std::vector<LONG>& handTotals() const { return m_handTotals; }
    // Chat lines heard (UTF-8) and system messages shown.
    const std::vector<std::string>& chats() const { return m_chats; }
    // The other users this client was told of (their records or status changes).
    const std::set<DWORD>& othersHeardOf() const { return m_othersHeardOf; }
    const std::vector<std::string>& systemMessages() const { return m_systemMessages; }
    // The type bits of each system message, in the same order.
    const std::vector<WORD>& systemMessageTypes() const { return m_systemMessageTypes; }
    bool lackedGold() const { return m_bLackGold; }
    // Auto-play notices heard for any chair.
    int trusteeNotices() const { return m_nTrusteeNotices; }

    GlobalUserData user;

    // OwnUserAccount.
    GlobalUserData* getOwnUserData() override { return &user; }
    bool isRememberPassword() const override { return false; }
    bool isAutoLogin() const override { return false; }
    // ClientReponseDelegate: the wrapped handler, with this client marked as the poster.
    bool OnEventTCPSocketReadWithCommand(CMD_Command Command, void* pData,
                                         std::uint16_t wDataSize) override;
    // RoomClientRequestDelegate.
    void RoomClientDidConnectionSuccess() override { m_bConnected = true; }
    void RoomClientDisconnectWithError() override { m_bConnected = false; }
    // GameCommandTarget: the computer player's decisions as the room client's requests.
    bool OnGameWithCommand(WORD wSubCmdID, const void* pData, WORD wDataSize,
                           WORD wChairID) override;

  private:
    void observe();
    void wrapResponse();
    void onEvent(const char* szName, tw::Ref* pObject);
    void onUserRecord(const char* szName, const GlobalUserData& record);
    void readyForHand();

    std::string m_address;
    WORD m_wPort;
    BYTE m_cbPiao;
    tw::RefPtr<RoomClientRequest> m_pRequest;
    tw::RefPtr<LocalGameAIProcess> m_pPlayer;
    bool m_bConnected = false;
    bool m_bEntered = false;
    bool m_bAskTrustee = false;
    int m_nHandsWanted = 1;
    int m_nHandStarts = 0;
    int m_nHandEnds = 0;
    int m_nDiscards = 0;
    bool m_bOwnTurn = false;
    int m_nStatusPlays = 0;
    SeenDiscards m_seen;
    std::vector<std::string> m_logonErrors;
    std::vector<std::string> m_sitFailures;
    std::vector<LONG> m_handTotals;
    std::vector<std::string> m_chats;
    std::vector<std::string> m_systemMessages;
    std::vector<WORD> m_systemMessageTypes;
    bool m_bLackGold = false;
    int m_nTrusteeNotices = 0;
    std::set<DWORD> m_othersHeardOf;
    std::function<void(const char* szName, tw::Ref* pObject)> m_tap;
};
