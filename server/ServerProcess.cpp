/*
 * Builds the server's parts from the config in order of dependence: database, worker pool, login,
 * registration, then a lease and a role for each configured room. Login and the rooms are started
 * once all of them have been constructed. stop() halts the roles, waits for the pool, and then
 * destroys the parts, with the database last; the destructor calls it too.
 */
#include "server/ServerProcess.h"

#include <algorithm>

#include "server/config/HostPort.h"
#include "server/core/ServerLog.h"

namespace tw::server {

namespace {

asio::ip::tcp::endpoint endpointOf(const std::string& listen) {
    const auto address = HostPort::parse(listen);
    if (!address) throw std::runtime_error("not a HOST:PORT address: " + listen);
    asio::error_code error;
    const auto ip = asio::ip::make_address(address->host, error);
    if (error) throw std::runtime_error("not an IP address: " + address->host);
    return {ip, address->port};
}

}  // namespace

ServerProcess::ServerProcess(ServerConfig config, const Clock& clock)
    : m_config(std::move(config)), m_clock(clock) {}

ServerProcess::~ServerProcess() { stop(); }

void ServerProcess::start() {
    if (const auto level = ServerLog::parseLevel(m_config.logLevel)) ServerLog::setLevel(*level);
    logLine(LogLevel::Info, "server: opening the database %s",
            Database::redactedUrl(m_config.databaseUrl()).c_str());
    m_database = Database::open(m_config.databaseUrl(), m_config.databaseSync);
    m_workers = std::make_unique<asio::thread_pool>(m_config.workers);
    if (!m_config.loginListen.empty()) {
        m_login = std::make_unique<LoginRole>(endpointOf(m_config.loginListen), m_config.limits,
                                              m_config.login, *m_database, *m_workers, m_clock);
    }
    if (!m_config.registrationListen.empty()) {
        const auto address = HostPort::parse(m_config.registrationListen);
        if (!address) throw std::runtime_error("not a HOST:PORT address");
        m_registration = std::make_unique<RegistrationServer>(*m_database, m_clock);
        m_registration->start(address->host, address->port);
    }
    if (auto error = m_config.checkRooms()) throw std::runtime_error(*error);
    for (const RoomSettings& room : m_config.rooms()) {
        // The lease comes before the role: if it cannot be had and acquire throws, no role is
        // built for that room.
        m_roomLeases.push_back(
            RoomLease::acquire(m_config.databaseUrl(), room.id, room.takeoverWait));
        m_rooms.push_back(std::make_unique<RoomRole>(room, endpointOf(room.listen), m_config.limits,
                                                     *m_database, *m_workers, m_clock));
    }
    // Reached when every room above has its lease and role; an exception earlier leaves login and
    // rooms unstarted.
    if (m_login) m_login->start();
    for (auto& room : m_rooms) room->start();
}

bool ServerProcess::holdsRoom() const {
    // One lost lease makes this false for the whole process; with no leases all_of is true.
    return std::all_of(m_roomLeases.begin(), m_roomLeases.end(),
                       [](const auto& lease) { return lease->held(); });
}

void ServerProcess::stop() {
    for (auto& room : m_rooms) room->stop(kStopGrace);
    if (m_login) m_login->stop(kStopGrace);
    if (m_registration) m_registration->stop();
    // Waits for the tasks still in the pool. The roles were built with the pool and the database,
    // so both stay until the roles are stopped and destroyed.
    if (m_workers) m_workers->join();
    // Rooms go before their leases, so a claim is not given up while its room still exists.
    m_rooms.clear();
    m_roomLeases.clear();
    m_login.reset();
    m_registration.reset();
    m_workers.reset();
    // After a first stop() the pointer is null, so the destructor's call logs nothing more.
    if (m_database) logLine(LogLevel::Info, "server: database closed");
    m_database.reset();
}

}  // namespace tw::server
