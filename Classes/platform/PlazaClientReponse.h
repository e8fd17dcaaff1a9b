#pragma once

#include <cstdint>

#include "Classes/net/ClientReponseDelegate.h"
#include "Classes/platform/GameServerInfo.h"
#include "Classes/platform/GlobalUserData.h"
#include "Classes/platform/OwnUserAccount.h"
#include "Classes/platform/PlazaMessages.h"
#include "Classes/platform/RecordList.h"
#include "engine/core/RefPtr.h"

class PlazaClientRequest;

using GameServerList = RecordList<GameServerInfo>;

// The login client's response handler: checks each answer of the login server, updates the
// own user record and the stored login settings on success, collects the room servers (a
// later entry with the same server id replaces the earlier one in place; at most kMaxServers
// rooms, so that a hostile server cannot fill the memory and the room pages) and reports the
// outcome with the login notifications. Main commands other than 1, 2 and 3 break the
// protocol; short or malformed logon and list payloads are ignored.
class PlazaClientReponse : public ClientReponseDelegate {
  public:
    // Rooms the list holds; entries for further server ids are dropped (64 pages of four).
    static constexpr std::size_t kMaxServers = 256;

    explicit PlazaClientReponse(PlazaClientRequest* pRequest) : m_pRequest(pRequest) {}

    bool OnEventTCPSocketReadWithCommand(CMD_Command Command, void* pData,
                                         std::uint16_t wDataSize) override;

    bool OnSocketMainLogonWithCommand(CMD_Command Command, void* pData, std::uint16_t wDataSize);
    bool OnSocketMainServerListWithCommand(CMD_Command Command, void* pData,
                                           std::uint16_t wDataSize);
    void InsertServerItemToList(const tagGameServer* pServers, std::size_t nCount);

    GameServerList* getServerList() const { return m_pServerList.get(); }
    // The request is going away: later answers are handled without it.
    void clearRequest() { m_pRequest = nullptr; }

  private:
    void OnLogonSuccess(const void* pData, std::uint16_t wDataSize);
    void OnLogonError(const void* pData, std::uint16_t wDataSize);
    static void storeLoginSettings(const OwnUserAccount& account, const GlobalUserData& user);
    void closeConnection();

    PlazaClientRequest* m_pRequest;
    bool m_bListOverflowLogged = false;
    tw::RefPtr<GameServerList> m_pServerList =
        tw::RefPtr<GameServerList>::adopt(new GameServerList);
};
