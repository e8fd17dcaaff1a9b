#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A one-thread HTTP server on 127.0.0.1 with an ephemeral port for tests: it answers every
// request with the status and body it was given and keeps the request lines it saw.
class LoopbackHttpServer {
  public:
    LoopbackHttpServer(int status, std::string body);
    ~LoopbackHttpServer();

    int port() const { return m_port; }
    std::string host() const { return "127.0.0.1:" + std::to_string(m_port); }
    // "GET /path?query HTTP/1.1" of each request answered so far.
    std::vector<std::string> requestLines() const;

  private:
    void serve();
    void answer(int client);

    int m_status;
    std::string m_body;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    mutable std::mutex m_mutex;
    std::vector<std::string> m_requestLines;
    std::thread m_thread;
};

// A loopback port with nothing listening on it (for "no connection").
int closedLoopbackPort();
