#pragma once

#include <memory>

#include "server/core/Connection.h"
#include "server/core/PacketHandler.h"
#include "server/room/RoomService.h"

namespace tw::server {

// The room's side of one connection: the logon by user id (once, of its exact size), then
// the user's room, table-frame and game commands, each checked for its size before the
// service sees it. Before the logon is admitted nothing else is taken; anything the room
// protocol does not have closes the connection.
class RoomHandler : public PacketHandler {
  public:
    RoomHandler(const std::shared_ptr<Connection>& connection, RoomService& service);

    bool onPacket(const Packet& packet) override;
    void onClose() override;

  private:
    bool onLogon(const Packet& packet);
    bool onUser(const Packet& packet);
    bool onFrame(const Packet& packet);

    std::weak_ptr<Connection> m_connection;
    const Connection* m_pConnection;
    RoomService& m_service;
    // Shared with the logon's answer, which may come back after this handler is gone.
    std::shared_ptr<DWORD> m_pUserID;
    bool m_bLogonSent = false;
};

}  // namespace tw::server
