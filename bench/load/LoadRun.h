#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "bench/load/MalformedFlood.h"

// One run of the load: a fresh server on the load's database, tilewright-bot with all the
// bots in one process, and (when asked) a flood of malformed packets from other connections
// once every chair is taken. The tables play for a set time after that, and at least until
// the flood is over; then the bots and the server are stopped. What /proc says of the
// server is sampled twice a second.
struct LoadRunSettings {
    std::filesystem::path binaries;  // where tilewright-server and tilewright-bot are
    std::filesystem::path folder;
    std::string databaseUrl;
    std::string name;
    unsigned bots = 0;
    unsigned tables = 0;
    unsigned logins = 0;
    double playSeconds = 0;
    std::uint64_t malformed = 0;  // packets; 0: no flood
    unsigned malformedInFlight = 0;
};

struct LoadRunFigures {
    bool started = false;
    std::string failure;  // why the run could not be measured, if so
    std::size_t seated = 0;
    double secondsToSeat = 0;
    std::size_t baselineKiB = 0, seatedKiB = 0, peakKiB = 0;
    std::size_t baselineFiles = 0, seatedFiles = 0;
    double playedSeconds = 0;
    double cpuSeconds = 0;                // of the server while the tables played
    double hands = 0;                     // hands finished while the tables played
    std::optional<std::string> handling;  // the room's packet handling figures
    std::optional<MalformedFlood::Figures> flood;
    double floodSeconds = 0;
    std::size_t botsGaveUp = 0;
};

LoadRunFigures runLoad(const LoadRunSettings& settings);
