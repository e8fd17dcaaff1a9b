#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

#include "Classes/net/BSDSocketDelegate.h"
#include "Classes/net/ClientSocket.h"
#include "Classes/net/SocketData.h"
#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"

struct pollfd;

// The TCP client under every server connection. doconnect() opens a non-blocking IPv4
// socket from the calling thread; the worker thread then loops waiting, receiving and
// sending until the connection fails, handing each received chunk to the delegate as recv
// returned it and writing the packets the delegate supplies. It knows nothing of packets.
//
// The worker also waits on a wake-up descriptor, so a packet queued while it waits
// (wakeUp()) goes out at once instead of after the idle wait. Close() from another thread
// shuts the connection down and wakes the worker, which then closes the descriptor itself:
// the descriptor is closed exactly once and never reused while the worker still waits on it.
// The worker is joined when the socket is destroyed, so it never outlives its object.
class BSDSocket : public ClientSocket {
  public:
    // How long an idle worker waits for traffic before it asks for a packet again.
    static constexpr int kIdleWaitMilliseconds = 1000;

    // Changes the idle wait (tests make it long, so that only a wake-up ends it).
    void setIdleWaitMilliseconds(int nMilliseconds) { m_nIdleWaitMilliseconds = nMilliseconds; }
    // Whether the worker is inside a wait for traffic or for room to send.
    bool isWaiting() const { return m_bWaiting.load(); }

    BSDSocket();
    ~BSDSocket() override;

    // The IPv4 address of `host` in network byte order: a dotted address directly, otherwise
    // the first address of a lookup; 255.255.255.255 when it cannot be resolved.
    static std::uint32_t name_resolve(const char* host);

    // Not owned. Worker-side calls hold a lock, so clearing the delegate waits for a call in
    // progress and no call reaches a delegate after it has been cleared.
    void setDelegate(BSDSocketDelegate* pDelegate) override;
    BSDSocketDelegate* getDelegate() const;

    // Starts a non-blocking connect and tells the delegate at once, whatever connect said.
    void doconnect(const char* host, int port) override;
    // The worker's loop; returns when the connection has failed or was closed.
    void clientSendAndRecv();
    // Runs clientSendAndRecv() on a new thread; false if a worker already ran or no
    // descriptor is open.
    bool startWorker() override;
    // Wakes a waiting worker so that it takes the next packet now.
    void wakeUp() override;
    // Closes the connection once; later calls, or a call before doconnect, do nothing.
    void Close() override;

    // The descriptor, or -1 when none is open.
    int getSocket() const;
    bool isWorkerRunning() const { return m_bWorkerRunning.load(); }

  private:
    enum class PassResult { Continue, Failed };

    PassResult runPass(tw::RefPtr<SocketData>& pending);
    int waitFor(pollfd* pFds, int nCount);
    bool receiveChunk(int fd);
    bool sendAll(int fd, const SocketData& packet);
    bool waitWritable(int fd);
    void failWorker(const char* logLine);
    void closeDescriptorLocked();
    void drainWakeUp();
    bool closeRequested() const { return m_bCloseRequested.load(); }

    tw::RefPtr<SocketData> takeSendData();

    mutable std::mutex m_DescriptorMutex;
    int m_nSocket = -1;
    int m_nWakeFd = -1;
    std::atomic<bool> m_bCloseRequested{false};
    std::atomic<bool> m_bWorkerRunning{false};
    std::atomic<int> m_nIdleWaitMilliseconds{kIdleWaitMilliseconds};
    std::atomic<bool> m_bWaiting{false};
    bool m_bWorkerStarted = false;
    std::thread m_Worker;

    mutable std::mutex m_DelegateMutex;
    BSDSocketDelegate* m_pDelegate = nullptr;
};
