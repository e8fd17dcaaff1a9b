/*
 * Runs a small HTTP responder on a thread of its own, which the constructor starts once the
 * listener is open. That thread takes one connection at a time, reads up to the blank line ending
 * the headers, records the request line and sends the fixed reply. The test thread shares the
 * recorded lines with it under a mutex and ends it through an atomic flag.
 */
#include "tests/support/LoopbackHttpServer.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "tests/support/LoopbackSocket.h"

namespace tw::testing {
namespace {

const char* reasonFor(int status) { return status < 400 ? "OK" : "Error"; }

}  // namespace

LoopbackHttpServer::LoopbackHttpServer(int status, std::string body, Framing framing)
    : m_status(status), m_body(std::move(body)), m_framing(framing) {
    const LoopbackListener listener = openLoopbackListener();
    m_listener = listener.fd;
    m_port = listener.port;
    m_thread = std::thread([this] { serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    // The flag comes before the join, or serve() would loop on; the listener is closed after it,
    // because the thread polls that descriptor until it ends.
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
        // The 20 ms limit lets an idle thread notice m_stopping soon.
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
        // Recorded before the reply goes out, so a client that has its answer already finds its
        // line in requestLines().
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requestLines.push_back(request.substr(0, request.find("\r\n")));
    }
    std::string reply = "HTTP/1.1 " + std::to_string(m_status) + " " + reasonFor(m_status) + "\r\n";
    if (m_framing == Framing::ContentLength) {
        reply += "Content-Length: " + std::to_string(m_body.size()) + "\r\n";
    }
    reply += "Connection: close\r\n\r\n" + m_body;
    sendAll(client, reinterpret_cast<const std::uint8_t*>(reply.data()), reply.size());
    ::close(client);
}

int closedLoopbackPort() {
    const LoopbackListener listener = openLoopbackListener();
    ::close(listener.fd);
    return listener.port;
}

}  // namespace tw::testing
