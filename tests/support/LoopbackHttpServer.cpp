#include "tests/support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace tw::testing {
namespace {

int bindLoopback(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) throw std::runtime_error("socket failed");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        throw std::runtime_error("bind failed");
    }
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return fd;
}

const char* reasonFor(int status) { return status < 400 ? "OK" : "Error"; }

}  // namespace

LoopbackHttpServer::LoopbackHttpServer(int status, std::string body, Framing framing)
    : m_status(status), m_body(std::move(body)), m_framing(framing) {
    m_listener = bindLoopback(m_port);
    ::listen(m_listener, 4);
    m_thread = std::thread([this] { serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    m_stopping = true;
    m_thread.join();
    ::close(m_listener);
}

std::vector<std::string> LoopbackHttpServer::requestLines() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requestLines;
}

void LoopbackHttpServer::serve() {
    while (!m_stopping) {
        pollfd waiting{m_listener, POLLIN, 0};
        if (::poll(&waiting, 1, 20) <= 0) continue;
        const int client = ::accept(m_listener, nullptr, nullptr);
        if (client >= 0) answer(client);
    }
}

void LoopbackHttpServer::answer(int client) {
    std::string request;
    char buffer[1024];
    while (request.find("\r\n\r\n") == std::string::npos) {
        const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
        if (got <= 0) break;
        request.append(buffer, static_cast<std::size_t>(got));
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requestLines.push_back(request.substr(0, request.find("\r\n")));
    }
    std::string reply = "HTTP/1.1 " + std::to_string(m_status) + " " + reasonFor(m_status) + "\r\n";
    if (m_framing == Framing::ContentLength) {
        reply += "Content-Length: " + std::to_string(m_body.size()) + "\r\n";
    }
    reply += "Connection: close\r\n\r\n" + m_body;
    ::send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
    ::close(client);
}

int closedLoopbackPort() {
    int port = 0;
    const int fd = bindLoopback(port);
    ::close(fd);
    return port;
}

}  // namespace tw::testing
