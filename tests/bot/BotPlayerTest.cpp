// One bot against a loopback login peer and a loopback room peer: it registers on first use,
// enters the listed room, sits down anywhere, chooses piao before it is ready, plays its
// hands through the room client and stands up after the last; over the game's worker-thread
// sockets and over the bots' own event loop alike.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <thread>

#include "Classes/platform/PlatformCommands.h"
#include "Classes/platform/PlatformEvents.h"
#include "Classes/platform/RoomClientRequest.h"
#include "Classes/platform/TextConversion.h"
#include "Classes/rules/ActionCodes.h"
#include "Classes/table/GameMessages.h"
#include "Classes/table/GameProtocol.h"
#include "Classes/table/SeatCommands.h"
#include "apps/tilewright-bot/BotCredentials.h"
#include "apps/tilewright-bot/BotPlayer.h"
#include "apps/tilewright-bot/BotSocket.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Scheduler.h"
#include "engine/storage/UserDefault.h"
#include "tests/platform/WireBytes.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/ScopedSettingsFile.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
// The registration answer and the room's user packets must carry the same id, since that is what
// ties the room's packets to the bot.
constexpr std::uint32_t kBotID = 777;

// The peers speak GBK on the wire while the literals here are UTF-8, so text for a packet passes
// through this first.
std::string gbk(const std::string& utf8) { return UTF8ToGBK(utf8.c_str()); }

// A body of a four-byte number, here 3, then the GBK text and a closing zero byte; its length
// varies with the text.
Bytes refusal(const std::string& text) {
    Bytes bytes = WireBytes(4).u32(0, 3).bytes();
    const std::string wire = gbk(text);
    bytes.insert(bytes.end(), wire.begin(), wire.end());
    bytes.push_back(0);
    return bytes;
}

// Fills only the fields the tests need: id at offset 4, name at 12, table at 46, chair at 48 and
// status at 50. A table and chair of 0xFFFF mean no seat.
WireBytes userCome(std::uint32_t id, std::uint16_t table, std::uint16_t chair,
                   std::uint8_t status) {
    WireBytes bytes(96);
    bytes.u32(4, id).text(12, gbk("bot1")).u16(46, table).u16(48, chair);
    return bytes.u8(50, status);
}

enum class Transport { WorkerThreads, EventLoop };

// Runs every TEST_P once per transport. The usual path is registerAndList(), then seat(), then the
// packets or commands under test; both peers and the bot are driven from the test's own thread by
// run().
class BotPlayerTest : public testing::TestWithParam<Transport> {
  protected:
    void SetUp() override {
        // Only the event-loop case installs a maker; the worker-thread case keeps the game's
        // default sockets. The maker is global and captures this fixture, so TearDown has to clear
        // it.
        if (GetParam() == Transport::EventLoop) {
            SocketDataWrapper::setSocketMaker(
                [this] { return tw::RefPtr<ClientSocket>::adopt(new BotSocket(context)); });
        }
        tw::UserDefault::shared().setStringForKey("loginHost",
                                                  "127.0.0.1:" + std::to_string(login.port()));
        makeBot(nullptr);
    }
    // The bot goes first, then the pool is drained, so that objects it left for autorelease are
    // released while the io_context and the peers, which are members, still exist.
    void TearDown() override {
        tw::NotificationCenter::shared().removeAllObservers(this);
        bot.reset();
        tw::AutoreleasePool::current().drain();
        SocketDataWrapper::setSocketMaker(nullptr);
    }

    // Also replaces the bot that SetUp made, which must happen before start(). With one hand to
    // play, the first game end is already the last; the piao of 2 is what the tests later look for
    // on the wire.
    void makeBot(tw::Scheduler* thinking) {
        BotPlayer::Settings settings;
        settings.name = "bot1";
        settings.digest = BotCredentials::digestFor("bot1");
        settings.piao = 2;
        settings.hands = 1;
        settings.thinking = thinking;
        bot = std::make_unique<BotPlayer>(settings);
    }

