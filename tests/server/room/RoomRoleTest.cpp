#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <thread>

#include "Classes/history/HandHistory.h"
#include "Classes/history/OnlineHandKeeper.h"
#include "Classes/platform/PlatformCommands.h"
#include "Classes/platform/RoomMessages.h"
#include "Classes/rules/FairShuffle.h"
#include "Classes/table/FairDealNotice.h"
#include "Classes/table/HandVerifier.h"
#include "Classes/table/ReplayTable.h"
#include "engine/core/Scheduler.h"
#include "server/room/HandExport.h"
#include "server/storage/AccountStore.h"
#include "server/storage/OperatorMessages.h"
#include "server/storage/RoomRegistry.h"
#include "tests/server/room/GameRoomClient.h"
#include "tests/server/room/LockstepClock.h"
#include "tests/server/support/GameLoginClient.h"
#include "tests/server/support/MalformedPackets.h"
#include "tests/server/support/RawClient.h"
#include "tests/server/support/SteadyPort.h"
#include "tests/server/support/StorageBackendTest.h"
#include "tests/server/support/TestServer.h"
#include "tests/support/ReplayMatchesLive.h"
#include "tests/support/ScopedSettingsFile.h"

namespace {

using namespace std::chrono_literals;

constexpr int kMaxSteps = 20000;
// Hands the players are ready to play in a test that needs one well under way: an early win
// may end one before it gets there.
constexpr int kEnoughHands = 20;
// A client's receive buffer so small that what it leaves unread piles up at the server.
constexpr int kSmallReceiveBuffer = 2048;

// The resident memory of this process (the server's roles run in it), in kilobytes.
long residentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    }
    return 0;
}

// The game's own clients against a room of the server process on loopback, on both backends:
// accounts registered through the login role, then three room clients deciding with the
// computer player. The server's clock is manual and moves in lockstep with the clients'
// virtual time, a step only once nothing is in flight between them, so every timeout on
// either side is measured alike whatever the machine.
class RoomRoleTest : public StorageBackendTest {
  protected:
    // Called again by a test that changes the settings: the old server goes first.
    void SetUp() override {
        login.reset();
        lockstep.reset();
        server.reset();
        StorageBackendTest::SetUp();
        if (!databaseReady()) return;
        tw::server::ServerConfig config = TestServer::defaults();
        config.room.listen = roomListen;
        config.room.tableCount = 2;
        config.room.table.lCellScore = 3;
        config.room.holdTime = holdTime;
        config.room.minGold = minGold;
        config.login.startGold = startGold;
        config.moreRooms = moreRooms;
        config.room.chatPerSecond = chatPerSecond;
        config.limits.maxQueuedBytes = maxQueuedBytes;
        server = std::make_unique<TestServer>(database->url(), config);
        lockstep = std::make_unique<LockstepClock>(*server);
        login = makeLogin();
    }

    std::unique_ptr<GameLoginClient> makeLogin() {
        return std::make_unique<GameLoginClient>(*server, [this] { step(); });
    }

    void TearDown() override {
        for (auto& pClient : clients) pClient.reset();
        if (server) step();
    }

    // Registers three players through the login role and makes their room clients from the
    // room list it gave.
    void makePlayers(int nHands) {
        const BYTE cbPiao[3] = {2, 0, 1};
        for (int i = 0; i < 3; ++i) {
            const auto outcome =
                login->registerAccount("牌手" + std::to_string(i), "pw" + std::to_string(i), i, 1);
            ASSERT_TRUE(outcome.success);
            ASSERT_EQ(outcome.servers.size(), 1u);
            const auto& room = outcome.servers.front();
            EXPECT_EQ(room.name, "新手房");
            EXPECT_EQ(room.port, server->process().room()->port());
            clients[i] = std::make_unique<GameRoomClient>(
                login->user.dwUserID, login->user.szPassword, room.address, room.port, cbPiao[i]);
            clients[i]->setHandsWanted(nHands);
        }
    }

    // One step of both clocks, taken once everything sent has been received and handled.
    void step() { lockstep->step(); }

    // The hand has started at every client and a few tiles have been thrown, or it is over
    // already (an early win).
    bool wellIntoTheHand() const {
        for (const auto& pClient : clients) {
            if (pClient->handStarts() == 0) return false;
            if (pClient->discards() < 4 && pClient->handEnds() < pClient->handStarts()) {
                return false;
            }
        }
        return true;
    }

