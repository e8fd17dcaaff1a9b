#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tw::testing {

// A one-thread HTTP server on 127.0.0.1 with an ephemeral port for client tests: it answers
// every request with the status and body it was given and keeps the request lines it saw. The
// body's end is told by a Content-Length header, or (UntilClose) only by closing the
// connection.
class LoopbackHttpServer {
  public:
    enum class Framing { ContentLength, UntilClose };

    LoopbackHttpServer(int status, std::string body, Framing framing = Framing::ContentLength);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int port() const { return m_port; }
    // "127.0.0.1:PORT", the form of a host setting.
    std::string host() const { return "127.0.0.1:" + std::to_string(m_port); }
    // "http://127.0.0.1:PORT" followed by `path`.
    std::string url(const std::string& path) const { return "http://" + host() + path; }
    // "GET /path?query HTTP/1.1" of each request answered so far.
    std::vector<std::string> requestLines() const;

  private:
    void serve();
    void answer(int client);

    int m_status;
    std::string m_body;
    Framing m_framing;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    mutable std::mutex m_mutex;
    std::vector<std::string> m_requestLines;
    std::thread m_thread;
};

// A loopback port with nothing listening on it (for "no connection").
int closedLoopbackPort();

}  // namespace tw::testing
