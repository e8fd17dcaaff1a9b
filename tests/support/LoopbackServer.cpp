/*
 * Serves one client at a time without a thread and without waiting for input. Each pump() first
 * accepts a waiting connection and then drains what has arrived, so a new client's first bytes can
 * be read in the same call. Codec state and packets belong to the current connection and start
 * afresh with the next one.
 */
#include "tests/support/LoopbackServer.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "tests/support/LoopbackSocket.h"

LoopbackServer::LoopbackServer() {
    const tw::testing::LoopbackListener listener = tw::testing::openLoopbackListener();
    m_listenFd = listener.fd;
    m_port = listener.port;
}

LoopbackServer::~LoopbackServer() {
    closeClient();
    ::close(m_listenFd);
}

void LoopbackServer::pump() {
    acceptWaiting();
    readAvailable();
}

void LoopbackServer::acceptWaiting() {
    pollfd fd{m_listenFd, POLLIN, 0};
    // A zero timeout only asks whether a client is waiting; accept4() would otherwise block the
    // test.
    if (::poll(&fd, 1, 0) != 1) return;
    const int client = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) return;
    closeClient();
    m_clientFd = client;
    m_clientClosed = false;
    // A new connection must not inherit cipher state or a half-received packet from the one
    // before.
    m_codec = ServerPacketCodec();
    m_packets.clear();
}

void LoopbackServer::readAvailable() {
    while (m_clientFd >= 0 && !m_clientClosed) {
        pollfd fd{m_clientFd, POLLIN, 0};
        // Asked before each recv() so that the loop ends, rather than blocks, once the socket is
        // drained.
        if (::poll(&fd, 1, 0) != 1) return;
        std::uint8_t buffer[16384];
        const ssize_t got = ::recv(m_clientFd, buffer, sizeof(buffer), 0);
        if (got <= 0) {
            m_clientClosed = true;
            return;
        }
        m_codec.feed(buffer, static_cast<std::size_t>(got), m_packets);
    }
}

bool LoopbackServer::send(std::uint16_t main, std::uint16_t sub,
                          const std::vector<std::uint8_t>& payload) {
    const std::vector<std::uint8_t> bytes =
        m_codec.encode(main, sub, payload.data(), static_cast<std::uint16_t>(payload.size()));
    return m_clientFd >= 0 && !bytes.empty() &&
           tw::testing::sendAll(m_clientFd, bytes.data(), bytes.size());
}

void LoopbackServer::closeClient() {
    if (m_clientFd >= 0) ::close(m_clientFd);
    m_clientFd = -1;
}
