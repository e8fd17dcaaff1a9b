// The decomposition search on its heaviest hands: one suit counted 3, 3, 3, 3, 2 (twelve
// candidates, 495 combinations), three triplets that are also three sequences, and a plain hand.
#include <benchmark/benchmark.h>

#include "Classes/rules/LocalGameLogic.h"

namespace {

struct NamedHand {
    const char* name;
    std::vector<BYTE> tiles;
};

// The benchmarks pick a hand by its position here. The last tile of each hand is also the one the
// win test adds, so the order within a hand matters.
const NamedHand kHands[] = {
    {"one suit 3-3-3-3-2",
     {0x11, 0x11, 0x11, 0x12, 0x12, 0x12, 0x13, 0x13, 0x13, 0x14, 0x14, 0x14, 0x15, 0x15}},
    {"pungs or sequences",
     {0x11, 0x11, 0x11, 0x12, 0x12, 0x12, 0x13, 0x13, 0x13, 0x35, 0x35, 0x35, 0x36, 0x36}},
    {"one straight",
     {0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x21, 0x21, 0x21, 0x35, 0x35}},
};

void BM_AnalyseCard(benchmark::State& state) {
    const NamedHand& hand = kHands[state.range(0)];
    LocalGameLogic logic;
    BYTE cbCardIndex[MAX_INDEX];
    // Turns the tile list into counts per kind once, outside the timed loop.
    logic.switchToCardIndex(hand.tiles.data(), hand.tiles.size(), cbCardIndex);
    size_t nItems = 0;
    for (auto _ : state) {
        // A new array for each pass keeps results from piling up; creating and freeing it is part
        // of the measured time.
        AnalyseItemArray items;
        logic.analyseCard(cbCardIndex, nullptr, 0, items);
        nItems = items.size();
        benchmark::DoNotOptimize(items.data());
    }
    state.SetLabel(std::string(hand.name) + ", " + std::to_string(nItems) + " items");
}

void BM_HasDecomposition_FastPath(benchmark::State& state) {
    const NamedHand& hand = kHands[state.range(0)];
    LocalGameLogic logic;
    BYTE cbCardIndex[MAX_INDEX];
    // Leaves out the last tile, which is passed separately as the winning one: the first hand
    // becomes 13 tiles waiting for a second 0x15.
    logic.switchToCardIndex(hand.tiles.data(), hand.tiles.size() - 1, cbCardIndex);
    CChiHuRight right;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            logic.analyseChiHuCard(cbCardIndex, nullptr, 0, hand.tiles.back(), right));
    }
    state.SetLabel(hand.name);
}

// Both bounds are included, so 0 to 2 covers the three hands; a hand added to kHands needs a
// higher bound here.
BENCHMARK(BM_AnalyseCard)->DenseRange(0, 2);
BENCHMARK(BM_HasDecomposition_FastPath)->DenseRange(0, 2);

}  // namespace