    // Every client is in the same running hand.
    bool handRunningEverywhere() const {
        for (const auto& pClient : clients) {
            if (pClient->handStarts() != clients[0]->handStarts() ||
                pClient->handEnds() >= pClient->handStarts()) {
                return false;
            }
        }
        return true;
    }

    // Plays on until a hand runs at every client a few tiles in and `done` holds too, and
    // makes that hand the clients' last. Returns its number (from 1), or 0 when none came.
    template <class Done>
    int runUntilWellIntoALastHand(Done done) {
        if (!runUntil([&] { return handRunningEverywhere() && wellIntoTheHand() && done(); })) {
            return 0;
        }
        const int nHand = clients[0]->handStarts();
        for (auto& pClient : clients) pClient->setHandsWanted(nHand);
        return nHand;
    }

    // Where each client is in its hands, for a failure's message.
    std::string clientStates() const {
        std::string text;
        for (const auto& pClient : clients) {
            text += "client: hands " + std::to_string(pClient->handStarts()) + " started, " +
                    std::to_string(pClient->handEnds()) + " ended, " +
                    std::to_string(pClient->discards()) + " discards heard, own turn " +
                    (pClient->isOwnTurn() ? "yes" : "no") + ", connected " +
                    (pClient->isConnected() ? "yes" : "no") + "\n";
        }
        return text;
    }

    template <class Done>
    bool runUntil(Done done) {
        for (int nStep = 0; nStep < kMaxSteps; ++nStep) {
            if (done()) return true;
            step();
        }
        return done();
    }

    bool allEnded(int nHands) const {
        for (const auto& pClient : clients) {
            if (pClient->handEnds() < nHands) return false;
        }
        return true;
    }

    bool noneConnected() const {
        for (const auto& pClient : clients) {
            if (pClient->isConnected()) return false;
        }
        return true;
    }

    // The system messages a client was shown with their types, but for the table's notices
    // of the fair deal.
    static std::vector<std::pair<std::string, WORD>> operatorMessagesOf(
        const GameRoomClient& client) {
        std::vector<std::pair<std::string, WORD>> messages;
        for (std::size_t i = 0; i < client.systemMessages().size(); ++i) {
            if (FairDealNotice::parse(client.systemMessages()[i])) continue;
            messages.emplace_back(client.systemMessages()[i], client.systemMessageTypes()[i]);
        }
        return messages;
    }

    // A room logon of the user as the login role answered it.
    static std::vector<std::uint8_t> logonOf(const GlobalUserData& user) {
        CMD_GR_LogonByUserID logon{};
        logon.dwUserID = user.dwUserID;
        std::memcpy(logon.szPassword, user.szPassword, sizeof(logon.szPassword));
        logon.cbClientType = PLATFORM_CLIENT_TYPE;
        const auto* pLogon = reinterpret_cast<const std::uint8_t*>(&logon);
        return std::vector<std::uint8_t>(pLogon, pLogon + sizeof(logon));
    }

    static bool admitted(const std::vector<RawClient::Packet>& packets) {
        return std::any_of(packets.begin(), packets.end(), [](const auto& packet) {
            return packet.Command.wMainCmdID == MDM_GR_LOGON &&
                   packet.Command.wSubCmdID == SUB_GR_LOGON_SUCCESS;
        });
    }

    // The online count the room of `id` last registered.
    std::uint32_t registeredOnline(std::uint16_t id) {
        for (const auto& room : tw::server::RoomRegistry(server->database()).listFresh(0)) {
            if (room.id == id) return room.onlineCount;
        }
        return ~std::uint32_t{0};
    }

    std::int64_t storedHands() {
        return server->database().transaction([](tw::server::SqlConnection& sql) {
            return sql.execute("SELECT COUNT(*) FROM hands", {}).front().integer(0);
        });
    }

    std::string roomListen = "127.0.0.1:0";
    std::chrono::milliseconds holdTime{300000};
    std::vector<tw::server::RoomSettings> moreRooms;
    double chatPerSecond = tw::server::RoomSettings{}.chatPerSecond;
    std::size_t maxQueuedBytes = tw::server::ConnectionLimits{}.maxQueuedBytes;
    std::int64_t minGold = 0;
    std::int64_t startGold = TestServer::defaults().login.startGold;
    std::unique_ptr<TestServer> server;
    std::unique_ptr<LockstepClock> lockstep;
    std::unique_ptr<GameLoginClient> login;
    std::unique_ptr<GameRoomClient> clients[3];
};

}  // namespace

