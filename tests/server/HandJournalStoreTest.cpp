/*
 * Runs the journal's calls against a real database that SetUp fills with one account per chair and
 * one dealt hand. The id that begin returns ties the steps together: append files commands under
 * it, a settlement names it in handId, and unfinished lists the hands of a room that are still
 * open. Raw SQL serves for one damaged wall and for looking at the hands table directly.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "server/room/HandJournalStore.h"
#include "server/room/RoomStore.h"
#include "server/storage/AccountStore.h"
#include "server/storage/Database.h"
#include "server/storage/StorageError.h"
#include "tests/server/support/StorageBackendTest.h"

// The hand journal on both backends: a hand and its commands read back as written while the
// hand is open, the settlement closes it with the accounts in one step that happens once,
// and rows that cannot be a hand are left out.

namespace {

const std::string kSeedHex = "f00dcafe12345678f00dcafe12345678f00dcafe12345678f00dcafe12345678";

using tw::server::Database;
using tw::server::HandJournalStore;
using tw::server::RoomStore;
using tw::server::SqlConnection;

class HandJournalStoreTest : public StorageBackendTest {
  protected:
    void SetUp() override {
        StorageBackendTest::SetUp();
        // When the backend is not ready, db stays null and start stays unfilled.
        if (!databaseReady()) return;
        db = Database::open(database->url());
        for (int i = 0; i < GAME_PLAYER; ++i) {
            tw::server::NewAccount account;
            account.name = "player" + std::to_string(i);
            account.passwordHash = "$argon2id$stand-in";
            account.gold = 1000;
            const auto created = tw::server::AccountStore(*db).create(account);
            ASSERT_TRUE(created);
            // The id comes from the created account, because settling pays by user id and gold()
            // looks the chair up by it.
            start.dwUserID[i] = created->userId;
            // Each chair gets a different value, so a read that swaps chairs shows up.
            start.cbPiao[i] = static_cast<BYTE>(i);
        }
        start.wTableID = 4;
        start.lCellScore = 5;
        start.deal = dealForSeed(*HandSeed::fromHex(kSeedHex), INVALID_CHAIR);
    }

    std::int64_t gold(int nChair) {
        // Reads the stored balance afresh on each call. The result is dereferenced unchecked, so
        // the chair must have an account.
        return tw::server::AccountStore(*db).findById(start.dwUserID[nChair])->gold;
    }

    void execute(const std::string& sql, const tw::server::SqlParams& params) {
        db->transaction([&](SqlConnection& connection) { connection.execute(sql, params); });
    }

    std::unique_ptr<Database> db;
    JournalHandStart start;
};

JournalCommand command(std::int64_t atMillis, WORD wChairID, WORD wSubCmdID,
                       std::vector<BYTE> data) {
    return {atMillis, wChairID, wSubCmdID, std::move(data)};
}

}  // namespace

TEST_P(HandJournalStoreTest, AnOpenHandReadsBackAsWrittenAndOnlyInItsRoom) {
    HandJournalStore journal(*db);
    const std::int64_t handId = journal.begin(3, start, 1000);
    // Two commands share the time 1500, so their order has to come from the sequence number. The
    // bodies cover set bytes, zero bytes and no bytes at all.
    const std::vector<JournalCommand> commands = {
        command(0, 1, 1, {1, 0x15}), command(1500, 2, 3, {0, 0, 0, 0}), command(1500, 0, 5, {})};
    for (std::uint32_t seq = 0; seq < commands.size(); ++seq) {
        journal.append(handId, seq, commands[seq]);
    }
    // The table is number 4 and the room is number 3, so a lookup that mixed up the two would find
    // the hand here.
    EXPECT_TRUE(journal.unfinished(4).empty());
    const auto hands = journal.unfinished(3);
    ASSERT_EQ(hands.size(), 1u);
    const JournaledHand& hand = hands[0];
    EXPECT_EQ(hand.handId, handId);
    EXPECT_EQ(hand.start.wTableID, 4);
    EXPECT_EQ(hand.start.lCellScore, 5);
    EXPECT_EQ(hand.start.deal.seed.hex(), kSeedHex);
    EXPECT_EQ(hand.start.deal.wBankerUser, start.deal.wBankerUser);
    EXPECT_EQ(std::memcmp(hand.start.deal.cbWallCard, start.deal.cbWallCard, MAX_REPERTORY), 0);
    for (int i = 0; i < GAME_PLAYER; ++i) {
        EXPECT_EQ(hand.start.dwUserID[i], start.dwUserID[i]);
        EXPECT_EQ(hand.start.cbPiao[i], start.cbPiao[i]);
    }
    ASSERT_EQ(hand.commands.size(), commands.size());
    for (std::size_t i = 0; i < commands.size(); ++i) {
        EXPECT_EQ(hand.commands[i].atMillis, commands[i].atMillis);
        EXPECT_EQ(hand.commands[i].wChairID, commands[i].wChairID);
        EXPECT_EQ(hand.commands[i].wSubCmdID, commands[i].wSubCmdID);
        EXPECT_EQ(hand.commands[i].data, commands[i].data);
    }
    // Place 1 already holds the second command, so another append there has to throw.
    EXPECT_THROW(journal.append(handId, 1, commands[0]), tw::server::StorageError)
        << "a command's place is taken once";
}

// Settling twice (a room that replayed a hand it had already settled) pays once.
TEST_P(HandJournalStoreTest, SettlingClosesTheHandAndPaysExactlyOnce) {
    HandJournalStore journal(*db);
    const std::int64_t handId = journal.begin(3, start, 1000);
    HandSettlement settlement;
    settlement.wTableID = 4;
    settlement.handId = handId;
    // The totals add up to zero. From 1000 gold each, the chairs must end at 1040, 975 and 985; a
    // second payment would give 1080, 950 and 970.
    const LONG lTotals[GAME_PLAYER] = {40, -25, -15};
    for (int i = 0; i < GAME_PLAYER; ++i) {
        settlement.chairs[i].dwUserID = start.dwUserID[i];
        settlement.chairs[i].lHandScore = lTotals[i];
    }
    RoomStore store(*db);
    store.settle(settlement, 3, 2000);
    // Same hand id, later time: the repeat must return without an error and change nothing.
    store.settle(settlement, 3, 3000);
    EXPECT_TRUE(journal.unfinished(3).empty());
    for (int i = 0; i < GAME_PLAYER; ++i) EXPECT_EQ(gold(i), 1000 + lTotals[i]);
    const auto rows = db->transaction([&](SqlConnection& sql) {
        // With a count of one, MIN is simply that row's journal_id, which must be the id begin
        // gave.
        return sql.execute("SELECT COUNT(*), MIN(journal_id) FROM hands", {});
    });
    EXPECT_EQ(rows.front().integer(0), 1);
    EXPECT_EQ(rows.front().integer(1), handId);
}

// Rows that cannot be a hand (a wall with a fifth tile, a gap in the commands, a command
// body too long) are left out; the good hand still comes back.
TEST_P(HandJournalStoreTest, RowsThatCannotBeAHandAreLeftOut) {
    HandJournalStore journal(*db);
    // All four hands share the same start and room, so they differ just in the damage done below.
    const std::int64_t good = journal.begin(3, start, 1000);
    const std::int64_t badWall = journal.begin(3, start, 1000);
    const std::int64_t gap = journal.begin(3, start, 1000);
    const std::int64_t tooLong = journal.begin(3, start, 1000);
    // The text has two characters per tile, so the wall is refused for repeating one tile and not
    // for its length.
    execute("UPDATE journal_hands SET wall = $1 WHERE hand_id = $2",
            {std::string(2 * MAX_REPERTORY, '1'), badWall});
    // The first command sits at place 1 with nothing at place 0, which makes the gap.
    journal.append(gap, 1, command(0, 0, 1, {0, 0x11}));
    // append accepts the 65 bytes without throwing, so it is unfinished that has to leave the hand
    // out.
    journal.append(tooLong, 0, command(0, 0, 1, std::vector<BYTE>(65, 1)));
    const auto hands = journal.unfinished(3);
    ASSERT_EQ(hands.size(), 1u);
    EXPECT_EQ(hands[0].handId, good);
}

INSTANTIATE_TEST_SUITE_P(Backends, HandJournalStoreTest,
                         testing::ValuesIn(StorageBackendTest::kBackends),
                         StorageBackendTest::paramName);
