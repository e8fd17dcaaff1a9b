#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <string>

#include "server/core/Clock.h"

namespace tw::server {

// Limits failed logins, per account name and per client address: after a number of free
// failures each further one blocks the next attempt for a delay that doubles, up to a
// maximum. A success clears the account's count; a long quiet spell forgets a count. It
// does not know whether a name exists, so its answer gives nothing away. Thread-safe.
class LoginThrottle {
  public:
    struct Settings {
        unsigned freeFailuresPerAccount = 3;
        unsigned freeFailuresPerAddress = 10;
        std::chrono::milliseconds firstDelay{1000};
        std::chrono::milliseconds maxDelay{300000};
    };

    explicit LoginThrottle(const Settings& settings) : m_settings(settings) {}

    bool allows(const std::string& nameKey, const std::string& address,
                Clock::Steady::time_point now);
    void recordFailure(const std::string& nameKey, const std::string& address,
                       Clock::Steady::time_point now);
    void recordSuccess(const std::string& nameKey);

  private:
    struct Entry {
        unsigned failures = 0;
        Clock::Steady::time_point lastFailure;
        Clock::Steady::time_point blockedUntil;
    };
    using Table = std::map<std::string, Entry>;

    bool blocked(Table& table, const std::string& key, Clock::Steady::time_point now);
    void fail(Table& table, const std::string& key, unsigned freeFailures,
              Clock::Steady::time_point now);
    void forgetStale(Table& table, Clock::Steady::time_point now);

    Settings m_settings;
    std::mutex m_mutex;
    Table m_accounts;
    Table m_addresses;
};

}  // namespace tw::server