// Three players log on, sit down anywhere (at one table), choose their piao and play two
// hands; the store holds what their hand records said.
TEST_P(RoomRoleTest, ThreeClientsPlayWholeHandsWithPiaoAndTheStoreMatches) {
    makePlayers(2);
    for (auto& pClient : clients) pClient->connect();
    ASSERT_TRUE(runUntil([&] { return allEnded(2); }));
    ASSERT_TRUE(runUntil([&] { return storedHands() == 2; }));
    const WORD wTableID = clients[0]->user.wTableID;
    tw::server::AccountStore accounts(server->database());
    for (auto& pClient : clients) {
        SCOPED_TRACE(pClient->user.dwUserID);
        EXPECT_TRUE(pClient->logonErrors().empty());
        EXPECT_TRUE(pClient->sitFailures().empty());
        EXPECT_EQ(pClient->user.wTableID, wTableID);
        const auto& totals = pClient->handTotals();
        ASSERT_EQ(totals.size(), 2u);
        const auto stored = accounts.findById(pClient->user.dwUserID);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->gold, TestServer::defaults().login.startGold +
                                    std::accumulate(totals.begin(), totals.end(), 0L));
        EXPECT_EQ(stored->wins + stored->losses + stored->draws, 2);
        EXPECT_EQ(stored->flees, 0);
        EXPECT_EQ(stored->experience, 2);
    }
    // The room told each client its new gold.
    ASSERT_TRUE(runUntil([&] {
        const auto stored = accounts.findById(clients[1]->user.dwUserID);
        return clients[1]->user.UserScore.lGold == stored->gold;
    }));
}

// The game's hand keeper on one client: the hand it kept has the room's commitment and, once
// the room reveals it, the seed; the seed matches every tile the chair saw, and the hand
// replayed with every hand open ends as the room's table server ended it.
TEST_P(RoomRoleTest, AnOnlineHandIsKeptWithItsSeedAndReplaysToTheRoomsFinalTable) {
    makePlayers(1);
    tw::testing::ScopedSettingsFile folder;
    HandHistory history((folder.path().parent_path() / "history.sqlite3").string());
    OnlineHandKeeper::Table facts;
    facts.ownChair = [this] { return clients[0]->user.wChairID; };
    facts.place = [] { return std::string("新手房"); };
    facts.names = [] { return std::array<std::string, GAME_PLAYER>{"牌手0", "牌手1", "牌手2"}; };
    OnlineHandKeeper keeper(facts, history);
    clients[0]->setEventTap(
        [&keeper](const char* szName, tw::Ref* pObject) { keeper.hear(szName, pObject); });
    for (auto& pClient : clients) pClient->connect();
    ASSERT_TRUE(runUntil([&] { return allEnded(1); }));
    ASSERT_TRUE(runUntil([&] {
        const auto entries = history.recent(1);
        return !entries.empty() && history.load(entries[0].id)->seed.has_value();
    }));
    const auto record = history.load(history.recent(1)[0].id);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(history.count(), 1);
    EXPECT_EQ(record->wOwnChair, clients[0]->user.wChairID);
    EXPECT_EQ(record->wTableID, clients[0]->user.wTableID);
    EXPECT_EQ(record->commitment.size(), 64u);
    const HandVerdict verdict = verifyHand(*record);
    EXPECT_TRUE(verdict.isFair()) << verdict.detail;
    EXPECT_EQ(history.recent(1)[0].verdict, "公平");

    ReplayTable replay(record->wOwnChair, dealingOrder(*record->seed));
    for (const auto& message : record->messages) ASSERT_EQ(replay.apply(message), "");
    ASSERT_TRUE(replay.gameEnd().has_value());
    server->process().room()->withService([&](tw::server::RoomService& service) {
        expectReplayMatchesLive(replay, service.table(record->wTableID).server());
    });

    // The server's export has the hand's line with the same seed.
    char* exported = nullptr;
    std::size_t nExported = 0;
    std::FILE* out = open_memstream(&exported, &nExported);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(tw::server::exportHands(server->database(), out), 1);
    std::fclose(out);
    const std::string line(exported, nExported);
    std::free(exported);
    EXPECT_NE(line.find("\"seed\":\"" + record->seed->hex() + "\""), std::string::npos) << line;
    EXPECT_NE(line.find("\"table\":" + std::to_string(record->wTableID) + ","), std::string::npos);
    EXPECT_NE(line.find(",\"room\":1,\"finished_at\":"), std::string::npos) << line;
    EXPECT_EQ(line.back(), '\n');
}

