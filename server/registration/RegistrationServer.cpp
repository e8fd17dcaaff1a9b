/*
 * Answers device registrations over HTTP from a listening thread of its own. The constructor sets
 * the limits and the route, start() binds the port and launches the thread, and stop(), which the
 * destructor also calls, ends the listening and joins it. A request passes through
 * DeviceQuery::parse to the registry together with the clock's wall time, and its outcome is both
 * logged and answered. m_listenEnded tells start() that the listening call has returned.
 */
#include "server/registration/RegistrationServer.h"

#include <httplib.h>

#include <stdexcept>

#include "server/core/ServerLog.h"
#include "server/registration/DeviceQuery.h"
#include "server/storage/StorageError.h"

namespace tw::server {

namespace {

constexpr std::size_t kWorkerThreads = 2;
constexpr time_t kReadTimeoutSeconds = 5;
constexpr std::size_t kMaxBody = 1024;

void reply(httplib::Response& response, int status, const char* body) {
    response.status = status;
    response.set_content(body, "text/plain");
}

}  // namespace

RegistrationServer::RegistrationServer(Database& database, const Clock& clock)
    : m_devices(database), m_clock(clock), m_http(std::make_unique<httplib::Server>()) {
    // httplib owns the returned pool and asks for it when listening begins, so this has to be set
    // before start().
    m_http->new_task_queue = [] { return new httplib::ThreadPool(kWorkerThreads); };
    m_http->set_read_timeout(kReadTimeoutSeconds, 0);
    m_http->set_write_timeout(kReadTimeoutSeconds, 0);
    m_http->set_payload_max_length(kMaxBody);
    // A kept-alive connection occupies a worker between its requests; with two workers, a few such
    // clients would hold up the others.
    m_http->set_keep_alive_max_count(4);
    setUpRoutes();
}

RegistrationServer::~RegistrationServer() { stop(); }

void RegistrationServer::setUpRoutes() {
    m_http->Get(kPath, [this](const httplib::Request& request, httplib::Response& response) {
        const auto facts = DeviceQuery::parse(request.params);
        if (!facts) {
            logLine(LogLevel::Info, "registration: refused a bad query from %s",
                    request.remote_addr.c_str());
            reply(response, 400, "1");
            return;
        }
        try {
            m_devices.record(*facts, m_clock.wallMillis());
        } catch (const StorageError& error) {
            logLine(LogLevel::Error, "registration: the database failed: %s", error.what());
            reply(response, 503, "1");
            return;
        }
        logLine(LogLevel::Info, "registration: device %s registered from %s",
                facts->installId.c_str(), request.remote_addr.c_str());
        reply(response, 200, "0");
    });
}

void RegistrationServer::start(const std::string& host, std::uint16_t port) {
    if (port == 0) {
        // httplib picks the port and returns its number, negative on failure, so port() reports
        // the real one and not 0.
        const int bound = m_http->bind_to_any_port(host.c_str());
        if (bound <= 0) throw std::runtime_error("cannot listen on " + host);
        m_port = static_cast<std::uint16_t>(bound);
    } else {
        if (!m_http->bind_to_port(host.c_str(), port)) {
            throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port));
        }
        m_port = port;
    }
    m_listenEnded = false;
    m_thread = std::thread([this] {
        m_http->listen_after_bind();
        // Without this flag the wait in start() would spin for ever if listening ended before
        // is_running() was seen true.
        m_listenEnded = true;
    });
    // stop() only reaches a server that is already listening: wait until it is.
    while (!m_http->is_running() && !m_listenEnded) std::this_thread::yield();
    logLine(LogLevel::Info, "registration: listening on port %u", m_port);
}

void RegistrationServer::stop() {
    // Covers a server that was never started and a second call, as a joined thread is no longer
    // joinable.
    if (!m_thread.joinable()) return;
    m_http->stop();
    m_thread.join();
    logLine(LogLevel::Info, "registration: stopped");
}

}  // namespace tw::server
