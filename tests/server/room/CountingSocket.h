#pragma once

#include <atomic>
#include <cstdint>

#include "Classes/net/BSDSocket.h"
#include "Classes/net/ClientSocket.h"
#include "engine/core/RefPtr.h"

// The game's worker-thread socket with what passes through it counted: the packets the packet
// layer queued (each one wakes the socket) and those the worker took for writing, the bytes
// taken and the bytes received. A test compares these counts with what the server's side of
// the connection handled and queued, to know when nothing is in flight between the two.
class CountingSocket : public ClientSocket, private BSDSocketDelegate {
  public:
    CountingSocket();
    ~CountingSocket() override;

    void setDelegate(BSDSocketDelegate* pDelegate) override;
    void doconnect(const char* host, int port) override;
    bool startWorker() override { return m_pSocket->startWorker(); }
    void wakeUp() override;
    void Close() override;

    // The server's port and the connection's own port; 0 until doconnect found them.
    std::uint16_t serverPort() const { return m_wServerPort; }
    std::uint16_t localPort() const { return m_wLocalPort; }
    // Closed by its owner or lost: nothing more moves through it.
    bool isClosed() const { return m_bClosed.load(); }
    // Every packet queued so far has been taken for writing.
    bool isSendQueueEmpty() const { return m_nPacketsTaken.load() == m_nPacketsQueued.load(); }
    std::uint64_t bytesTaken() const { return m_nBytesTaken.load(); }
    std::uint64_t bytesReceived() const { return m_nBytesReceived.load(); }

  private:
    void socketClientDidConnectionSuccess() override;
    void socketClientDisconnectWithError() override;
    tw::RefPtr<SocketData> getSocketSendData() override;
    void socketDidReadData(const char* pData, int nLength) override;

    tw::RefPtr<BSDSocket> m_pSocket;
    std::atomic<BSDSocketDelegate*> m_pDelegate{nullptr};
    std::uint16_t m_wServerPort = 0;
    std::uint16_t m_wLocalPort = 0;
    std::atomic<bool> m_bClosed{false};
    std::atomic<std::uint64_t> m_nPacketsQueued{0};
    std::atomic<std::uint64_t> m_nPacketsTaken{0};
    std::atomic<std::uint64_t> m_nBytesTaken{0};
    std::atomic<std::uint64_t> m_nBytesReceived{0};
};