// One client loses its connection in the middle of a hand, on its own turn, and comes back:
// it gets the running hand, and the hand finishes for all three.
TEST_P(RoomRoleTest, ADroppedClientComesBackIntoTheRunningHand) {
    makePlayers(kEnoughHands);
    for (auto& pClient : clients) pClient->connect();
    const int nHand = runUntilWellIntoALastHand([&] { return clients[1]->isOwnTurn(); });
    ASSERT_GT(nHand, 0) << clientStates();
    clients[1]->drop();
    step();
    clients[1]->reconnect();
    ASSERT_TRUE(runUntil([&] { return allEnded(nHand); })) << clientStates();
    EXPECT_EQ(clients[1]->statusPlays(), 1);
    EXPECT_TRUE(clients[1]->logonErrors().empty());
    ASSERT_TRUE(runUntil([&] { return storedHands() == nHand; }));
}

// The room's process ends in the middle of a hand without settling it, as a crash would (the
// journal is all that is left of the hand), and starts again on the same port and database:
// the hand is rebuilt, the clients come back into it, nothing they saw is missing from it,
// and it is settled exactly once.
TEST_P(RoomRoleTest, ARestartedRoomResumesTheRunningHandFromItsJournal) {
    roomListen = "127.0.0.1:" + std::to_string(portOutsideTheEphemeralRange());
    SetUp();
    makePlayers(kEnoughHands);
    for (auto& pClient : clients) pClient->connect();
    const int nHand = runUntilWellIntoALastHand([] { return true; });
    ASSERT_GT(nHand, 0) << clientStates();
    ASSERT_EQ(storedHands(), nHand - 1);
    server->restart();
    ASSERT_TRUE(runUntil([&] { return noneConnected(); }));
    for (auto& pClient : clients) pClient->reconnect();
    ASSERT_TRUE(runUntil([&] { return allEnded(nHand); })) << clientStates();
    ASSERT_TRUE(runUntil([&] { return storedHands() == nHand; }));
    tw::server::AccountStore accounts(server->database());
    for (auto& pClient : clients) {
        SCOPED_TRACE(pClient->user.dwUserID);
        EXPECT_EQ(pClient->statusPlays(), 1);
        EXPECT_TRUE(pClient->sceneMismatches().empty());
        const auto& totals = pClient->handTotals();
        ASSERT_EQ(totals.size(), static_cast<std::size_t>(nHand));
        EXPECT_EQ(accounts.findById(pClient->user.dwUserID)->gold,
                  startGold + std::accumulate(totals.begin(), totals.end(), 0L));
    }
    const auto open = server->database().transaction([](tw::server::SqlConnection& sql) {
        return sql.execute("SELECT COUNT(*) FROM journal_hands WHERE finished_at IS NULL", {});
    });
    EXPECT_EQ(open.front().integer(0), 0);
}

// A client that never comes back is let go after the hold time: the hand ends with it as the
// leaver, charged and counted as a flee. It drops on its own turn with a hold shorter than
// the computer player's thinking time, so nothing else can end the hand first.
TEST_P(RoomRoleTest, ASeatHeldForADroppedClientIsFreedAfterTheHoldTime) {
    holdTime = std::chrono::milliseconds(1000);
    SetUp();
    makePlayers(kEnoughHands);
    for (auto& pClient : clients) pClient->connect();
    const int nHand = runUntilWellIntoALastHand([&] { return clients[2]->isOwnTurn(); });
    ASSERT_GT(nHand, 0) << clientStates();
    const DWORD dwUserID = clients[2]->user.dwUserID;
    tw::server::AccountStore accounts(server->database());
    const std::int64_t goldBefore = accounts.findById(dwUserID)->gold;
    clients[2]->disconnect();
    ASSERT_TRUE(runUntil([&] { return clients[0]->handEnds() == nHand; })) << clientStates();
    ASSERT_TRUE(runUntil([&] { return storedHands() == nHand; }));
    const auto stored = accounts.findById(dwUserID);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->flees, 1);
    EXPECT_LT(stored->gold, goldBefore);
}

