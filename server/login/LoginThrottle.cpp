/*
 * Keeps two tables of failed logins, one by account name and one by client address, and blocks a
 * login when either says so. allows reads them before an attempt, and recordFailure or
 * recordSuccess updates them after it. One mutex guards both tables; the private helpers rely on
 * the caller holding it.
 */
#include "server/login/LoginThrottle.h"

#include <algorithm>

namespace tw::server {

namespace {
// Entries are pruned once a table holds this many, so a flood of names cannot grow it
// without bound.
constexpr std::size_t kPruneAbove = 100000;
}  // namespace

bool LoginThrottle::allows(const std::string& nameKey, const std::string& address,
                           Clock::Steady::time_point now) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Both tables are looked up before the results are joined, so a stale entry is dropped from
    // each.
    const bool accountBlocked = blocked(m_accounts, nameKey, now);
    const bool addressBlocked = blocked(m_addresses, address, now);
    return !accountBlocked && !addressBlocked;
}

void LoginThrottle::recordFailure(const std::string& nameKey, const std::string& address,
                                  Clock::Steady::time_point now) {
    std::lock_guard<std::mutex> lock(m_mutex);
    fail(m_accounts, nameKey, m_settings.freeFailuresPerAccount, now);
    fail(m_addresses, address, m_settings.freeFailuresPerAddress, now);
}

void LoginThrottle::recordSuccess(const std::string& nameKey) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_accounts.erase(nameKey);
}

bool LoginThrottle::blocked(Table& table, const std::string& key, Clock::Steady::time_point now) {
    const auto found = table.find(key);
    if (found == table.end()) return false;
    // Twice the longest delay is 10 minutes by default. A block lasts at most maxDelay from the
    // last failure, so dropping the entry here cannot cut one short.
    if (now - found->second.lastFailure > m_settings.maxDelay * 2) {
        table.erase(found);
        return false;
    }
    return now < found->second.blockedUntil;
}

void LoginThrottle::fail(Table& table, const std::string& key, unsigned freeFailures,
                         Clock::Steady::time_point now) {
    // Pruning comes before table[key], which may insert; afterwards it could erase the entry being
    // updated.
    if (table.size() > kPruneAbove) forgetStale(table, now);
    Entry& entry = table[key];
    if (entry.failures > 0 && now - entry.lastFailure > m_settings.maxDelay * 2) entry = Entry{};
    ++entry.failures;
    entry.lastFailure = now;
    if (entry.failures <= freeFailures) return;
    // Cannot go below zero, as failures exceeds freeFailures here. By default an account's 4th
    // failure blocks for 1 s, the 5th for 2 s and the 12th for 256 s; the 13th would reach 512 s
    // and is held to 300 s.
    const unsigned doublings = std::min(entry.failures - freeFailures - 1, 30u);
    auto delay = m_settings.firstDelay;
    for (unsigned i = 0; i < doublings && delay < m_settings.maxDelay; ++i) delay *= 2;
    entry.blockedUntil = now + std::min(delay, m_settings.maxDelay);
}

void LoginThrottle::forgetStale(Table& table, Clock::Steady::time_point now) {
    for (auto it = table.begin(); it != table.end();) {
        // Entries still within their free failures have a default blockedUntil and go as well, so
        // their count starts again.
        if (now >= it->second.blockedUntil) {
            it = table.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace tw::server
