#include "server/room/RoomRole.h"

#include "server/config/HostPort.h"
#include "server/core/ServerLog.h"
#include "server/room/RoomHandler.h"

namespace tw::server {

RoomRole::RoomRole(const RoomSettings& settings, const asio::ip::tcp::endpoint& endpoint,
                   const ConnectionLimits& limits, Database& database, asio::thread_pool& workers,
                   const Clock& clock)
    : m_settings(settings), m_database(database) {
    m_server = std::make_unique<RoleServer>(
        "room " + std::to_string(settings.id), endpoint, limits, clock,
        [this](const std::shared_ptr<Connection>& connection) {
            return std::make_unique<RoomHandler>(connection, *m_service);
        });
    // The registry lists the port actually bound (an ephemeral one in tests).
    RoomSettings bound = settings;
    if (const auto address = HostPort::parse(settings.listen)) {
        bound.listen = address->host + ":" + std::to_string(m_server->port());
    }
    m_service = std::make_unique<RoomService>(bound, database, m_server->context(), workers, clock);
    m_tickTimer = std::make_unique<asio::steady_timer>(m_server->context());
}

RoomRole::~RoomRole() { stop(std::chrono::milliseconds(0)); }

// The first registry entry is written before serving, so the room is listed at once, and
// the open hands of the journal are rebuilt before the first client can come in.
void RoomRole::start() {
    m_service->resumeHands();
    RoomRegistry(m_database).heartbeat(m_service->registryEntry());
    asio::post(m_server->context(), [this] { scheduleTick(); });
    m_server->start();
}

void RoomRole::scheduleTick() {
    m_tickTimer->expires_after(kTickInterval);
    m_tickTimer->async_wait([this](const asio::error_code& error) {
        if (error) return;
        m_service->tick();
        scheduleTick();
    });
}

// The room leaves the registry at once, so the login role stops listing it.
void RoomRole::stop(std::chrono::milliseconds grace) {
    if (!m_tickTimer) return;
    asio::post(m_server->context(), [this] { m_tickTimer->cancel(); });
    m_server->stop(grace);
    m_tickTimer.reset();
    try {
        RoomRegistry(m_database).remove(m_settings.id);
    } catch (const std::exception& error) {
        logLine(LogLevel::Warning, "room %u: could not leave the registry: %s", m_settings.id,
                error.what());
    }
}

}  // namespace tw::server
