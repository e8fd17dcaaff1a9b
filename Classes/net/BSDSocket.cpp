/*
 * Carries one TCP connection from connect to close. doconnect() must come first, as startWorker()
 * refuses to run without a descriptor; the worker then repeats runPass(), which takes a packet
 * from the delegate, waits in poll, receives a chunk and sends. m_DescriptorMutex guards the
 * descriptor and the start of the worker, m_DelegateMutex the delegate pointer and the worker's
 * calls through it. A failure and a requested close both leave the loop through failWorker(). An
 * object serves one connection only, because m_bCloseRequested is never cleared.
 */
#include "Classes/net/BSDSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"

namespace {

constexpr const char* kSelectFailed = "select错误，网络断开";
constexpr const char* kReceiveFailed = "接收错误，网络断开";

// These errors mean "try again", not that the connection is lost.
bool isTransient(int error) { return error == EAGAIN || error == EWOULDBLOCK || error == EINTR; }

void logConnectFailure(std::uint32_t dwAddress) {
    in_addr address{};
    address.s_addr = dwAddress;
    char szDotted[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &address, szDotted, sizeof(szDotted));
    tw::log("Could not connect to server:%s", szDotted);
}

}  // namespace

// Non-blocking, because drainWakeUp() reads until nothing is left. If no descriptor can be made it
// stays -1, and the waits then watch the socket alone.
BSDSocket::BSDSocket() { m_nWakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC); }

BSDSocket::~BSDSocket() {
    // Must precede the join: it gets a running worker out of its wait, which could otherwise go on
    // as long as the connection does.
    Close();
    if (m_Worker.joinable()) {
        if (m_Worker.get_id() == std::this_thread::get_id())
            m_Worker.detach();
        else
            m_Worker.join();
    }
    std::lock_guard<std::mutex> lock(m_DescriptorMutex);
    closeDescriptorLocked();
    // Closed after the join, since the worker polls and reads it until its loop ends.
    if (m_nWakeFd >= 0) ::close(m_nWakeFd);
}

std::uint32_t BSDSocket::name_resolve(const char* host) {
    constexpr std::uint32_t kNone = 0xFFFFFFFFu;
    if (host == nullptr || *host == '\0') return kNone;
    in_addr address{};
    if (inet_pton(AF_INET, host, &address) == 1) return address.s_addr;

    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* result = nullptr;
    if (getaddrinfo(host, nullptr, &hints, &result) != 0 || result == nullptr) return kNone;
    // The AF_INET hint limits the results to IPv4, which is what makes this cast valid.
    std::uint32_t dwAddress = reinterpret_cast<sockaddr_in*>(result->ai_addr)->sin_addr.s_addr;
    freeaddrinfo(result);
    return dwAddress;
}

void BSDSocket::setDelegate(BSDSocketDelegate* pDelegate) {
    std::lock_guard<std::mutex> lock(m_DelegateMutex);
    m_pDelegate = pDelegate;
}

BSDSocketDelegate* BSDSocket::getDelegate() const {
    std::lock_guard<std::mutex> lock(m_DelegateMutex);
    return m_pDelegate;
}

int BSDSocket::getSocket() const {
    std::lock_guard<std::mutex> lock(m_DescriptorMutex);
    return m_nSocket;
}

void BSDSocket::doconnect(const char* host, int port) {
    int fd = -1;
    {
        std::lock_guard<std::mutex> lock(m_DescriptorMutex);
        // With a descriptor open, a worker started or the socket closed, fd stays -1: the call
        // then only logs and tells the delegate.
        if (m_nSocket < 0 && !m_bWorkerStarted && !closeRequested()) {
            m_nSocket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            fd = m_nSocket;
        }
    }
    // Done outside the lock, because a lookup can block for long and would hold up getSocket() and
    // Close().
    const std::uint32_t dwAddress = name_resolve(host);
    if (fd >= 0) {
        int flags = fcntl(fd, F_GETFL, 0);
        // connect() now returns at once, usually with EINPROGRESS; how it ended shows up later in
        // the worker's poll.
        fcntl(fd, F_SETFL, flags | O_NONBLOCK);

        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = dwAddress;
        if (dwAddress == 0) logConnectFailure(dwAddress);
        // Checked before connecting because the cast above keeps 16 bits: port 65616 would
        // otherwise reach port 80.
        if (port <= 0 || port > 0xFFFF) {
            logConnectFailure(dwAddress);
        } else if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) < 0 &&
                   errno != EINPROGRESS) {
            logConnectFailure(dwAddress);
        }
    } else {
        logConnectFailure(dwAddress);
    }
    // getDelegate() has released its lock by now, so this callback may itself call setDelegate().
    if (BSDSocketDelegate* pDelegate = getDelegate()) pDelegate->socketClientDidConnectionSuccess();
}

