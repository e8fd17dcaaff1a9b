/*
 * Plays the server end of one TCP connection, driven step by step from the calling thread. A test
 * accepts the client first; the wait methods then call readSome() repeatedly until their goal, the
 * deadline or the end of the connection. Each chunk received is stored twice: raw in m_raw, and
 * through the codec as packets in m_packets. The same codec object encodes what is sent back.
 */
#include "tests/support/LoopbackPeer.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "tests/support/LoopbackSocket.h"

namespace {

using Clock = std::chrono::steady_clock;

// Rounds down to whole milliseconds and stops at 0: 0.9 ms left counts as none, and a passed
// deadline does not become a negative timeout, which poll() would take as waiting without end.
int remainingMilliseconds(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

Clock::time_point deadlineAfter(double seconds) {
    return Clock::now() + std::chrono::microseconds(static_cast<long long>(seconds * 1e6));
}

}  // namespace

LoopbackPeer::LoopbackPeer(int receiveBuffer) {
    const tw::testing::LoopbackListener listener = tw::testing::openLoopbackListener(receiveBuffer);
    m_listenFd = listener.fd;
    m_port = listener.port;
}

LoopbackPeer::~LoopbackPeer() {
    closeClient();
    closeListener();
}

// A client that connected earlier waits in the listen backlog, so this may be called after the
// client's connect.
bool LoopbackPeer::acceptClient(double seconds) {
    if (m_listenFd < 0) return false;
    pollfd fd{m_listenFd, POLLIN, 0};
    if (::poll(&fd, 1, static_cast<int>(seconds * 1000)) != 1) return false;
    m_clientFd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    return m_clientFd >= 0;
}

bool LoopbackPeer::readSome(double seconds) {
    if (m_clientFd < 0 || m_clientClosed) return false;
    pollfd fd{m_clientFd, POLLIN, 0};
    // A timeout is not a close, so it returns true and leaves it to the caller's deadline to end
    // the wait.
    if (::poll(&fd, 1, static_cast<int>(seconds * 1000)) != 1) return true;
    std::uint8_t buffer[16384];
    ssize_t got = ::recv(m_clientFd, buffer, sizeof(buffer), 0);
    // 0 is an orderly close and -1 an error such as a reset; both count as the client having gone.
    if (got <= 0) {
        m_clientClosed = true;
        return false;
    }
    m_raw.insert(m_raw.end(), buffer, buffer + got);
    // One chunk may complete several packets or none, so the codec appends whatever it has
    // finished to m_packets.
    m_codec.feed(buffer, static_cast<std::size_t>(got), m_packets);
    return true;
}

// The count covers the whole connection, not this call: with 2 packets already in, waiting for 3
// returns after one more. The result can exceed the count, or fall short on a timeout or close.
std::size_t LoopbackPeer::waitForPackets(std::size_t count, double seconds) {
    auto deadline = deadlineAfter(seconds);
    while (m_packets.size() < count && remainingMilliseconds(deadline) > 0 &&
           readSome(remainingMilliseconds(deadline) / 1000.0)) {
    }
    return m_packets.size();
}

std::size_t LoopbackPeer::waitForBytes(std::size_t count, double seconds) {
    auto deadline = deadlineAfter(seconds);
    while (m_raw.size() < count && remainingMilliseconds(deadline) > 0 &&
           readSome(remainingMilliseconds(deadline) / 1000.0)) {
    }
    return m_raw.size();
}

bool LoopbackPeer::waitForClose(double seconds) {
    auto deadline = deadlineAfter(seconds);
    while (!m_clientClosed && remainingMilliseconds(deadline) > 0 &&
           readSome(remainingMilliseconds(deadline) / 1000.0)) {
    }
    return m_clientClosed;
}

std::vector<std::uint8_t> LoopbackPeer::encode(std::uint16_t main, std::uint16_t sub,
                                               const std::vector<std::uint8_t>& payload) {
    return m_codec.encode(main, sub, payload.data(), static_cast<std::uint16_t>(payload.size()));
}

bool LoopbackPeer::sendPacket(std::uint16_t main, std::uint16_t sub,
                              const std::vector<std::uint8_t>& payload) {
    std::vector<std::uint8_t> bytes = encode(main, sub, payload);
    return !bytes.empty() && sendBytes(bytes);
}

bool LoopbackPeer::sendBytes(const std::vector<std::uint8_t>& bytes) {
    return tw::testing::sendAll(m_clientFd, bytes.data(), bytes.size());
}

// Resetting the descriptor to -1 makes a second call harmless, so the destructor can follow an
// explicit close.
void LoopbackPeer::closeClient() {
    if (m_clientFd >= 0) ::close(m_clientFd);
    m_clientFd = -1;
}

void LoopbackPeer::closeListener() {
    if (m_listenFd >= 0) ::close(m_listenFd);
    m_listenFd = -1;
}
