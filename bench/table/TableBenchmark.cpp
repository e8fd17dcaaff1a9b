#include <benchmark/benchmark.h>

#include "Classes/table/TableSimulation.h"
#include "engine/core/Random.h"

// Whole hands at one table of three computer players, as the simulator plays them: deal,
// every draw, decision, claim and the scoring.
static void BM_WholeHand(benchmark::State& state) {
    tw::seedRandom(1);
    TableSimulation simulation;
    for (auto _ : state) {
        TableSimulation::HandResult result;
        if (!simulation.playHand(result)) {
            state.SkipWithError("a hand stopped before its end");
            break;
        }
        benchmark::DoNotOptimize(result.pGameEnd.get());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WholeHand)->Unit(benchmark::kMicrosecond);