// Chat goes to the players of the table, in GBK and back, at most a burst at a time.
TEST_P(RoomRoleTest, ChatReachesTheTableWithinTheRateLimit) {
    makePlayers(1);
    for (auto& pClient : clients) pClient->connect();
    ASSERT_TRUE(runUntil([&] { return wellIntoTheHand(); }));
    for (int i = 0; i < 10; ++i) clients[0]->request().sendChatMessage(0, "大家好", 0);
    for (int i = 0; i < 20; ++i) step();
    for (auto& pClient : clients) {
        ASSERT_FALSE(pClient->chats().empty());
        EXPECT_EQ(pClient->chats().front(), "大家好");
        // Two lines a second with a burst of four: far fewer than ten within two seconds.
        EXPECT_LE(pClient->chats().size(), 8u);
    }
}

// A player short of the room's gold is refused a seat with the lack-of-gold flag; relief tops
// the gold up to 999 once a day, and then the seat is given.
TEST_P(RoomRoleTest, ReliefOnceADayLetsAPoorPlayerSitDown) {
    startGold = 100;
    minGold = 500;
    SetUp();
    makePlayers(1);
    GameRoomClient& poor = *clients[0];
    poor.connect();
    ASSERT_TRUE(runUntil([&] { return poor.lackedGold(); }));
    EXPECT_FALSE(poor.isSeated());
    poor.request().sendUserPoor();
    ASSERT_TRUE(runUntil([&] { return poor.user.UserScore.lGold == 999; }));
    poor.request().sendUserPoor();
    ASSERT_TRUE(runUntil([&] { return !poor.systemMessages().empty(); }));
    poor.request().SendSitDownPacketTable(0xFFFF, 0xFFFF, "");
    ASSERT_TRUE(runUntil([&] { return poor.isSeated(); }));
    const auto stored = tw::server::AccountStore(server->database()).findById(poor.user.dwUserID);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->gold, 999);
}

// A second logon of a user who is connected takes the place of the first connection: the
// old client is closed and the new one is back at the same seat.
TEST_P(RoomRoleTest, ASecondLogonReplacesTheFirstConnection) {
    makePlayers(kEnoughHands);
    for (auto& pClient : clients) pClient->connect();
    ASSERT_GT(runUntilWellIntoALastHand([] { return true; }), 0) << clientStates();
    const GlobalUserData& first = clients[0]->user;
    GameRoomClient second(first.dwUserID, first.szPassword, "127.0.0.1",
                          server->process().room()->port(), 0);
    second.connect();
    ASSERT_TRUE(runUntil([&] { return second.statusPlays() == 1; }));
    EXPECT_EQ(second.user.wTableID, first.wTableID);
    EXPECT_EQ(second.user.wChairID, first.wChairID);
    ASSERT_TRUE(runUntil([&] { return !clients[0]->isConnected(); }));
    EXPECT_TRUE(second.isConnected());
    // Taking over is no drop: the chair never went on auto-play.
    EXPECT_EQ(clients[1]->trusteeNotices(), 0);
}

