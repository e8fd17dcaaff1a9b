#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/core/RefPtr.h"
#include "engine/http/HttpRequest.h"
#include "engine/http/HttpResponse.h"

namespace tw {

// Sends HTTP requests with libcurl (loaded when the first request is sent) on one worker
// thread, in the order sent, and hands each
// response to its request's callback on the main thread, from the frame loop (or from
// dispatchResponses(), which a test may call). Requests are retained until answered. A
// response body longer than the size limit fails its request (what the game asks for is a
// few bytes; an endless answer must not fill the memory).
class HttpClient {
  public:
    static HttpClient* getInstance();
    ~HttpClient();

    void send(HttpRequest* request);
    void setTimeoutForConnect(int seconds) { m_connectTimeout = seconds; }
    void setTimeoutForRead(int seconds) { m_readTimeout = seconds; }
    static constexpr std::size_t kDefaultMaxResponseSize = 64 * 1024;
    // Longest response body taken, in bytes, for the requests sent from now on.
    void setMaxResponseSize(std::size_t bytes) { m_maxResponseSize = bytes; }
    std::size_t getMaxResponseSize() const { return m_maxResponseSize; }
    // Calls the callbacks of the responses that arrived; returns how many.
    std::size_t dispatchResponses();
    // Requests sent and not yet delivered to their callback.
    std::size_t pendingCount() const;
    // `text` escaped for a URL query value (every byte but A-Z a-z 0-9 - . _ ~ as %XX).
    static std::string escape(const std::string& text);

  private:
    // What the worker thread sees of a request and of its answer: plain copies, so that no
    // reference count is touched off the main thread.
    struct Job {
        std::uint64_t id;
        std::string url;
        HttpRequest::Type type;
        std::string body;
        std::vector<std::string> headers;
        int connectTimeout;
        int readTimeout;
        std::size_t maxBody;
    };
    struct Result {
        std::uint64_t id;
        bool succeed;
        long code;
        std::vector<char> body;
        std::string error;
    };

    // What the worker shares with the main thread. The worker keeps it alive itself, so that
    // the program can end without waiting for a request in flight.
    struct Shared {
        std::mutex mutex;
        std::condition_variable wake;
        std::deque<Job> queue;
        std::deque<Result> done;
        bool stopping = false;
    };

    HttpClient() = default;
    void ensureWorker();
    static void workerLoop(std::shared_ptr<Shared> shared);
    static Result perform(const Job& job);
    void scheduleDispatch();

    std::shared_ptr<Shared> m_shared = std::make_shared<Shared>();
    std::map<std::uint64_t, RefPtr<HttpRequest>> m_waiting;  // main thread only
    std::uint64_t m_nextId = 1;
    bool m_workerStarted = false;
    int m_connectTimeout = 10;
    int m_readTimeout = 30;
    std::size_t m_maxResponseSize = kDefaultMaxResponseSize;
};

}  // namespace tw
