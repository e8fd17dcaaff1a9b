// The ready test and the kept-back triplet choice on 14-tile hands about to discard, through
// the shape tables beside the same answers through the enumeration.
#include <benchmark/benchmark.h>

#include "Classes/rules/EnumeratedAnswers.h"
#include "Classes/rules/HandShape.h"
#include "bench/rules/BenchHands.h"
#include "bench/rules/NaiveHand.h"

using namespace rules_bench;

namespace {

const std::vector<IndexArray>& pool(Deal deal) {
    static const auto s_random = HandPool(3).discardHands(Deal::Random);
    static const auto s_ready = HandPool(4).discardHands(Deal::Complete);
    return deal == Deal::Random ? s_random : s_ready;
}

void BM_Ting_FastPath(benchmark::State& state) {
    const auto& hands = pool(static_cast<Deal>(state.range(0)));
    LocalGameLogic logic;
    size_t n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(logic.analyseTingCard(hands[n++ % kPoolSize].data(), nullptr, 0));
    }
}

// The ready test itself, without the checks of the call around it.
void BM_ReadyHand_FastPath(benchmark::State& state) {
    const auto& hands = pool(static_cast<Deal>(state.range(0)));
    size_t n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(HandShape::isReadyHand(hands[n++ % kPoolSize].data(), 0));
    }
}

// The baseline: every discard with each of the 42 tiles through the textbook recursion.
void BM_Ting_Naive(benchmark::State& state) {
    const auto& hands = pool(static_cast<Deal>(state.range(0)));
    size_t n = 0;
    for (auto _ : state) benchmark::DoNotOptimize(naiveReady(hands[n++ % kPoolSize].data()));
}

void BM_Ting_Enumeration(benchmark::State& state) {
    const auto& hands = pool(static_cast<Deal>(state.range(0)));
    LocalGameLogic logic;
    EnumeratedAnswers slow(logic);
    size_t n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(slow.analyseTingCard(hands[n++ % kPoolSize].data(), nullptr, 0));
    }
}

void BM_Cou_FastPath(benchmark::State& state) {
    const auto& hands = pool(static_cast<Deal>(state.range(0)));
    LocalGameLogic logic;
    size_t n = 0;
    for (auto _ : state) {
        tagKouCardResult result = {};
        benchmark::DoNotOptimize(
            logic.analyseCouCard(hands[n++ % kPoolSize].data(), nullptr, 0, result));
    }
}

void BM_Cou_Enumeration(benchmark::State& state) {
    const auto& hands = pool(static_cast<Deal>(state.range(0)));
    LocalGameLogic logic;
    EnumeratedAnswers slow(logic);
    size_t n = 0;
    for (auto _ : state) {
        tagKouCardResult result = {};
        benchmark::DoNotOptimize(
            slow.analyseCouCard(hands[n++ % kPoolSize].data(), nullptr, 0, result));
    }
}

// Argument 0: random deals, 1: complete hands with one tile swapped (mostly ready).
BENCHMARK(BM_Ting_FastPath)->Arg(0)->Arg(1);
BENCHMARK(BM_ReadyHand_FastPath)->Arg(0)->Arg(1);
BENCHMARK(BM_Ting_Naive)->Arg(0)->Arg(1);
BENCHMARK(BM_Ting_Enumeration)->Arg(0)->Arg(1);
BENCHMARK(BM_Cou_FastPath)->Arg(0)->Arg(1);
BENCHMARK(BM_Cou_Enumeration)->Arg(0)->Arg(1);

}  // namespace
