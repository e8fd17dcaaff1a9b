/*
 * Runs HTTP requests on a background thread and delivers their responses from a scheduler timer.
 * send() keeps the request in m_waiting under an id and queues a Job with its fields; workerLoop()
 * takes one job at a time, perform() runs it through libcurl, and the Result joins the done list.
 * dispatchResponses() matches results to requests by id and runs the callbacks. The queue, the
 * done list and the stopping flag are shared under one mutex; m_waiting has no lock, so send() and
 * dispatching belong on one thread.
 */
#include "engine/http/HttpClient.h"

#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/http/CurlLibrary.h"

namespace tw {

namespace {

const char* const kDispatchKey = "http-responses";

// Where the worker collects a response body, up to its limit.
struct BodySink {
    std::vector<char>* body;
    std::size_t limit;
    bool overflowed = false;
};

// Taking less than offered makes libcurl stop the transfer with a write error.
std::size_t appendBody(char* data, std::size_t size, std::size_t count, void* out) {
    auto* sink = static_cast<BodySink*>(out);
    const std::size_t bytes = size * count;
    // The body never outgrows the limit, so the subtraction cannot wrap. With a limit of 1000 and
    // 900 bytes held, a block of 100 fits and one of 101 is refused whole.
    if (bytes > sink->limit - sink->body->size()) {
        sink->overflowed = true;
        return 0;
    }
    sink->body->insert(sink->body->end(), data, data + bytes);
    return bytes;
}

}  // namespace

HttpClient* HttpClient::getInstance() {
    static HttpClient client;
    return &client;
}

HttpClient::~HttpClient() {
    {
        // Queued jobs are dropped, and a running transfer is not waited for: the detached worker
        // has its own shared_ptr, which keeps the mutex and lists alive until it sees the flag.
        std::lock_guard<std::mutex> lock(m_shared->mutex);
        m_shared->stopping = true;
        m_shared->queue.clear();
    }
    m_shared->wake.notify_all();
}

void HttpClient::send(HttpRequest* request) {
    if (!request) return;
    ensureWorker();
    std::uint64_t id = m_nextId++;
    // This reference keeps the request alive until its response is dispatched, so the caller may
    // release its own after send().
    m_waiting.emplace(id, RefPtr<HttpRequest>(request));
    {
        std::lock_guard<std::mutex> lock(m_shared->mutex);
        m_shared->queue.push_back(Job{id, request->getUrl(), request->getRequestType(),
                                      request->getRequestData(), request->getHeaders(),
                                      m_connectTimeout, m_readTimeout, m_maxResponseSize});
    }
    m_shared->wake.notify_one();
    scheduleDispatch();
}

void HttpClient::ensureWorker() {
    if (m_workerStarted) return;
    m_workerStarted = true;
    // libcurl is loaded and started here, at the first request, on the main thread: started
    // on the worker, the TLS library would keep per-thread state that lives to the end.
    std::string unavailable;
    // A failed load is only logged: the worker still starts, and perform() turns each job into an
    // error result, so callbacks still run.
    if (!CurlLibrary::shared(unavailable)) log("HTTP is unavailable: %s", unavailable.c_str());
    std::thread(workerLoop, m_shared).detach();
}

void HttpClient::scheduleDispatch() {
    Scheduler& scheduler = Scheduler::shared();
    if (scheduler.isScheduled(this, kDispatchKey)) return;
    // An interval of 0 polls once per update. The test for emptiness follows the dispatch, so a
    // callback that sends another request keeps the timer going.
    scheduler.schedule(this, kDispatchKey, 0, [this](float) {
        dispatchResponses();
        if (m_waiting.empty()) Scheduler::shared().unschedule(this, kDispatchKey);
    });
}

void HttpClient::workerLoop(std::shared_ptr<Shared> shared) {
    while (true) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(shared->mutex);
            // The condition is tested before sleeping, so a job queued while the worker was busy,
            // when its wake-up reached nobody, is still found.
            shared->wake.wait(lock, [&] { return shared->stopping || !shared->queue.empty(); });
            if (shared->stopping) return;
            job = std::move(shared->queue.front());
            shared->queue.pop_front();
        }
        // The lock is already released here, so send() and dispatchResponses() do not wait for the
        // transfer.
        Result result = perform(job);
        std::lock_guard<std::mutex> lock(shared->mutex);
        shared->done.push_back(std::move(result));
    }
}