// Garbage on one connection and a malformed game command after a good logon each close that
// connection only; a logged-on client that never reads is left to the connection limits;
// meanwhile the table plays its hand to the end and its clients stay connected.
TEST_P(RoomRoleTest, BadConnectionsAndAClientThatNeverReadsLeaveTheTablePlaying) {
    makePlayers(1);
    std::vector<std::uint8_t> logons[2];
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(login->registerAccount("旁观者" + std::to_string(i), "pw", 3, 2).success);
        logons[i] = logonOf(login->user);
    }
    for (auto& pClient : clients) pClient->connect();
    ASSERT_TRUE(runUntil([&] { return wellIntoTheHand(); }));

    const std::uint16_t port = server->process().room()->port();
    RawClient garbage(port);
    const std::vector<std::uint8_t> junk(64 * 1024, 0xA5);
    for (int i = 0; i < 80 && garbage.sendBytes(junk.data(), junk.size()); ++i) step();
    EXPECT_TRUE(garbage.waitClosed());

    RawClient silent(port);
    ASSERT_TRUE(silent.sendPacket(MDM_GR_LOGON, SUB_GR_LOGON_USERID, logons[0]));
    RawClient broken(port);
    ASSERT_TRUE(broken.sendPacket(MDM_GR_LOGON, SUB_GR_LOGON_USERID, logons[1]));
    ASSERT_TRUE(runUntil([&] { return !broken.readWaiting().empty() || !broken.isOpenNow(); }));
    // A discard of two bytes breaks the game protocol.
    broken.sendPacket(MDM_GF_GAME, 1, {0x11, 0x12});
    EXPECT_TRUE(broken.waitClosed());

    ASSERT_TRUE(runUntil([&] { return allEnded(1); }));
    for (auto& pClient : clients) EXPECT_TRUE(pClient->isConnected());
    // The client that does not read was a logged-on user all along (and, silent itself, is
    // closed by the silence limit in the end, which the room never waited for).
    bool bAdmitted = false;
    for (const auto& packet : silent.readWaiting()) {
        if (packet.Command.wMainCmdID == MDM_GR_LOGON &&
            packet.Command.wSubCmdID == SUB_GR_LOGON_SUCCESS) {
            bAdmitted = true;
        }
    }
    EXPECT_TRUE(bAdmitted);
    ASSERT_TRUE(runUntil([&] { return storedHands() == 1; }));
}

// A few hundred malformed packets of every kind, each on its own connection, while a hand is
// played: every bad connection is closed (one cut short once it has been silent too long),
// the table plays on and the room is left with its three players' connections alone.
TEST_P(RoomRoleTest, MalformedPacketsOfEveryKindLeaveTheTablePlaying) {
    constexpr int kPerKind = 200;
    constexpr int kAtOnce = 40;  // within the connections one address may hold
    makePlayers(1);
    for (auto& pClient : clients) pClient->connect();
    ASSERT_TRUE(runUntil([&] { return wellIntoTheHand(); }));

    tw::server::RoomRole& room = *server->process().room();
    for (Malformed kind : kMalformedKinds) {
        SCOPED_TRACE(nameOf(kind));
        const std::vector<std::uint8_t> bytes = bytesOf(kind);
        for (int nSent = 0; nSent < kPerKind; nSent += kAtOnce) {
            std::vector<std::unique_ptr<RawClient>> bad;
            for (int i = 0; i < kAtOnce; ++i) {
                bad.push_back(std::make_unique<RawClient>(room.port()));
                bad.back()->sendBytes(bytes.data(), bytes.size());
            }
            if (serverCloses(kind)) {
                for (auto& pBad : bad) ASSERT_TRUE(pBad->waitClosed());
            } else {
                ASSERT_TRUE(runUntil([&] {
                    for (auto& pBad : bad)
                        if (pBad->isOpenNow()) return false;
                    return true;
                })) << "a packet cut short is dropped with its silent connection";
            }
            step();
        }
    }
    ASSERT_TRUE(runUntil([&] { return allEnded(1); }));
    for (auto& pClient : clients) EXPECT_TRUE(pClient->isConnected());
    ASSERT_TRUE(runUntil([&] { return room.server().connectionCount() == 3; }));
    ASSERT_TRUE(runUntil([&] { return storedHands() == 1; }));
}

// Users hear of the users they sit with, not of the rest of the room: the three players of the
// first table learn of each other, a fourth who sits at the second table hears of none of
// them and they never of it, whatever the order of the logons.
TEST_P(RoomRoleTest, UsersHearOfTheirTableMatesAndOfNobodyElse) {
    makePlayers(1);
    for (auto& pClient : clients) pClient->connect();
    ASSERT_TRUE(runUntil([&] { return wellIntoTheHand(); }));
    const auto outcome = login->registerAccount("旁观者", "pw", 3, 2);
    ASSERT_TRUE(outcome.success);
    GameRoomClient fourth(login->user.dwUserID, login->user.szPassword,
                          outcome.servers.front().address, outcome.servers.front().port, 0);
    fourth.connect();
    ASSERT_TRUE(runUntil([&] { return fourth.isSeated(); }));
    EXPECT_EQ(fourth.user.wTableID, 1);
    for (int i = 0; i < 3; ++i) {
        std::set<DWORD> mates;
        for (int j = 0; j < 3; ++j) {
            if (j != i) mates.insert(clients[j]->user.dwUserID);
        }
        EXPECT_EQ(clients[i]->othersHeardOf(), mates) << "player " << i;
    }
    EXPECT_TRUE(fourth.othersHeardOf().empty());
}

