#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Scheduler.h"
#include "server/room/RoomTable.h"
#include "tests/server/room/WireBot.h"

// A room's tables on one scheduler, every chair a bot that hears only its chair's wire
// messages and answers with the client's seat commands, as the room's I/O thread runs them.
// Reported: the time the room spends on one game message from a chair (the table's work and
// the messages it sends to every chair), as median and 99th percentile, and whole hands a
// second over all tables.

namespace {

using Clock = std::chrono::steady_clock;

class BenchRoom : public RoomTableListener {
  public:
    explicit BenchRoom(int nTables) {
        RoomTableSettings settings;
        for (int t = 0; t < nTables; ++t) {
            tables.push_back(
                std::make_unique<RoomTable>(static_cast<WORD>(t), settings, scheduler, *this));
            for (WORD c = 0; c < GAME_PLAYER; ++c) {
                RoomTable* pTable = tables.back().get();
                bots.push_back(std::make_unique<WireBot>(
                    c, scheduler, [this, pTable, c](WORD wSub, const void* pData, WORD wSize) {
                        const auto start = Clock::now();
                        pTable->gameCommand(c, wSub, pData, wSize);
                        samples.push_back(
                            std::chrono::duration<double, std::micro>(Clock::now() - start)
                                .count());
                    }));
                pTable->sitDown(c, 1 + t * GAME_PLAYER + c);
            }
        }
        for (auto& pTable : tables) readyAll(*pTable);
    }
    ~BenchRoom() override {
        tables.clear();
        bots.clear();
    }

    void readyAll(RoomTable& table) {
        for (WORD c = 0; c < GAME_PLAYER; ++c) {
            table.setPiao(c, c % 3);
            table.setReady(c);
        }
    }

    void sendToChair(WORD wTableID, WORD wChairID, WORD wMainCmdID, WORD wSubCmdID,
                     const void* pData, WORD wDataSize) override {
        if (wMainCmdID == MDM_GF_GAME) {
            bots[wTableID * GAME_PLAYER + wChairID]->receive(wSubCmdID, pData, wDataSize);
        }
    }
    void chairStatusChanged(WORD, WORD) override {}
    void tableStatusChanged(WORD wTableID) override {
        if (!tables[wTableID]->isPlaying()) ended.push_back(wTableID);
    }
    void storeHand(const HandSettlement&) override {}
    void handSettled(const HandSettlement&) override { ++nHands; }

    // Runs until nHands more hands are settled, readying every table again after its hand.
    bool play(long nMore) {
        const long nTarget = nHands + nMore;
        while (nHands < nTarget) {
            if (!scheduler.runNextDue()) return false;
            for (WORD wTableID : ended) readyAll(*tables[wTableID]);
            ended.clear();
        }
        return true;
    }

    tw::Scheduler scheduler;
    std::vector<std::unique_ptr<RoomTable>> tables;
    std::vector<std::unique_ptr<WireBot>> bots;
    std::vector<WORD> ended;
    std::vector<double> samples;
    long nHands = 0;
};

double percentile(std::vector<double>& samples, double fraction) {
    if (samples.empty()) return 0;
    const auto at = samples.begin() + static_cast<long>(fraction * (samples.size() - 1));
    std::nth_element(samples.begin(), at, samples.end());
    return *at;
}

void BM_RoomHands(benchmark::State& state) {
    tw::seedRandom(7);
    BenchRoom room(static_cast<int>(state.range(0)));
    long nHands = 0;
    for (auto _ : state) {
        if (!room.play(1)) {
            state.SkipWithError("the room stopped playing");
            break;
        }
        ++nHands;
    }
    state.SetItemsProcessed(nHands);
    state.counters["hands_per_s"] = benchmark::Counter(nHands, benchmark::Counter::kIsRate);
    state.counters["message_p50_us"] = percentile(room.samples, 0.50);
    state.counters["message_p99_us"] = percentile(room.samples, 0.99);
    state.counters["messages"] = static_cast<double>(room.samples.size());
}

}  // namespace

BENCHMARK(BM_RoomHands)->Arg(1)->Arg(30)->Arg(300)->Unit(benchmark::kMicrosecond);
