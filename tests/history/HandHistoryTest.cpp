#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "Classes/history/HandHistory.h"
#include "Classes/rules/HandSeed.h"
#include "Classes/table/GameProtocol.h"
#include "tests/support/ScopedSettingsFile.h"

namespace {

// A record of a hand that ended with the given score for chair 0.
HandRecord sampleRecord(DWORD dwHandNumber, LONG lScore) {
    HandRecord record;
    record.place = "新手房";
    record.startedAt = 1766656800 + dwHandNumber;
    record.wTableID = 3;
    record.dwHandNumber = dwHandNumber;
    record.names[0] = "玩家一";
    CMD_S_GameStart start{};
    CMD_S_GameEnd end{};
    end.wProvideUser = INVALID_CHAIR;
    end.wLeftUser = INVALID_CHAIR;
    end.lGameScore[0] = lScore;
    end.lGameScore[1] = -lScore;
    const auto* pStart = reinterpret_cast<const BYTE*>(&start);
    const auto* pEnd = reinterpret_cast<const BYTE*>(&end);
    record.messages = {{SUB_S_GAME_START, {pStart, pStart + sizeof(start)}},
                       {SUB_S_GAME_END, {pEnd, pEnd + sizeof(end)}}};
    return record;
}

class HandHistoryTest : public ::testing::Test {
  protected:
    // A folder of the test's own (the settings file's), removed afterwards.
    std::string path() const {
        return (folder.path().parent_path() / "tilewright" / "history.sqlite3").string();
    }
    tw::testing::ScopedSettingsFile folder;
};

TEST_F(HandHistoryTest, HandsComeBackNewestFirstWithTheirResultAndRecord) {
    HandHistory history(path());
    ASSERT_TRUE(history.isOpen()) << history.error();
    const auto first = history.add(sampleRecord(1, 300));
    const auto second = history.add(sampleRecord(2, -100));
    ASSERT_TRUE(first && second);
    const auto entries = history.recent(10);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].id, *second);
    EXPECT_EQ(entries[0].lScore, -100);
    EXPECT_EQ(entries[0].result, "负");
    EXPECT_EQ(entries[0].verdict, "未公开");
    EXPECT_EQ(entries[1].result, "平");
    EXPECT_EQ(entries[1].place, "新手房");
    EXPECT_EQ(entries[1].startedAt, 1766656801);
    EXPECT_EQ(history.load(*first), sampleRecord(1, 300));
    EXPECT_FALSE(history.load(*second + 1));
}

TEST_F(HandHistoryTest, TheHistoryKeepsTheNewestHandsUpToItsLimitAcrossOpenings) {
    {
        HandHistory history(path(), 5);
        for (DWORD n = 1; n <= 8; ++n) ASSERT_TRUE(history.add(sampleRecord(n, 0)));
        EXPECT_EQ(history.count(), 5);
    }
    HandHistory reopened(path(), 3);
    ASSERT_TRUE(reopened.add(sampleRecord(9, 0)));
    const auto entries = reopened.recent(10);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(reopened.load(entries[0].id)->dwHandNumber, 9u);
    EXPECT_EQ(reopened.load(entries[2].id)->dwHandNumber, 7u);
}

TEST_F(HandHistoryTest, ARevealedSeedJoinsItsHandOnly) {
    HandHistory history(path());
    const auto id = history.add(sampleRecord(4, 0));
    const auto other = history.add(sampleRecord(5, 0));
    const HandSeed seed = *HandSeed::fromHex(std::string(64, '7'));
    EXPECT_FALSE(history.addSeed("新手房", 3, 6, seed));
    EXPECT_FALSE(history.addSeed("高手房", 3, 4, seed));
    ASSERT_TRUE(history.addSeed("新手房", 3, 4, seed));
    EXPECT_EQ(history.load(*id)->seed, seed);
    EXPECT_FALSE(history.load(*other)->seed);
    EXPECT_FALSE(history.addSeed("新手房", 3, 4, seed)) << "a hand's seed is set once";
    // Its tiles are not the seed's, which the list now says.
    EXPECT_EQ(history.recent(2)[1].verdict, "不符");
}

TEST_F(HandHistoryTest, AFileThatCannotBeOpenedLeavesTheHistoryClosed) {
    std::filesystem::create_directories(path());
    HandHistory history(path());
    EXPECT_FALSE(history.isOpen());
    EXPECT_FALSE(history.error().empty());
    EXPECT_FALSE(history.add(sampleRecord(1, 0)));
    EXPECT_TRUE(history.recent(5).empty());
}