// The operator's messages in the store reach the players of the room they are for (or of
// every room) with their type bits, each once, during a hand; a message from before the
// room started is not shown again.
TEST_P(RoomRoleTest, OperatorMessagesReachThePlayersOfTheirRoom) {
    tw::server::OperatorMessages(server->database()).post(0, SMT_INFO, "旧消息", 1);
    server->restart();
    login = makeLogin();
    tw::server::OperatorMessages messages(server->database());
    makePlayers(1);
    for (auto& pClient : clients) pClient->connect();
    ASSERT_TRUE(runUntil([&] { return wellIntoTheHand(); }));
    messages.post(0, SMT_INFO, "今晚十点停服维护", 2);
    messages.post(9, SMT_EJECT, "别的房间", 3);
    messages.post(1, SMT_EJECT | SMT_CLOSE_GAME, "本房间即将关闭", 4);
    ASSERT_TRUE(runUntil([&] {
        for (const auto& pClient : clients) {
            if (operatorMessagesOf(*pClient).size() < 2) return false;
        }
        return true;
    }));
    for (int i = 0; i < 60; ++i) step();  // more heartbeats: nothing is sent twice
    const std::vector<std::pair<std::string, WORD>> expected = {
        {"今晚十点停服维护", SMT_INFO}, {"本房间即将关闭", SMT_EJECT | SMT_CLOSE_GAME}};
    for (const auto& pClient : clients) EXPECT_EQ(operatorMessagesOf(*pClient), expected);
}

// A second room of the same process from the room list: both rooms are listed with the ports
// they bound; a player in the second room is counted there alone, and leaving takes the
// count down again.
TEST_P(RoomRoleTest, EachRoomOfTheListListensRegistersAndCountsItsOwnPlayers) {
    tw::server::RoomSettings second;
    second.id = 2;
    second.name = "高手房";
    second.listen = "127.0.0.1:0";
    second.tableCount = 3;
    second.table.lCellScore = 10;
    moreRooms = {second};
    SetUp();
    ASSERT_EQ(server->process().roomCount(), 2u);
    const auto outcome = login->registerAccount("常客", "pw", 1, 1);
    ASSERT_TRUE(outcome.success);
    ASSERT_EQ(outcome.servers.size(), 2u);
    EXPECT_EQ(outcome.servers[0].name, "新手房");
    EXPECT_EQ(outcome.servers[0].port, server->process().room(0)->port());
    EXPECT_EQ(outcome.servers[1].name, "高手房");
    EXPECT_EQ(outcome.servers[1].port, server->process().room(1)->port());
    EXPECT_NE(outcome.servers[0].port, outcome.servers[1].port);

    GameRoomClient player(login->user.dwUserID, login->user.szPassword, outcome.servers[1].address,
                          outcome.servers[1].port, 0);
    player.connect();
    ASSERT_TRUE(runUntil([&] { return player.isSeated(); }));
    EXPECT_LT(player.user.wTableID, 3);
    ASSERT_TRUE(runUntil([&] { return registeredOnline(2) == 1; }));
    EXPECT_EQ(registeredOnline(1), 0u);
    // The login role lists what the rooms registered.
    const auto listed = login->login("常客", "pw");
    ASSERT_EQ(listed.servers.size(), 2u);
    EXPECT_EQ(listed.servers[0].onlineCount, 0u);
    EXPECT_EQ(listed.servers[1].onlineCount, 1u);

    player.disconnect();
    ASSERT_TRUE(runUntil([&] { return registeredOnline(2) == 0; }));
}