bool BSDSocket::startWorker() {
    std::lock_guard<std::mutex> lock(m_DescriptorMutex);
    if (m_bWorkerStarted || m_nSocket < 0 || closeRequested()) return false;
    m_bWorkerStarted = true;
    // Set before the thread exists, so that a Close() right after this leaves the descriptor to
    // the worker.
    m_bWorkerRunning = true;
    m_Worker = std::thread([this] { clientSendAndRecv(); });
    return true;
}

void BSDSocket::clientSendAndRecv() {
    {
        std::lock_guard<std::mutex> lock(m_DescriptorMutex);
        if (m_nSocket < 0) return;
        // Repeated for a caller that runs the loop on its own thread without startWorker();
        // Close() relies on the running flag.
        m_bWorkerStarted = true;
        m_bWorkerRunning = true;
    }
    tw::RefPtr<SocketData> pending;
    while (runPass(pending) == PassResult::Continue) {
    }
}

BSDSocket::PassResult BSDSocket::runPass(tw::RefPtr<SocketData>& pending) {
    if (closeRequested()) {
        failWorker(kSelectFailed);
        return PassResult::Failed;
    }
    // A packet that could not be written in the last pass is kept, so packets leave in order.
    // Empty packets are skipped here: the wake-up that announced them may also have been for
    // the packets behind them.
    while (!pending && (pending = takeSendData()) && pending->getLength() == 0) pending.reset();
    const int fd = getSocket();
    // POLLOUT is asked for only with a packet in hand: an idle connection is nearly always
    // writable, and poll would return at once on every pass.
    pollfd fds[2] = {{fd, static_cast<short>(POLLIN | (pending ? POLLOUT : 0)), 0},
                     {m_nWakeFd, POLLIN, 0}};
    const int nReady = waitFor(fds, m_nWakeFd >= 0 ? 2 : 1);
    if (nReady < 0 && errno == EINTR) return PassResult::Continue;
    if (fds[1].revents & POLLIN) drainWakeUp();
    if (nReady < 0 || closeRequested() || (fds[0].revents & POLLNVAL)) {
        failWorker(kSelectFailed);
        return PassResult::Failed;
    }
    const short events = fds[0].revents;
    // Errors and hang-ups go through recv too, which hands over data still buffered before it
    // reports the end.
    if ((events & (POLLIN | POLLERR | POLLHUP)) && !receiveChunk(fd)) {
        failWorker(kReceiveFailed);
        return PassResult::Failed;
    }
    if ((events & POLLOUT) && pending) {
        bool bSent = sendAll(fd, *pending);
        pending.reset();
        if (!bSent) {
            failWorker(nullptr);
            return PassResult::Failed;
        }
    }
    return PassResult::Continue;
}

int BSDSocket::waitFor(pollfd* pFds, int nCount) {
    m_bWaiting = true;
    // After the idle time poll returns 0 with no events set, and the caller simply goes round
    // again.
    const int nReady = poll(pFds, static_cast<nfds_t>(nCount), m_nIdleWaitMilliseconds.load());
    const int error = errno;
    m_bWaiting = false;
    // Callers test errno for EINTR, so it must survive the lines after poll.
    errno = error;
    return nReady;
}

