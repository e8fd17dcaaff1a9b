#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Classes/net/SocketDataWrapper.h"
#include "server/codec/ServerPacketCodec.h"

// Plays fuzz input to a client's packet layer as a server would send it. The client's key is
// fixed, so the same input always takes the same path; its first packet gives the server end
// the key, so the packets the input describes are enciphered correctly and reach the
// client's handler. The input is a series of steps, each opened by one byte:
//   00xxxxxx, 01xxxxxx  a packet: main u16, sub u16, payload length u16, payload bytes; the
//                       wire bytes wait for the next delivery
//   10xxxxxx            raw bytes: a length byte, then that many bytes put on the wire as
//                       they are (broken framing, damaged ciphertext)
//   11xxxxxx            delivery: the waiting wire bytes go to the client in chunks whose
//                       size the low bits choose, then one receive tick
// Whatever waits at the end is delivered in whole chunks.
class ServerStream {
  public:
    static constexpr std::uint32_t kClientKey = 0x5EED0001u;

    explicit ServerStream(SocketDataWrapper& client) : m_client(client) {
        m_client.setKeySource([] { return kClientKey; });
    }

    // Moves the client's queued packets to the server end; true once it knows the key.
    bool takeClientPackets() {
        std::vector<ServerPacketCodec::Packet> ignored;
        while (tw::RefPtr<SocketData> data = m_client.getSocketSendData())
            m_server.feed(data->getData(), data->getLength(), ignored);
        return m_server.hasKey();
    }

    void play(const std::uint8_t* pData, std::size_t nSize) {
        m_pAt = pData;
        m_pEnd = pData + nSize;
        while (m_pAt < m_pEnd) {
            const std::uint8_t op = *m_pAt++;
            switch (op >> 6) {
                case 0:
                case 1:
                    addPacket();
                    break;
                case 2:
                    addRaw(take(byte()));
                    break;
                default:
                    deliver(kChunkSizes[op & 0x3F]);
                    break;
            }
        }
        deliver(SOCKET_BUFFER);
    }

  private:
    using Bytes = std::vector<std::uint8_t>;

    static constexpr std::size_t kChunkSizes[64] = {
        1,    2,    3,    4,    5,    7,    8,    9,    11,   12,   13,   15,   16,
        17,   24,   31,   32,   33,   48,   63,   64,   65,   100,  127,  128,  129,
        200,  255,  256,  257,  500,  511,  512,  513,  1000, 1023, 1024, 1025, 1500,
        2000, 2047, 2048, 2049, 3000, 4095, 4096, 4097, 5000, 6000, 7000, 8000, 8183,
        8184, 8185, 8191, 8192, 8192, 8192, 8192, 8192, 8192, 8192, 8192, 8192};

    std::uint8_t byte() { return m_pAt < m_pEnd ? *m_pAt++ : 0; }
    std::uint16_t word() {
        const std::uint8_t low = byte();
        return static_cast<std::uint16_t>(low | (byte() << 8));
    }
    Bytes take(std::size_t nCount) {
        nCount = std::min<std::size_t>(nCount, static_cast<std::size_t>(m_pEnd - m_pAt));
        Bytes bytes(m_pAt, m_pAt + nCount);
        m_pAt += nCount;
        return bytes;
    }

    void addPacket() {
        const std::uint16_t wMain = word();
        const std::uint16_t wSub = word();
        const Bytes payload = take(word() % (SOCKET_PACKET - SOCKET_HEAD_SIZE + 1));
        addRaw(m_server.encode(wMain, wSub, payload.data(),
                               static_cast<std::uint16_t>(payload.size())));
    }
    void addRaw(const Bytes& bytes) { m_wire.insert(m_wire.end(), bytes.begin(), bytes.end()); }

    void deliver(std::size_t nChunk) {
        for (std::size_t at = 0; at < m_wire.size(); at += nChunk) {
            const std::size_t nLength = std::min(nChunk, m_wire.size() - at);
            m_client.socketDidReadData(reinterpret_cast<const char*>(m_wire.data() + at),
                                       static_cast<int>(nLength));
        }
        m_wire.clear();
        m_client.RemoteRecvData();
    }

    SocketDataWrapper& m_client;
    ServerPacketCodec m_server;
    Bytes m_wire;
    const std::uint8_t* m_pAt = nullptr;
    const std::uint8_t* m_pEnd = nullptr;
};
