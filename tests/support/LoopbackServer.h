#pragma once

#include <cstdint>
#include <vector>

#include "server/codec/ServerPacketCodec.h"

// A one-client TCP server on 127.0.0.1 with an ephemeral port, standing in for the login or
// the room server: it accepts the client, deciphers what it sends with the server packet
// codec and sends it enciphered packets. pump() takes what has arrived without waiting, so
// a test can interleave it with the client's main-thread timers.
class LoopbackServer {
  public:
    using Packet = ServerPacketCodec::Packet;

    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return m_port; }

    // Accepts a waiting client (closing an earlier one) and reads what has arrived.
    void pump();
    bool hasClient() const { return m_clientFd >= 0; }
    // True once the client has closed its end of the current connection.
    bool clientClosed() const { return m_clientClosed; }
    // Packets received on the current connection.
    const std::vector<Packet>& packets() const { return m_packets; }

    bool send(std::uint16_t main, std::uint16_t sub, const std::vector<std::uint8_t>& payload = {});

  private:
    void acceptWaiting();
    void readAvailable();
    void closeClient();

    int m_listenFd = -1;
    int m_clientFd = -1;
    int m_port = 0;
    bool m_clientClosed = false;
    ServerPacketCodec m_codec;
    std::vector<Packet> m_packets;
};
