#pragma once

#include <functional>
#include <memory>

#include "server/core/PacketStream.h"

namespace tw::server {

class Connection;

// What a role does with one connection's packets: one handler per connection, made by the
// role when the connection opens, called on the role's I/O thread. Link packets (main
// command 0) never reach it.
class PacketHandler {
  public:
    virtual ~PacketHandler() = default;
    // False when the packet breaks the protocol: the connection is then closed.
    virtual bool onPacket(const Packet& packet) = 0;
    // The connection has closed; nothing more can be sent.
    virtual void onClose() {}
};

using HandlerFactory =
    std::function<std::unique_ptr<PacketHandler>(const std::shared_ptr<Connection>& connection)>;

}  // namespace tw::server
