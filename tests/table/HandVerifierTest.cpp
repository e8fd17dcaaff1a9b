/*
 * Plays whole simulated hands, records one chair's view and checks the verdict on the record: fair
 * when untouched, not checked without the seed, a mismatch after tampering. The fixture adds seed,
 * table, hand number and commitment to what the recorder collected, and most tampering cases then
 * edit raw message bytes at the offsets of the protocol structs. The last test needs no table: it
 * takes a hand-built record through its text form and back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>

#include "Classes/rules/FairShuffle.h"
#include "Classes/table/GameProtocol.h"
#include "Classes/table/HandRecorder.h"
#include "Classes/table/HandVerifier.h"
#include "Classes/table/TableSimulation.h"
#include "engine/core/Random.h"

namespace {

// Whole hands of three computer players, chair 0's view of each recorded with its seed and
// the commitment a room would have sent.
class HandVerifierTest : public ::testing::Test {
  protected:
    // Seat 0 is given back to the simulation before returning, because the recorder is a local and
    // the server would otherwise keep a dangling pointer to it. The record is copied out for the
    // same reason.
    HandRecord playRecordedHand() {
        HandRecorder recorder(0, &simulation);
        simulation.server().setSeat(0, &recorder);
        TableSimulation::HandResult result;
        EXPECT_TRUE(simulation.playHand(result));
        simulation.server().setSeat(0, &simulation);
        HandRecord record = recorder.record();
        record.seed = result.seed;
        record.wTableID = 4;
        record.dwHandNumber = ++nHands;
        // The commitment covers table and hand number besides the seed, so it must be made from
        // the same values the record carries.
        record.commitment = tw::toHex(handCommitment(result.seed, 4, record.dwHandNumber));
        return record;
    }

    // Changes the first message of the sub command that edit accepts (returns true for).
    static bool tamper(HandRecord& record, WORD wSubCmdID,
                       const std::function<bool(std::vector<BYTE>&)>& edit) {
        // The sub command is compared first, so edit sees only messages whose layout its offsets
        // fit. An edit that returns false must leave the data unchanged, as the search then goes
        // on.
        for (auto& message : record.messages) {
            if (message.wSubCmdID == wSubCmdID && edit(message.data)) return true;
        }
        return false;
    }

    TableSimulation simulation;
    DWORD nHands = 0;
};

TEST_F(HandVerifierTest, EverySimulatedHandIsFairByItsSeed) {
    tw::seedRandom(171717);
    for (int n = 0; n < 60; ++n) {
        const HandRecord record = playRecordedHand();
        ASSERT_TRUE(record.gameEnd().has_value());
        const HandVerdict verdict = verifyHand(record);
        EXPECT_TRUE(verdict.isFair()) << "hand " << n << ": " << verdict.detail;
    }
}

TEST_F(HandVerifierTest, ARecordWithoutItsSeedIsNotYetChecked) {
    tw::seedRandom(5);
    HandRecord record = playRecordedHand();
    record.seed.reset();
    EXPECT_EQ(verifyHand(record).status, HandVerdict::Status::NoSeed);
}

// Each kind of tampering is caught: another seed, another commitment, a tile of the own
// deal, an own draw, a discard, or a hand at the end.
TEST_F(HandVerifierTest, TamperedSeedsAndTilesAreReported) {
    // The hand played from this number has to contain an own draw, a discard by another chair and
    // at least five tiles with chair 1 at the end. Without them a change below returns false and
    // its ASSERT fails.
    tw::seedRandom(6);
    const HandRecord fair = playRecordedHand();
    ASSERT_TRUE(verifyHand(fair).isFair());
    const WORD wOwn = fair.wOwnChair;

    // 0 stands for no tile and is left alone. Any other value becomes a different tile: 0x11 turns
    // into 0x12, the rest into 0x11.
    const auto swapTile = [](BYTE& cbTile) {
        if (cbTile == 0) return false;
        cbTile = cbTile == 0x11 ? 0x12 : 0x11;
        return true;
    };
    const struct {
        const char* what;
        std::function<bool(HandRecord&)> change;
    } cases[] = {
        {"seed",
         [](HandRecord& r) {
             r.seed->bytes[0] ^= 0x80;
             return true;
         }},
        {"seed with its commitment",
         [](HandRecord& r) {
             // With the commitment recomputed to fit the altered seed, the mismatch has to come
             // from the recorded play.
             r.seed->bytes[0] ^= 0x80;
             r.commitment = tw::toHex(handCommitment(*r.seed, r.wTableID, r.dwHandNumber));
             return true;
         }},
        {"hand number",
         [](HandRecord& r) {
             r.dwHandNumber++;
             return true;
         }},
        {"own deal",
         [&](HandRecord& r) {
             return tamper(r, SUB_S_GAME_START, [&](auto& d) {
                 return swapTile(d[offsetof(CMD_S_GameStart, cbCardData)]);
             });
         }},
        {"own draw",
         [&](HandRecord& r) {
             return tamper(r, SUB_S_SEND_CARD, [&](auto& d) {
                 WORD wUser;
                 // Copied out because a byte vector does not promise the alignment of a WORD.
                 std::memcpy(&wUser, &d[offsetof(CMD_S_SendCard, wSendCardUser)], 2);
                 return wUser == wOwn && swapTile(d[offsetof(CMD_S_SendCard, cbCardData)]);
             });
         }},
        {"another chair's discard",
         [&](HandRecord& r) {
             return tamper(r, SUB_S_OUT_CARD, [&](auto& d) {
                 WORD wUser;
                 std::memcpy(&wUser, &d[offsetof(CMD_S_OutCard, wOutCardUser)], 2);
                 if (wUser == wOwn) return false;
                 BYTE& cbTile = d[offsetof(CMD_S_OutCard, cbOutCardData)];
                 cbTile = cbTile == 0x35 ? 0x36 : 0x35;
                 return true;
             });
         }},
        {"a hand at the end",
         [&](HandRecord& r) {
             return tamper(r, SUB_S_GAME_END, [&](auto& d) {
                 // Five of one kind cannot have been held.
                 BYTE* cbHand = &d[offsetof(CMD_S_GameEnd, cbCardData) + MAX_COUNT];
                 // One row of MAX_COUNT past the start is chair 1's hand, and this is chair 1's
                 // count. With fewer than five tiles the memset would run past the held ones.
                 const BYTE cbCount = d[offsetof(CMD_S_GameEnd, cbCardCount) + 1];
                 if (cbCount < 5) return false;
                 std::memset(cbHand, 0x19, 5);
                 return true;
             });
         }},
    };
    for (const auto& c : cases) {
        HandRecord record = fair;
        ASSERT_TRUE(c.change(record)) << c.what;
        const HandVerdict verdict = verifyHand(record);
        EXPECT_EQ(verdict.status, HandVerdict::Status::Mismatch) << c.what;
        EXPECT_FALSE(verdict.detail.empty()) << c.what;
    }
}

TEST(HandRecordTest, TheTextReadsBackAsTheRecordAndBrokenTextsAreRefused) {
    HandRecord record;
    record.place = "新手房";
    record.startedAt = 1766656800;
    record.wOwnChair = 2;
    record.wTableID = 7;
    record.dwHandNumber = 12;
    record.names[0] = "玩家一";
    // The round trip has to keep a name with a space, chair 1's empty name and, below, a message
    // without data.
    record.names[2] = "bot 2";
    record.commitment = std::string(64, 'a');
    record.seed = HandSeed::fromHex(std::string(64, '0'));
    record.messages = {{SUB_S_OUT_CARD, {1, 0, 0x19, 0}}, {SUB_S_LISTEN_CARD, {}}};
    const std::string text = record.text();
    EXPECT_EQ(HandRecord::fromText(text), record);

    const std::string broken[] = {
        "",
        "tilewright-hand-record 2\n",
        text.substr(0, text.size() - 1),
        text + "message 101 0g\n",
        text + "chair 3\n",
        text + "seed 00\n",
        text + "color red\n",
        text + "started\n",
    };
    // The longer texts extend one that reads back, so only the added part can cause the refusal:
    // 0g is not hex, chair 3 lies past the last chair 2, and seed 00 is one byte instead of 32.
    for (const std::string& bad : broken) EXPECT_FALSE(HandRecord::fromText(bad)) << bad;
}

}  // namespace
