#pragma once

#include <cstdint>

#include "Classes/table/HandRecorder.h"
#include "Classes/table/TableSimulation.h"
#include "engine/core/Random.h"

// A hand of three computer players as chair 0 heard it, kept as the offline game keeps it:
// the names, a time a minute per seed apart, and the seed.
inline HandRecord simulatedHand(std::uint64_t seed) {
    tw::seedRandom(seed);
    TableSimulation simulation;
    HandRecorder recorder(0, &simulation);
    simulation.server().setSeat(0, &recorder);
    TableSimulation::HandResult result;
    simulation.playHand(result);
    simulation.server().setSeat(0, &simulation);
    HandRecord record = recorder.record();
    record.place = HandRecord::kOfflinePlace;
    record.startedAt = 1766656800 + static_cast<std::int64_t>(seed) * 60;
    record.names[0] = "小卡卡";
    record.names[1] = "阿飞";
    record.names[2] = "小美";
    record.seed = result.seed;
    return record;
}