    // Steps the main scheduler (at twice real time) while both peers take what arrives.
    bool run(const std::function<bool()>& done) {
        using Clock = std::chrono::steady_clock;
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        auto last = Clock::now();
        while (Clock::now() < deadline) {
            // Bytes are moved before the condition is asked, so done() sees what arrived in this
            // very pass.
            context.poll();
            login.pump();
            room.pump();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            const auto now = Clock::now();
            // Scales real elapsed time: a pass of 1.5 ms moves the scheduler by 3 ms, so the
            // ten-second deadline leaves room for about twenty seconds of scheduled delays.
            tw::Scheduler::shared().update(2 * std::chrono::duration<float>(now - last).count());
            tw::AutoreleasePool::current().drain();
            last = now;
        }
        return false;
    }

    // Returns copies, so a result stays valid while the peer goes on receiving. The list is empty
    // when nothing matches.
    std::vector<LoopbackServer::Packet> packets(LoopbackServer& peer, std::uint16_t main,
                                                std::uint16_t sub) {
        std::vector<LoopbackServer::Packet> found;
        for (const auto& packet : peer.packets()) {
            if (packet.Command.wMainCmdID == main && packet.Command.wSubCmdID == sub) {
                found.push_back(packet);
            }
        }
        return found;
    }
    // Looks at everything the peer has received so far, not only at new packets: an earlier packet
    // with the same codes satisfies it at once.
    bool received(LoopbackServer& peer, std::uint16_t main, std::uint16_t sub) {
        return run([&] { return !packets(peer, main, sub).empty(); });
    }
    // The same with the main scheduler standing still: only what is already sent arrives
    // (the event loop moves bytes, never the scheduler).
    bool arrivesWithoutScheduler(LoopbackServer& peer, std::uint16_t main, std::uint16_t sub) {
        // Using run() here would advance the main scheduler too, and a packet could then no longer
        // be credited to the other clock.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            context.poll();
            peer.pump();
            if (!packets(peer, main, sub).empty()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    // Refuses the login, takes the registration and lists the room peer.
    void registerAndList() {
        bot->start();
        ASSERT_TRUE(received(login, MDM_GP_LOGON, SUB_GP_USER_LOGIN));
        // The bot cannot tell an unknown name from a wrong password here; this refusal is what
        // makes it try to register.
        ASSERT_TRUE(login.send(1, 101, refusal("帐号或密码错误")));
        ASSERT_TRUE(received(login, MDM_GP_LOGON, SUB_GP_USER_REGISTER));
        WireBytes success(76);
        success.u32(0, kBotID).text(44, "bot1");
        ASSERT_TRUE(login.send(1, 100, success.bytes()));
        WireBytes entry(180);
        // The room's port is known only at run time, so the entry is built here: port at offset 8,
        // address at 16 and the room's name at 148.
        entry.u16(2, 302).u16(4, 1).u16(8, static_cast<std::uint16_t>(room.port()));
        entry.text(16, "127.0.0.1").text(148, gbk("新手房"));
        ASSERT_TRUE(login.send(2, 103, entry.bytes()));
        // Closes the list with an empty body; the bot's login at the room peer is awaited only
        // after this.
        ASSERT_TRUE(login.send(2, 104));
        ASSERT_TRUE(received(room, MDM_GR_LOGON, 2));
    }

    // Announces the bot without a seat and seats it at table 1, chair 2, when it asks.
    void seat() {
        ASSERT_TRUE(room.send(2, 100, userCome(kBotID, 0xFFFF, 0xFFFF, 1).bytes()));
        ASSERT_TRUE(room.send(4, 100, WireBytes(4).u16(0, 1).bytes()));
        ASSERT_TRUE(received(room, MDM_GR_USER, SUB_GR_USER_SIT_REQ));
        // Answers the sit request with the bot's id at 0, table 1 at offset 4, chair 2 at 6 and
        // status 2 at 8. Later tests rely on chair 2 being the bot's own.
        ASSERT_TRUE(
            room.send(2, 101, WireBytes(12).u32(0, kBotID).u16(4, 1).u16(6, 2).u8(8, 2).bytes()));
        ASSERT_TRUE(received(room, MDM_GF_FRAME, SUB_GF_ENTER_TABLE));
    }

    tw::testing::ScopedSettingsFile settings;
    asio::io_context context;
    // Without outstanding work, poll() would put the context into its stopped state, and later
    // polls would run nothing until a restart.
    asio::executor_work_guard<asio::io_context::executor_type> work{context.get_executor()};
    LoopbackServer login;
    LoopbackServer room;
    tw::Scheduler thinking;  // a bot's own clock for its computer player; outlives the bot
    std::unique_ptr<BotPlayer> bot;
};

TEST_P(BotPlayerTest, OnFirstUseItRegistersThenSitsAnywhereAndChoosesPiaoBeforeTheReady) {
    registerAndList();
    const auto registration = packets(login, MDM_GP_LOGON, SUB_GP_USER_REGISTER)[0].Payload;
    // The name starts at offset 73 and the digest at 105; the digest's 32 characters end just
    // before 137.
    EXPECT_EQ(std::string(registration.begin() + 73, registration.begin() + 77), "bot1");
    const std::string digest = BotCredentials::digestFor("bot1");
    EXPECT_EQ(std::string(registration.begin() + 105, registration.begin() + 137), digest);
    seat();
    const Bytes sit = packets(room, MDM_GR_USER, SUB_GR_USER_SIT_REQ)[0].Payload;
    // Table and chair are both sent as 0xFFFF, two bytes each, which leaves the choice of seat to
    // the room.
    EXPECT_EQ(Bytes(sit.begin(), sit.begin() + 4), (Bytes{0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(bot->state(), BotPlayer::State::Seated);
    ASSERT_TRUE(room.send(101, 101, WireBytes(72).u8(10, 1).bytes()));
    ASSERT_TRUE(received(room, MDM_GF_FRAME, SUB_GF_USER_READY));
    // Nothing is pumped between the ready's arrival and this lookup, so a piao that came in a
    // later pass would be missing here.
    const auto piao = packets(room, MDM_GF_GAME, SUB_C_PIAO_CARD);
    ASSERT_EQ(piao.size(), 1u) << "the piao goes before the ready";
    EXPECT_EQ(piao[0].Payload, Bytes{2});
}

TEST_P(BotPlayerTest, TheComputerPlayersCommandsGoOutAsTheGameWouldSendThem) {
    registerAndList();
    seat();
    CMD_S_OutCard out{};
    out.wOutCardUser = 2;
    out.cbOutCardData = 0x17;
    // Hands the command over directly, as the computer player does, so no hand has to be dealt.
    // The last argument is the bot's chair.
    EXPECT_TRUE(bot->OnGameWithCommand(SUB_C_OUT_CARD, &out, sizeof out, 2));
    CMD_C_OperateCard operate{WIK_PENG, {0x21, 0x21, 0x21}};
    EXPECT_TRUE(bot->OnGameWithCommand(SUB_C_OPERATE_CARD, &operate, sizeof operate, 2));
    CMD_C_KouCard kou{{0x35, 0x11, 0, 0}, 2};
    EXPECT_TRUE(bot->OnGameWithCommand(SUB_C_KOU_CARD, &kou, sizeof kou, 2));
    EXPECT_TRUE(bot->OnGameWithCommand(SUB_C_LISTEN_CARD, nullptr, 0, 2));
    // One byte is less than the whole structure, so the command is turned down and the lookup
    // below still finds the full discard first.
    EXPECT_FALSE(bot->OnGameWithCommand(SUB_C_OUT_CARD, &out, 1, 2)) << "a short body";
    // This command was issued last and the stream keeps order, so once it arrives the three before
    // it can be read without waiting.
    ASSERT_TRUE(received(room, MDM_GF_GAME, SUB_C_LISTEN_CARD));
    // The wire bodies differ from the structures passed in: the discard drops the user and keeps
    // the tile, and the claim keeps only its first tile, {0x21, 0x21, 0x21} becoming 0x21, 0, 0.
    EXPECT_EQ(packets(room, MDM_GF_GAME, SUB_C_OUT_CARD)[0].Payload, Bytes{0x17});
    EXPECT_EQ(packets(room, MDM_GF_GAME, SUB_C_OPERATE_CARD)[0].Payload,
              (Bytes{WIK_PENG, 0x21, 0, 0}));
    EXPECT_EQ(packets(room, MDM_GF_GAME, SUB_C_KOU_CARD)[0].Payload, (Bytes{0x35, 0x11, 0, 0, 2}));
}

TEST_P(BotPlayerTest, AfterItsLastHandItStandsUp) {
    registerAndList();
    seat();
    WireBytes end(132);
    end.u16(4, 0xFFFF).u16(6, 0xFFFF);
    // The settings ask for one hand, so this single end makes the bot leave its seat rather than
    // get ready again.
    ASSERT_TRUE(room.send(MDM_GF_GAME, SUB_S_GAME_END, end.bytes()));
    ASSERT_TRUE(received(room, MDM_GR_USER, SUB_GR_USER_STANDUP_REQ));
    EXPECT_EQ(bot->state(), BotPlayer::State::Done);
    EXPECT_EQ(bot->handsPlayed(), 1);
}

TEST_P(BotPlayerTest, TheComputerPlayerReactsOnTheThinkingClockOfItsSettings) {
    // The clock is part of the settings given at construction, so the bot from SetUp is replaced
    // before it starts.
    makeBot(&thinking);
    registerAndList();
    seat();
    bool started = false;
    bot->notifications().addObserver(this, EVENT_GAME_START,
                                     [&started](tw::Ref*) { started = true; });
    CMD_S_GameStart start{};
    // Banker and current user are both the bot's chair, so the first discard is its to make.
    start.wBankerUser = 2;
    start.wCurrentUser = 2;
    const BYTE hand[MAX_COUNT] = {0x11, 0x12, 0x13, 0x15, 0x16, 0x17, 0x21,
                                  0x22, 0x23, 0x25, 0x27, 0x29, 0x35, 0x37};
    std::memcpy(start.cbCardData, hand, sizeof hand);
    const auto* raw = reinterpret_cast<const std::uint8_t*>(&start);
    ASSERT_TRUE(room.send(MDM_GF_GAME, SUB_S_GAME_START, Bytes(raw, raw + sizeof start)));
    ASSERT_TRUE(run([&] { return started; }));
    // run() has been advancing the main scheduler, yet no discard may have gone out, because the
    // thinking clock has not moved.
    EXPECT_TRUE(packets(room, MDM_GF_GAME, SUB_C_OUT_CARD).empty());
    thinking.update(13.0f);  // past the banker's first discard delay
    ASSERT_TRUE(arrivesWithoutScheduler(room, MDM_GF_GAME, SUB_C_OUT_CARD))
        << "the banker's first discard went out on the thinking clock";
}

TEST_P(BotPlayerTest, AHandsEndIsLoggedWithEveryChairsScorePiaoAndWin) {
    registerAndList();
    seat();
    CMD_S_GameEnd end{};
    end.wProvideUser = 1;
    end.wLeftUser = 0xFFFF;
    // The win kind is logged in decimal, so 0x21 for chair 2 appears as 33 in the expected line.
    end.dwChiHuKind[2] = 0x21;
    const LONG scores[GAME_PLAYER] = {-12, -6, 18};
    const LONG piao[GAME_PLAYER] = {-2, -1, 3};
    std::memcpy(end.lGameScore, scores, sizeof scores);
    std::memcpy(end.lPiaoScore, piao, sizeof piao);
    const auto* raw = reinterpret_cast<const std::uint8_t*>(&end);
    testing::internal::CaptureStdout();
    ASSERT_TRUE(room.send(MDM_GF_GAME, SUB_S_GAME_END, Bytes(raw, raw + sizeof end)));
    // The outcome is kept in a variable so that the capture is ended before anything is asserted;
    // an ASSERT returning earlier would leave stdout captured.
    const bool ended = run([&] { return bot->handsPlayed() == 1; });
    const std::string log = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(ended);
    // The line break is part of the match, so nothing may follow the last number.
    // outcomesInBotLog() reads this same layout.
    EXPECT_NE(log.find("[bot1] hand 1 ended: scores -12 -6 18, piao -2 -1 3, wins 0 0 33\n"),
              std::string::npos)
        << log;
}

TEST_P(BotPlayerTest, ARefusedRegistrationEndsTheBotWithTheReason) {
    bot->start();
    ASSERT_TRUE(received(login, MDM_GP_LOGON, SUB_GP_USER_LOGIN));
    ASSERT_TRUE(login.send(1, 101, refusal("帐号或密码错误")));
    ASSERT_TRUE(received(login, MDM_GP_LOGON, SUB_GP_USER_REGISTER));
    // The first refusal leads to a registration; a refusal of that one leaves the bot nothing to
    // try, so it ends as failed.
    ASSERT_TRUE(login.send(1, 101, refusal("该帐号已被注册")));
    ASSERT_TRUE(run([&] { return bot->isFinished(); }));
    EXPECT_EQ(bot->state(), BotPlayer::State::Failed);
    // The reason went out as GBK and is compared as UTF-8, so this also covers the conversion
    // back.
    EXPECT_NE(bot->failure().find("该帐号已被注册"), std::string::npos);
    // The count is shared by all bots, so one that fails has to give up its place in it.
    EXPECT_EQ(BotPlayer::loggingInCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Transports, BotPlayerTest,
                         testing::Values(Transport::WorkerThreads, Transport::EventLoop),
                         [](const auto& info) {
                             // Names the instances by transport; by default they would be numbered
                             // 0 and 1.
                             return info.param == Transport::EventLoop ? "EventLoop"
                                                                       : "WorkerThreads";
                         });

TEST(BotCredentialsTest, ADigestIsMadeOnceAndKeptPerName) {
    tw::testing::ScopedSettingsFile settings;
    const std::string first = BotCredentials::digestFor("a");
    EXPECT_EQ(first.size(), 32u);
    // The second call has to return the stored digest instead of making another.
    EXPECT_EQ(BotCredentials::digestFor("a"), first);
    EXPECT_NE(BotCredentials::digestFor("b"), first);
    EXPECT_EQ(tw::UserDefault::shared().getStringForKey("botPasswordDigest.a"), first);
}

// Many names at once: one digest per name, the same as asked one by one afterwards, and a
// name given twice gets a single digest.
TEST(BotCredentialsTest, DigestsOfManyNamesAreKeptAsOneByOne) {
    tw::testing::ScopedSettingsFile settings;
    // Made before the batch, so that digestsFor() has to reuse a stored digest among new ones.
    const std::string kept = BotCredentials::digestFor("b");
    const auto digests = BotCredentials::digestsFor({"a", "b", "c", "a"});
    ASSERT_EQ(digests.size(), 4u);
    EXPECT_EQ(digests[1], kept);
    // Results follow the order of the names, duplicates included: "a" stands at 0 and 3 and has
    // the same digest in both places.
    EXPECT_EQ(digests[3], digests[0]);
    EXPECT_NE(digests[0], digests[2]);
    for (const auto& [name, digest] : {std::pair{"a", digests[0]}, std::pair{"c", digests[2]}}) {
        EXPECT_EQ(digest.size(), 32u);
        EXPECT_EQ(BotCredentials::digestFor(name), digest);
        EXPECT_EQ(
            tw::UserDefault::shared().getStringForKey(std::string("botPasswordDigest.") + name),
            digest);
    }
}

}  // namespace