// The seed revealed for hand n of the tests below, a different one for each hand number.
HandSeed seedOf(DWORD dwHandNumber) {
    return *HandSeed::fromHex(std::string(64, "0123456789abcdef"[dwHandNumber % 16]));
}

// Two instances of the game started together both create the brand-new file: each must open
// it and keep every hand and every seed it adds. Many rounds, each on a new file, each pair of
// writers let go at the same moment, so that their first steps on the file overlap.
TEST_F(HandHistoryTest, TwoInstancesCreatingTheFileAtOnceBothKeepEveryHand) {
    constexpr int kRounds = 40;
    constexpr int kWriters = 2;
    // Writer w adds hands 10 w + 10 to 10 w + 13, each followed by its seed.
    const std::vector<DWORD> expected = {10, 11, 12, 13, 20, 21, 22, 23};
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string file =
            (folder.path().parent_path() / ("round" + std::to_string(round)) / "history.sqlite3")
                .string();
        int gate[2];
        ASSERT_EQ(pipe(gate), 0);
        pid_t writers[kWriters];
        for (int w = 0; w < kWriters; ++w) {
            writers[w] = fork();
            ASSERT_GE(writers[w], 0);
            if (writers[w] != 0) continue;
            // Waits until the gate closes; the exit status says which step failed.
            close(gate[1]);
            char byte;
            if (read(gate[0], &byte, 1) != 0) _exit(5);
            HandHistory history(file);
            if (!history.isOpen()) _exit(2);
            for (DWORD n = 10 * static_cast<DWORD>(w + 1), last = n + 3; n <= last; ++n) {
                if (!history.add(sampleRecord(n, 0))) _exit(3);
                if (!history.addSeed("新手房", 3, n, seedOf(n))) _exit(4);
            }
            _exit(0);
        }
        close(gate[0]);
        close(gate[1]);
        for (const pid_t writer : writers) {
            int status = 0;
            ASSERT_EQ(waitpid(writer, &status, 0), writer);
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 0)
                << "2: not opened, 3: a hand not kept, 4: a seed not kept";
        }
        HandHistory history(file);
        ASSERT_TRUE(history.isOpen()) << history.error();
        std::vector<DWORD> kept;
        for (const auto& entry : history.recent(100)) {
            const auto record = history.load(entry.id);
            ASSERT_TRUE(record.has_value());
            EXPECT_EQ(record->seed, seedOf(record->dwHandNumber));
            kept.push_back(record->dwHandNumber);
        }
        std::sort(kept.begin(), kept.end());
        ASSERT_EQ(kept, expected);
    }
}

// A writer killed at some moment of its stream of hands leaves every kept hand whole and
// the history usable.
TEST_F(HandHistoryTest, AKilledWriterLeavesEveryKeptHandWhole) {
    constexpr int kLimit = 40;
    // Made before the fork, so the writer starts on an existing file (two instances creating
    // it together are the test above).
    ASSERT_TRUE(HandHistory(path(), kLimit).isOpen());
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        HandHistory history(path(), kLimit);
        for (DWORD n = 1;; ++n) {
            if (!history.add(sampleRecord(n, static_cast<LONG>(n)))) _exit(1);
        }
    }
    // Past the limit, so that the writer is trimming too when it dies.
    int status = 0;
    for (;;) {
        ASSERT_EQ(waitpid(child, &status, WNOHANG), 0) << "the writer stopped by itself";
        HandHistory watcher(path(), kLimit);
        if (watcher.isOpen() && !watcher.recent(1).empty() &&
            watcher.load(watcher.recent(1)[0].id)->dwHandNumber > 2 * kLimit) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself";

    HandHistory history(path(), kLimit);
    ASSERT_TRUE(history.isOpen()) << history.error();
    const auto entries = history.recent(2 * kLimit);
    EXPECT_EQ(static_cast<int>(entries.size()), kLimit);
    for (const auto& entry : entries) {
        const auto record = history.load(entry.id);
        ASSERT_TRUE(record.has_value()) << "hand " << entry.id;
        EXPECT_EQ(*record, sampleRecord(record->dwHandNumber, entry.lScore));
    }
    ASSERT_TRUE(history.add(sampleRecord(100000, 0)));
}

}  // namespace
