#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "server/storage/Database.h"

namespace tw::server {

// What a game install reports about itself when it registers.
struct DeviceFacts {
    std::string installId;
    std::string platform;
    std::string platformVersion;
    int game = 0;
    std::string gameVersion;
};

// A registered install: its facts as last reported, when it was first and last heard from
// (milliseconds since the Unix epoch) and how often it asked.
struct DeviceRecord {
    DeviceFacts facts;
    std::int64_t firstSeenAt = 0;
    std::int64_t lastSeenAt = 0;
    std::int64_t requestCount = 0;
};

// The installs that registered: one row per install identifier, kept once however often it
// asks; a repeat refreshes the facts and the last-seen time.
class DeviceRegistry {
  public:
    explicit DeviceRegistry(Database& database) : m_database(database) {}

    void record(const DeviceFacts& facts, std::int64_t at);
    std::optional<DeviceRecord> find(const std::string& installId);
    std::int64_t count();

  private:
    Database& m_database;
};

}  // namespace tw::server
