#include "tests/support/LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

LoopbackServer::LoopbackServer() {
    m_listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (m_listenFd < 0 ||
        ::bind(m_listenFd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(m_listenFd, 4) != 0 ||
        ::getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("loopback listener could not be opened");
    }
    m_port = ntohs(address.sin_port);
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
    if (::poll(&fd, 1, 0) != 1) return;
    const int client = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) return;
    closeClient();
    m_clientFd = client;
    m_clientClosed = false;
    m_codec = ServerPacketCodec();
    m_packets.clear();
}

void LoopbackServer::readAvailable() {
    while (m_clientFd >= 0 && !m_clientClosed) {
        pollfd fd{m_clientFd, POLLIN, 0};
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
    std::size_t sent = 0;
    while (m_clientFd >= 0 && !bytes.empty() && sent < bytes.size()) {
        const ssize_t n =
            ::send(m_clientFd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return !bytes.empty() && sent == bytes.size();
}

void LoopbackServer::closeClient() {
    if (m_clientFd >= 0) ::close(m_clientFd);
    m_clientFd = -1;
}