// Floods cost the flooders their connections, never the server its memory: a client sending
// packets beyond the packet rate is closed at once, and logged-on clients that never read
// are closed once what is queued for them passes the limit, while a chatty user floods the
// room with lines. No connection ever has more than the limit queued, and the table plays
// its hand to the end with its clients connected.
TEST_P(RoomRoleTest, FloodsCostTheFloodersTheirConnectionsNotTheServerItsMemory) {
    maxQueuedBytes = 64 * 1024;
    chatPerSecond = 1000;
    SetUp();
    makePlayers(1);
    constexpr int kDeaf = 2;
    constexpr int kChatters = 6;
    std::vector<std::vector<std::uint8_t>> logons;
    for (int i = 0; i < kDeaf + kChatters + 1; ++i) {
        ASSERT_TRUE(login->registerAccount("看客" + std::to_string(i), "pw", 3, 2).success);
        logons.push_back(logonOf(login->user));
    }
    for (auto& pClient : clients) pClient->connect();
    ASSERT_TRUE(runUntil([&] { return wellIntoTheHand(); }));
    const long rssBefore = residentKilobytes();

    const std::uint16_t port = server->process().room()->port();
    std::vector<std::unique_ptr<RawClient>> deaf;
    for (int i = 0; i < kDeaf; ++i) {
        deaf.push_back(std::make_unique<RawClient>(port, kSmallReceiveBuffer));
        ASSERT_TRUE(deaf.back()->sendPacket(MDM_GR_LOGON, SUB_GR_LOGON_USERID, logons[i]));
    }
    std::vector<std::unique_ptr<RawClient>> chatters;
    for (int i = 0; i < kChatters; ++i) {
        chatters.push_back(std::make_unique<RawClient>(port));
        RawClient& chatter = *chatters.back();
        ASSERT_TRUE(chatter.sendPacket(MDM_GR_LOGON, SUB_GR_LOGON_USERID, logons[kDeaf + i]));
        ASSERT_TRUE(runUntil([&] { return admitted(chatter.readWaiting()); }));
    }

    // Four lines a step from each chatter stay within the packet rate (five a step); the room
    // sends each line to every user. The clients that never read still send link packets, so
    // only what piles up for them can close them.
    CMD_GF_UserChat line{};
    line.wChatLength = sizeof(line.szChatMessage);
    std::strcpy(line.szChatMessage, "flood");
    const auto* pLine = reinterpret_cast<const std::uint8_t*>(&line);
    const std::vector<std::uint8_t> chat(pLine, pLine + sizeof(line));
    // The count of the server's own connections tells when the deaf ones are gone; asking a
    // client would read what it was sent.
    tw::server::RoleServer& role = server->process().room()->server();
    const std::size_t nWithoutDeaf = role.connectionCount() - kDeaf;
    for (int nStep = 0; nStep < kMaxSteps && role.connectionCount() > nWithoutDeaf; ++nStep) {
        for (auto& pChatter : chatters) {
            for (int i = 0; i < 4; ++i)
                ASSERT_TRUE(pChatter->sendPacket(MDM_GR_USER, SUB_GR_USER_CHAT, chat));
            pChatter->readWaiting();
        }
        if (nStep % 50 == 0) {
            for (auto& pDeaf : deaf) pDeaf->sendPacket(MDM_KEEPALIVE, SUB_KEEPALIVE);
        }
        step();
    }
    EXPECT_EQ(role.connectionCount(), nWithoutDeaf) << "clients that never read were kept";
    for (auto& pDeaf : deaf) EXPECT_TRUE(pDeaf->waitClosed());
    for (auto& pChatter : chatters) {
        EXPECT_TRUE(pChatter->isOpenNow()) << "a client within the limits was closed";
    }

    RawClient flooder(port);
    ASSERT_TRUE(flooder.sendPacket(MDM_GR_LOGON, SUB_GR_LOGON_USERID, logons.back()));
    ASSERT_TRUE(runUntil([&] { return admitted(flooder.readWaiting()); }));
    for (int i = 0; i < 200 && flooder.sendPacket(MDM_GR_USER, SUB_GR_USER_CHAT, chat); ++i) {
    }
    EXPECT_TRUE(flooder.waitClosed());

    const std::size_t peak = role.peakQueuedBytes();
    EXPECT_GT(peak, maxQueuedBytes / 2) << "the flood never filled a queue";
    EXPECT_LE(peak, maxQueuedBytes);
    ASSERT_TRUE(runUntil([&] { return allEnded(1); }));
    for (auto& pClient : clients) EXPECT_TRUE(pClient->isConnected());
    RecordProperty("peak_queued_bytes", static_cast<int>(peak));
    RecordProperty("rss_growth_kb", static_cast<int>(residentKilobytes() - rssBefore));
}

INSTANTIATE_TEST_SUITE_P(Backends, RoomRoleTest, testing::ValuesIn(StorageBackendTest::kBackends),
                         StorageBackendTest::paramName);
