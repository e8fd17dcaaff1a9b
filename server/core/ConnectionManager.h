#pragma once

#include <atomic>
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "server/core/Clock.h"
#include "server/core/ConnectionLimits.h"
#include "server/core/ConnectionTraffic.h"
#include "server/core/HandlingTimes.h"

namespace tw::server {

class Connection;

// The open connections of one role: it admits new ones within the limits (in all and per
// address), keeps them alive while open, sweeps them for silence and closes them all when
// the role stops. It also keeps the role's handling times. Used on the role's I/O thread
// only, except count().
class ConnectionManager {
  public:
    explicit ConnectionManager(const ConnectionLimits& limits) : m_limits(limits) {}

    // Why a new connection from `address` may not open, or none when it may.
    const char* refusal(const std::string& address) const;
    void add(const std::shared_ptr<Connection>& connection);
    void remove(Connection* connection);

    void sweep(Clock::Steady::time_point now);
    void closeAllAfterWrites();
    void closeAll(const char* reason);

    std::size_t count() const { return m_count; }
    // A connection has `bytes` queued; the most any connection ever had is kept (any thread
    // may read it).
    void noteQueued(std::size_t bytes) {
        if (bytes > m_peakQueued.load(std::memory_order_relaxed)) {
            m_peakQueued.store(bytes, std::memory_order_relaxed);
        }
    }
    std::size_t peakQueuedBytes() const { return m_peakQueued.load(std::memory_order_relaxed); }
    bool empty() const { return m_connections.empty(); }
    std::vector<ConnectionTraffic> traffic() const;
    // How long the handlers took over the packets they accepted.
    HandlingTimes& handlingTimes() { return m_handlingTimes; }

  private:
    const ConnectionLimits& m_limits;
    std::map<Connection*, std::shared_ptr<Connection>> m_connections;
    std::map<std::string, std::size_t> m_perAddress;
    std::atomic<std::size_t> m_count{0};
    std::atomic<std::size_t> m_peakQueued{0};
    HandlingTimes m_handlingTimes;
};

}  // namespace tw::server
