#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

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

// A writer killed at some moment of its stream of hands leaves every kept hand whole and
// the history usable.
TEST_F(HandHistoryTest, AKilledWriterLeavesEveryKeptHandWhole) {
    constexpr int kLimit = 40;
    // Made before the fork: two connections creating a new file at once may refuse each other
    // without waiting, which would stop the writer before its first hand.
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
