/*
 * Ties the login service to a RoleServer by giving each new connection its own LoginHandler.
 */
#include "server/login/LoginRole.h"

#include "server/login/LoginHandler.h"

namespace tw::server {

LoginRole::LoginRole(const asio::ip::tcp::endpoint& endpoint, const ConnectionLimits& limits,
                     const LoginSettings& settings, Database& database, asio::thread_pool& workers,
                     const Clock& clock)
    : m_service(database, settings, clock) {
    // The handlers refer to m_service and m_inProgress, so m_server is declared after both and is
    // destroyed before them.
    m_server = std::make_unique<RoleServer>(
        "login", endpoint, limits, clock,
        [this, &workers](const std::shared_ptr<Connection>& connection) {
            return std::make_unique<LoginHandler>(connection, m_service, workers, m_inProgress);
        });
}

}  // namespace tw::server
