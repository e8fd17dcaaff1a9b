#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Classes/wire/PacketCipher.h"
#include "server/codec/ServerPacketCodec.h"

// A client on a plain blocking socket, for what the game's client never sends: it can
// write any bytes, or packets enciphered as the game does, and read the server's packets.
// Reads give up after a long guard time so that a hung server fails the test instead of
// stalling it.
class RawClient {
  public:
    using Packet = ServerPacketCodec::Packet;

    // A receive buffer of `receiveBuffer` bytes (0: the system's), for a client whose
    // unread bytes should pile up at the server soon.
    explicit RawClient(std::uint16_t port, int receiveBuffer = 0);
    // Over a socket already connected (one end of a socket pair); the client owns it.
    static std::unique_ptr<RawClient> overSocket(int fd);
    ~RawClient();
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    // False once the server has closed the connection.
    bool sendBytes(const void* data, std::size_t size);
    bool sendPacket(std::uint16_t mainCmd, std::uint16_t subCmd,
                    const std::vector<std::uint8_t>& payload = {});
    // The enciphered bytes of a packet without sending them.
    std::vector<std::uint8_t> encode(std::uint16_t mainCmd, std::uint16_t subCmd,
                                     const std::vector<std::uint8_t>& payload = {});

    // The next packet from the server; none when the connection ends first.
    std::optional<Packet> readPacket();
    // The packets that have already arrived, without waiting.
    std::vector<Packet> readWaiting();
    // Waits until the server closes the connection; false if it stays open past the guard.
    bool waitClosed();
    // True while no end of the connection has arrived (does not wait).
    bool isOpenNow();
    // The connection's own port, and the bytes received so far.
    std::uint16_t localPort() const;
    std::uint64_t bytesReceived() const { return m_bytesReceived; }

  private:
    RawClient();
    bool receive(bool wait);
    std::optional<Packet> takePacket();

    int m_fd = -1;
    bool m_closed = false;
    PacketCipher m_cipher;
    std::vector<std::uint8_t> m_received;
    std::uint64_t m_bytesReceived = 0;
};