bool BSDSocket::receiveChunk(int fd) {
    char buffer[SOCKET_BUFFER] = {};
    const ssize_t nRead = ::recv(fd, buffer, sizeof(buffer), 0);
    if (nRead < 0 && isTransient(errno)) return true;
    // Zero bytes means the peer has closed its side.
    if (nRead <= 0) return false;
    std::lock_guard<std::mutex> lock(m_DelegateMutex);
    // Runs under m_DelegateMutex, so the delegate must not call setDelegate() or getDelegate()
    // from here. The buffer is gone after the call; bytes to be kept must be copied.
    if (m_pDelegate) m_pDelegate->socketDidReadData(buffer, static_cast<int>(nRead));
    return true;
}

bool BSDSocket::sendAll(int fd, const SocketData& packet) {
    std::uint32_t dwSent = 0;
    // send may take only part: if 600 of 1000 bytes go out, the next turn offers 400 from offset
    // 600.
    while (dwSent < packet.getLength()) {
        // MSG_NOSIGNAL: a peer that has gone away is a send failure, not a process signal.
        const ssize_t nSent =
            ::send(fd, packet.getData() + dwSent, packet.getLength() - dwSent, MSG_NOSIGNAL);
        if (nSent > 0) {
            dwSent += static_cast<std::uint32_t>(nSent);
        } else if (nSent < 0 && isTransient(errno)) {
            if (!waitWritable(fd)) return false;
        } else {
            return false;
        }
    }
    return true;
}

bool BSDSocket::waitWritable(int fd) {
    while (!closeRequested()) {
        pollfd fds[2] = {{fd, POLLOUT, 0}, {m_nWakeFd, POLLIN, 0}};
        const int nReady = waitFor(fds, m_nWakeFd >= 0 ? 2 : 1);
        if (nReady < 0 && errno != EINTR) return false;
        // Left unread, it would end every following poll at once. No packet is missed by this, as
        // the next pass asks the delegate before it waits.
        if (fds[1].revents & POLLIN) drainWakeUp();
        if (fds[0].revents & POLLNVAL) return false;
        // An error also counts as writable, so that the next send reports it.
        if (fds[0].revents & (POLLOUT | POLLERR | POLLHUP)) return true;
    }
    return false;
}

tw::RefPtr<SocketData> BSDSocket::takeSendData() {
    std::lock_guard<std::mutex> lock(m_DelegateMutex);
    return m_pDelegate ? m_pDelegate->getSocketSendData() : tw::RefPtr<SocketData>();
}

void BSDSocket::failWorker(const char* logLine) {
    {
        std::lock_guard<std::mutex> lock(m_DelegateMutex);
        if (m_pDelegate) m_pDelegate->socketClientDisconnectWithError();
    }
    if (logLine) tw::log("%s", logLine);
    std::lock_guard<std::mutex> lock(m_DescriptorMutex);
    // Closing and clearing the running flag share one lock, so Close() never finds a running
    // worker whose descriptor is already gone.
    closeDescriptorLocked();
    m_bWorkerRunning = false;
}

void BSDSocket::wakeUp() {
    if (m_nWakeFd < 0) return;
    const std::uint64_t one = 1;
    // Adds one to a counter, so several calls before a read merge into one wake-up. The result can
    // be ignored: a full counter is already readable.
    [[maybe_unused]] ssize_t written = ::write(m_nWakeFd, &one, sizeof(one));
}

void BSDSocket::drainWakeUp() {
    std::uint64_t count = 0;
    // The first read takes the whole count and resets it; the next one fails and ends the loop.
    while (::read(m_nWakeFd, &count, sizeof(count)) > 0) {
    }
}

void BSDSocket::Close() {
    std::lock_guard<std::mutex> lock(m_DescriptorMutex);
    if (m_nSocket < 0 || closeRequested()) return;
    if (m_bWorkerRunning) {
        // The worker still waits on the descriptor: stop the connection and let the worker
        // close it, so the number cannot be reused under its feet.
        m_bCloseRequested = true;
        ::shutdown(m_nSocket, SHUT_RDWR);
        wakeUp();
        return;
    }
    closeDescriptorLocked();
}

// The caller holds m_DescriptorMutex. Setting the close flag here too makes doconnect() and
// startWorker() refuse after a failure just as after Close().
void BSDSocket::closeDescriptorLocked() {
    if (m_nSocket < 0) return;
    ::close(m_nSocket);
    m_nSocket = -1;
    m_bCloseRequested = true;
}
