#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "engine/core/RefPtr.h"
#include "engine/http/HttpRequest.h"
#include "engine/http/HttpResponse.h"

namespace tw {

// Sends HTTP requests with libcurl on one worker thread, in the order sent, and hands each
// response to its request's callback on the main thread, from the frame loop (or from
// dispatchResponses(), which a test may call). Requests are retained until answered.
class HttpClient {
public:
    static HttpClient* getInstance();
    ~HttpClient();

    void send(HttpRequest* request);
    void setTimeoutForConnect(int seconds) { m_connectTimeout = seconds; }
    void setTimeoutForRead(int seconds) { m_readTimeout = seconds; }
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
    };
    struct Result {
        std::uint64_t id;
        bool succeed;
        long code;
        std::vector<char> body;
        std::string error;
    };

    HttpClient() = default;
    void ensureWorker();
    void workerLoop();
    static Result perform(const Job& job);
    void scheduleDispatch();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_queue;
    std::deque<Result> m_done;
    std::map<std::uint64_t, RefPtr<HttpRequest>> m_waiting;  // main thread only
    std::uint64_t m_nextId = 1;
    std::thread m_worker;
    bool m_stopping = false;
    int m_connectTimeout = 10;
    int m_readTimeout = 30;
};

}  // namespace tw
