#pragma once

#include <cstdint>

#include "Classes/net/ClientReponseDelegate.h"
#include "Classes/platform/PlatformCommands.h"

class RoomClientRequest;

// The room client's response handler: checks the size of every room, table-frame and game
// message before reading it, builds its record and posts it under its EVENT_ name. A message
// that breaks the protocol (wrong size, unknown main command) returns false, and the packet
// layer drops the connection and tells the room listener. Texts are read within their
// payload only.
class RoomClientReponse : public ClientReponseDelegate {
  public:
    explicit RoomClientReponse(RoomClientRequest* pRequest) : m_pRequest(pRequest) {}

    bool OnEventTCPSocketReadWithCommand(CMD_Command Command, void* pData,
                                         std::uint16_t wDataSize) override;

    bool OnSocketMainLogon(CMD_Command Command, const void* pData, std::uint16_t wDataSize);
    bool OnSocketMainUser(CMD_Command Command, const void* pData, std::uint16_t wDataSize);
    bool OnSocketSubUserCome(const void* pData, std::uint16_t wDataSize);
    bool OnSocketSubStatus(const void* pData, std::uint16_t wDataSize);
    bool OnSocketSubScore(const void* pData, std::uint16_t wDataSize);
    bool OnSocketSubSitFailed(const void* pData, std::uint16_t wDataSize);
    bool OnSocketSubChat(const void* pData, std::uint16_t wDataSize);
    bool OnSocketMainInfo(CMD_Command Command, const void* pData, std::uint16_t wDataSize);
    bool OnSocketMainStatus(CMD_Command Command, const void* pData, std::uint16_t wDataSize);
    bool OnSocketMainSystem(CMD_Command Command, const void* pData, std::uint16_t wDataSize);
    bool OnSocketMainServerInfo(CMD_Command Command, const void* pData, std::uint16_t wDataSize);
    bool OnGameSceneMessage(CMD_Command Command, const void* pData, std::uint16_t wDataSize);
    bool OnGameMessage(CMD_Command Command, const void* pData, std::uint16_t wDataSize);

    BYTE getGameStatus() const { return m_cbGameStatus; }
    bool isLookon() const { return m_bLookon; }
    // The request is going away: later messages are handled without it.
    void clearRequest() { m_pRequest = nullptr; }

  private:
    bool OnLogonError(const void* pData, std::uint16_t wDataSize);
    bool OnSystemMessage(const void* pData, std::uint16_t wDataSize);
    bool OnGameScene(const void* pData, std::uint16_t wDataSize);

    RoomClientRequest* m_pRequest;
    BYTE m_cbGameStatus = GAME_STATUS_FREE;
    bool m_bLookon = false;
};
