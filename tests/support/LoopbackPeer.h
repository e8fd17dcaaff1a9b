#pragma once

#include <cstdint>
#include <vector>

#include "server/codec/ServerPacketCodec.h"

// A one-connection TCP server on 127.0.0.1 with an ephemeral port, standing in for the login
// or room server. It speaks the wire format through ServerPacketCodec, and also keeps every
// raw byte received so tests can look below the packet level. All calls block the test
// thread for at most the time given.
class LoopbackPeer {
  public:
    using Packet = ServerPacketCodec::Packet;

    // receiveBuffer > 0 shrinks the peer's receive buffer, so a client's sends fill up.
    explicit LoopbackPeer(int receiveBuffer = 0);
    ~LoopbackPeer();
    LoopbackPeer(const LoopbackPeer&) = delete;
    LoopbackPeer& operator=(const LoopbackPeer&) = delete;

    int port() const { return m_port; }
    bool acceptClient(double seconds = 10.0);

    // Reads until at least `count` packets have arrived in all; returns how many have.
    std::size_t waitForPackets(std::size_t count, double seconds = 10.0);
    // Reads until at least `count` raw bytes have arrived in all; returns how many have.
    std::size_t waitForBytes(std::size_t count, double seconds = 10.0);
    // Reads until the client closes its end; false when it is still open after `seconds`.
    bool waitForClose(double seconds = 10.0);

    const std::vector<Packet>& packets() const { return m_packets; }
    const std::vector<std::uint8_t>& rawBytes() const { return m_raw; }
    ServerPacketCodec& codec() { return m_codec; }

    // Enciphers one packet for the client without sending it.
    std::vector<std::uint8_t> encode(std::uint16_t main, std::uint16_t sub,
                                     const std::vector<std::uint8_t>& payload = {});
    bool sendPacket(std::uint16_t main, std::uint16_t sub,
                    const std::vector<std::uint8_t>& payload = {});
    bool sendBytes(const std::vector<std::uint8_t>& bytes);

    void closeClient();
    // Stops listening: a later connection attempt to port() is refused.
    void closeListener();

  private:
    // Reads what arrives within `seconds`; false once the client has closed.
    bool readSome(double seconds);

    int m_listenFd = -1;
    int m_clientFd = -1;
    int m_port = 0;
    bool m_clientClosed = false;
    ServerPacketCodec m_codec;
    std::vector<Packet> m_packets;
    std::vector<std::uint8_t> m_raw;
};