HttpClient::Result HttpClient::perform(const Job& job) {
    Result result{job.id, false, 0, {}, {}};
    std::string unavailable;
    const CurlLibrary* lib = CurlLibrary::shared(unavailable);
    if (!lib) {
        result.error = "HTTP is unavailable: " + unavailable;
        return result;
    }
    CURL* curl = lib->easyInit();
    if (!curl) {
        result.error = "cannot start a request";
        return result;
    }
    char error[CURL_ERROR_SIZE] = {0};
    curl_slist* headers = nullptr;
    for (const std::string& header : job.headers)
        headers = lib->slistAppend(headers, header.c_str());
    lib->easySetopt(curl, CURLOPT_URL, job.url.c_str());
    lib->easySetopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    lib->easySetopt(curl, CURLOPT_NOSIGNAL, 1L);
    lib->easySetopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(job.connectTimeout));
    // This limits the whole transfer in seconds, connecting included.
    lib->easySetopt(curl, CURLOPT_TIMEOUT, static_cast<long>(job.readTimeout));
    lib->easySetopt(curl, CURLOPT_ERRORBUFFER, error);
    BodySink sink{&result.body, job.maxBody};
    lib->easySetopt(curl, CURLOPT_WRITEFUNCTION, appendBody);
    lib->easySetopt(curl, CURLOPT_WRITEDATA, &sink);
    // Stops early when the server announces too large a body; appendBody() catches those whose
    // length is not announced.
    lib->easySetopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(job.maxBody));
    if (headers) lib->easySetopt(curl, CURLOPT_HTTPHEADER, headers);
    if (job.type == HttpRequest::Type::Post) {
        lib->easySetopt(curl, CURLOPT_POST, 1L);
        // libcurl keeps only this pointer, so the job must outlive the transfer; the explicit size
        // lets the body contain zero bytes.
        lib->easySetopt(curl, CURLOPT_POSTFIELDS, job.body.c_str());
        lib->easySetopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(job.body.size()));
    }
    CURLcode code = lib->easyPerform(curl);
    lib->easyGetinfo(curl, CURLINFO_RESPONSE_CODE, &result.code);
    // Tested before the general failure, because an overflow also surfaces as a write error and
    // would get a less useful message.
    if (sink.overflowed || code == CURLE_FILESIZE_EXCEEDED) {
        result.body.clear();
        result.error = "response larger than " + std::to_string(job.maxBody) + " bytes";
    } else if (code != CURLE_OK) {
        result.error = error[0] ? error : lib->easyStrerror(code);
    } else if (result.code >= 400) {
        // The body is kept, so a callback can still read the page sent with a 404.
        result.error = "HTTP status " + std::to_string(result.code);
    } else {
        result.succeed = true;
    }
    lib->slistFreeAll(headers);
    lib->easyCleanup(curl);
    return result;
}

std::size_t HttpClient::dispatchResponses() {
    std::deque<Result> done;
    {
        std::lock_guard<std::mutex> lock(m_shared->mutex);
        // Taking the whole list at once lets callbacks run without the lock, so they may call
        // send().
        done.swap(m_shared->done);
    }
    for (Result& result : done) {
        auto it = m_waiting.find(result.id);
        if (it == m_waiting.end()) continue;
        RefPtr<HttpRequest> request = std::move(it->second);
        // Erased before the callback runs, so pendingCount() no longer includes it; the local
        // reference keeps the request alive meanwhile.
        m_waiting.erase(it);
        auto response = RefPtr<HttpResponse>::adopt(new HttpResponse(request.get()));
        response->setSucceed(result.succeed);
        response->setResponseCode(result.code);
        response->setResponseData(std::move(result.body));
        response->setErrorBuffer(std::move(result.error));
        if (const HttpRequest::Callback& callback = request->getResponseCallback()) {
            callback(this, response.get());
        }
    }
    return done.size();
}

std::size_t HttpClient::pendingCount() const { return m_waiting.size(); }

std::string HttpClient::escape(const std::string& text) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string escaped;
    // Unsigned, so that bytes from 0x80 up give valid table indexes: 0xC3 becomes %C3, and a
    // space, 0x20, becomes %20.
    for (unsigned char c : text) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (plain || c == '-' || c == '.' || c == '_' || c == '~') {
            escaped += static_cast<char>(c);
        } else {
            escaped += '%';
            escaped += kHex[c >> 4];
            escaped += kHex[c & 15];
        }
    }
    return escaped;
}

}  // namespace tw
