/*
 * Keeps a role's connections in two maps that change together: the owning pointers, and a count
 * per client address that add() raises and remove() lowers. refusal() only reads them, and add()
 * checks no limit itself, so a caller asks refusal() first. The sweep and the closing calls walk a
 * copy of the pointers, since a connection that closes on the way may leave the map and invalidate
 * an iterator into it.
 */
#include "server/core/ConnectionManager.h"

#include <vector>

#include "server/core/Connection.h"

namespace tw::server {

const char* ConnectionManager::refusal(const std::string& address) const {
    // The candidate is not counted yet, hence >=: with a limit of 64, the 64th connection is
    // admitted at 63 open and the next one refused.
    if (m_connections.size() >= m_limits.maxConnections) return "too many connections";
    const auto found = m_perAddress.find(address);
    if (found != m_perAddress.end() && found->second >= m_limits.maxConnectionsPerAddress)
        return "too many connections from this address";
    return nullptr;
}

void ConnectionManager::add(const std::shared_ptr<Connection>& connection) {
    m_connections.emplace(connection.get(), connection);
    ++m_perAddress[connection->address()];
    m_count = m_connections.size();
}

void ConnectionManager::remove(Connection* connection) {
    const auto found = m_connections.find(connection);
    // A repeated removal ends here, so a connection lowers its address count only once.
    if (found == m_connections.end()) return;
    // Keep the connection alive until this call returns: it may be the caller.
    const std::shared_ptr<Connection> keep = found->second;
    m_connections.erase(found);
    const auto address = m_perAddress.find(connection->address());
    // Dropping an address at zero keeps the map from growing with past clients.
    if (address != m_perAddress.end() && --address->second == 0) m_perAddress.erase(address);
    m_count = m_connections.size();
}

std::vector<ConnectionTraffic> ConnectionManager::traffic() const {
    std::vector<ConnectionTraffic> all;
    all.reserve(m_connections.size());
    for (const auto& [key, connection] : m_connections) all.push_back(connection->traffic());
    return all;
}

void ConnectionManager::sweep(Clock::Steady::time_point now) {
    std::vector<std::shared_ptr<Connection>> all;
    all.reserve(m_connections.size());
    for (const auto& [key, connection] : m_connections) all.push_back(connection);
    for (const auto& connection : all) connection->checkSilence(now);
}

void ConnectionManager::closeAllAfterWrites() {
    std::vector<std::shared_ptr<Connection>> all;
    for (const auto& [key, connection] : m_connections) all.push_back(connection);
    for (const auto& connection : all) connection->closeAfterWrites();
}

void ConnectionManager::closeAll(const char* reason) {
    std::vector<std::shared_ptr<Connection>> all;
    for (const auto& [key, connection] : m_connections) all.push_back(connection);
    for (const auto& connection : all) connection->close(reason);
}

}  // namespace tw::server
