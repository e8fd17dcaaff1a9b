#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tw::testing {

// A one-thread HTTP server on 127.0.0.1 for client tests: answers every request with the
// status and body it was given and keeps the request lines it saw. The body's end is told by
// a Content-Length header, or (UntilClose) only by closing the connection.
class LoopbackHttpServer {
  public:
    enum class Framing { ContentLength, UntilClose };

    LoopbackHttpServer(int status, std::string body, Framing framing = Framing::ContentLength);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int port() const { return m_port; }
    std::string url(const std::string& path) const;
    std::vector<std::string> requestLines() const;

  private:
    void serve();

    int m_listener = -1;
    int m_port = 0;
    int m_status;
    std::string m_body;
    Framing m_framing;
    std::atomic<bool> m_stopping{false};
    mutable std::mutex m_mutex;
    std::vector<std::string> m_requestLines;
    std::thread m_thread;
};

// A loopback port nothing listens on.
int closedLoopbackPort();

}  // namespace tw::testing
