// The win tests on 14-tile questions: the short test through the shape tables beside the same
// answer through the decomposition search, and the full test with its patterns.
#include <benchmark/benchmark.h>

#include "Classes/rules/EnumeratedAnswers.h"
#include "Classes/rules/HandShape.h"
#include "bench/rules/BenchHands.h"
#include "bench/rules/NaiveHand.h"

using namespace rules_bench;

namespace {

// Both pools are built on the first call, whichever deal is asked for, and live until the program
// ends. Each benchmark fetches its reference before its loop, so building the questions is not
// timed. Any deal other than Random gets the complete hands.
const std::vector<WinQuestion>& pool(Deal deal) {
    static const auto s_random = HandPool(1).winQuestions(Deal::Random);
    static const auto s_complete = HandPool(2).winQuestions(Deal::Complete);
    return deal == Deal::Random ? s_random : s_complete;
}

// Here the tile in question goes in beside the concealed tiles instead of being counted among
// them. One right object is passed to every call, so its construction is not timed.
void BM_ShortWin_FastPath(benchmark::State& state) {
    const auto& questions = pool(static_cast<Deal>(state.range(0)));
    LocalGameLogic logic;
    CChiHuRight right;
    size_t n = 0;
    for (auto _ : state) {
        // The index wraps at kPoolSize, so a run of any length cycles through the same questions
        // in the same order. The access is unchecked, so the pool must hold at least kPoolSize
        // entries.
        const WinQuestion& q = questions[n++ % kPoolSize];
        benchmark::DoNotOptimize(
            logic.analyseChiHuCard(q.cbCardIndex.data(), nullptr, 0, q.cbTile, right));
    }
}

// The same hands with the tile already counted in, the tile count known: the 14-tile test.
void BM_ShortWin_FullHand(benchmark::State& state) {
    const auto& questions = pool(static_cast<Deal>(state.range(0)));
    std::vector<IndexArray> hands(kPoolSize);
    LocalGameLogic logic;
    for (size_t i = 0; i < kPoolSize; ++i) {
        hands[i] = questions[i].cbCardIndex;
        // The tile is added to a copy, because the pool is shared by the other benchmarks and must
        // keep its hands without it. Doing this before the timed loop leaves only the test itself
        // to measure.
        ++hands[i][logic.switchToCardIndex(questions[i].cbTile)];
    }
    size_t n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(HandShape::isWinningHand(hands[n++ % kPoolSize].data(), 14, 0));
    }
}

// The baseline: the textbook recursion on the same 14-tile hands.
void BM_ShortWin_Naive(benchmark::State& state) {
    const auto& questions = pool(static_cast<Deal>(state.range(0)));
    std::vector<IndexArray> hands(kPoolSize);
    LocalGameLogic logic;
    for (size_t i = 0; i < kPoolSize; ++i) {
        hands[i] = questions[i].cbCardIndex;
        ++hands[i][logic.switchToCardIndex(questions[i].cbTile)];
    }
    size_t n = 0;
    for (auto _ : state) benchmark::DoNotOptimize(naiveWins(hands[n++ % kPoolSize].data()));
}

// Which tiles complete the 13 concealed tiles: the query, the 42 short tests it replaces, and
// 42 textbook recursions.
void BM_WinningTiles_FastPath(benchmark::State& state) {
    const auto& questions = pool(static_cast<Deal>(state.range(0)));
    LocalGameLogic logic;
    size_t n = 0;
    for (auto _ : state) {
        const WinQuestion& q = questions[n++ % kPoolSize];
        benchmark::DoNotOptimize(logic.analyseWinningTiles(q.cbCardIndex.data(), nullptr, 0));
    }
}

// The answer is gathered as a mask with bit j standing for tile index j: if only indices 0 and 3
// complete the hand, uTiles ends as 1 + 8 = 9.
void BM_WinningTiles_ShortTests(benchmark::State& state) {
    const auto& questions = pool(static_cast<Deal>(state.range(0)));
    LocalGameLogic logic;
    CChiHuRight right;
    size_t n = 0;
    for (auto _ : state) {
        const WinQuestion& q = questions[n++ % kPoolSize];
        std::uint64_t uTiles = 0;
        for (BYTE j = 0; j < MAX_INDEX; ++j) {
            // The comparison is widened to 64 bits before the shift, since j runs up to 41 and
            // would pass the end of a 32-bit int.
            uTiles |= std::uint64_t{logic.analyseChiHuCard(q.cbCardIndex.data(), nullptr, 0,
                                                           logic.switchToCardData(j),
                                                           right) == WIK_CHI_HU}
                      << j;
        }
        // Handing over the finished mask keeps the compiler from dropping the tests whose results
        // go into it.
        benchmark::DoNotOptimize(uTiles);
    }
}

void BM_WinningTiles_Naive(benchmark::State& state) {
    const auto& questions = pool(static_cast<Deal>(state.range(0)));
    size_t n = 0;
    for (auto _ : state) {
        // A copy is needed here because the loop below changes the counts. It is made inside the
        // timed loop and so is part of the figure.
        IndexArray hand = questions[n++ % kPoolSize].cbCardIndex;
        std::uint64_t uTiles = 0;
        for (BYTE j = 0; j < MAX_INDEX; ++j) {
            ++hand[j];
            uTiles |= std::uint64_t{naiveWins(hand.data())} << j;
            // Taking the tile out again restores the hand, so each candidate is tried on the same
            // concealed tiles.
            --hand[j];
        }
        benchmark::DoNotOptimize(uTiles);
    }
}

void BM_ShortWin_Enumeration(benchmark::State& state) {
    const auto& questions = pool(static_cast<Deal>(state.range(0)));
    LocalGameLogic logic;
    EnumeratedAnswers slow(logic);
    size_t n = 0;
    for (auto _ : state) {
        const WinQuestion& q = questions[n++ % kPoolSize];
        benchmark::DoNotOptimize(slow.analyseChiHuCard(q.cbCardIndex.data(), nullptr, 0, q.cbTile));
    }
}

void BM_FullWin(benchmark::State& state) {
    const auto& questions = pool(static_cast<Deal>(state.range(0)));
    LocalGameLogic logic;
    size_t n = 0;
    for (auto _ : state) {
        const WinQuestion& q = questions[n++ % kPoolSize];
        // Both results are made anew for each question, so nothing carries over from the hand
        // before. Their construction is therefore part of the measured time, unlike in the short
        // test.
        CChiHuRight main, sub;
        benchmark::DoNotOptimize(logic.analyseChiHuCard(q.cbCardIndex.data(), nullptr, 0, q.cbTile,
                                                        main, sub, 0, nullptr, 0));
    }
}

// Argument 0: random deals, 1: complete hands.
BENCHMARK(BM_ShortWin_FastPath)->Arg(0)->Arg(1);
// The argument arrives as state.range(0) and is cast straight to Deal, so these numbers must stay
// in step with that enum's values.
BENCHMARK(BM_ShortWin_FullHand)->Arg(0)->Arg(1);
BENCHMARK(BM_ShortWin_Naive)->Arg(0)->Arg(1);
BENCHMARK(BM_ShortWin_Enumeration)->Arg(0)->Arg(1);
BENCHMARK(BM_WinningTiles_FastPath)->Arg(0)->Arg(1);
BENCHMARK(BM_WinningTiles_ShortTests)->Arg(0)->Arg(1);
BENCHMARK(BM_WinningTiles_Naive)->Arg(0)->Arg(1);
BENCHMARK(BM_FullWin)->Arg(0)->Arg(1);

}  // namespace
