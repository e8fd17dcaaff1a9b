// The online game scene against a loopback room peer: the idle table's choices, the hand's
// end, auto-play, rejoining a running hand, the room's users, chat, system messages, leaving
// and the reconnection.
#include "Classes/platform/GameMessage.h"
#include "Classes/platform/GameServerInfo.h"
#include "Classes/platform/GameStatusFree.h"
#include "Classes/platform/GameStatusPlay.h"
#include "Classes/platform/GameUserChat.h"
#include "Classes/platform/PlatformCommands.h"
#include "Classes/platform/PlatformEvents.h"
#include "Classes/platform/RoomClientRequest.h"
#include "Classes/platform/UserDictionary.h"
#include "Classes/rules/ActionCodes.h"
#include "Classes/scenes/NetwrokProcessCenter.h"
#include "Classes/table/GameEndInfo.h"
#include "Classes/table/GameOutCard.h"
#include "Classes/table/GameProtocol.h"
#include "Classes/table/GameSendCard.h"
#include "Classes/table/GameStartInfo.h"
#include "Classes/table/GameUserTrustee.h"
#include "Classes/view/GameEndLayer.h"
#include "Classes/view/LanternMessageLayer.h"
#include "Classes/view/OperateNofifyControl.h"
#include "Classes/view/SparrowCardLayer.h"
#include "Classes/view/StusteeStatusLayer.h"
#include "Classes/view/TimerBackLayer.h"
#include "Classes/view/UserFaceInfo.h"
#include "engine/core/NotificationCenter.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Sprite.h"
#include "tests/scenes/NetworkSceneSupport.h"
#include "tests/scenes/SceneTestSupport.h"

namespace {

// Drives one NetwrokProcessCenter scene with hand-built records: the tests post events through
// NotificationCenter or call the scene's callbacks directly, then look at its state and at the
// packets the loopback peer took. Two clocks are in play. harness.advance moves the virtual time
// on which the scene's delays run, while waitFor polls the peer in real time with the virtual
// clock stopped, so a packet found that way needed no delay. The fixture pushes the scene over an
// empty root scene, so leaving the table shows as root running again.
constexpr DWORD kOwnID = 777;
// Counted from zero, while the title counts from one: table 4 is shown as 5号桌.
constexpr WORD kTable = 4;
// The neighbours sit on chairs 0 (left) and 1 (right), so the three chairs of the table are all
// taken.
constexpr WORD kOwnChair = 2;

// Starts each test with the scene connected and seated: the own user, two neighbours, and one user
// at another table.
class NetwrokProcessCenterTest : public HeadlessSceneTest {
  protected:
    void SetUp() override {
        HeadlessSceneTest::SetUp();
        app.isNetworkGame = true;
        // The own user exists twice, in the app's user data and in the room's dictionary. Both
        // must carry the same ID, table and chair for the scene to find its own seat.
        GlobalUserData* own = app.getUserData();
        own->dwUserID = kOwnID;
        own->wTableID = kTable;
        own->wChairID = kOwnChair;
        own->cbUserStatus = 2;
        std::strcpy(own->szName, "我");
        server = tw::RefPtr<GameServerInfo>::adopt(new GameServerInfo());
        std::strcpy(server->szServerAddr, "127.0.0.1");
        std::strcpy(server->szServerName, "新手房");
        // The peer's port is known only at run time, so it is read from the peer that already
        // listens.
        server->wServerPort = static_cast<WORD>(peer.port());
        users = tw::RefPtr<UserDictionary>::adopt(new UserDictionary());
        // The RefPtr that user() returns dies at the end of the statement, so the dictionary has
        // to hold on to what it needs by itself.
        users->setUser(user(kOwnID, "我", kTable, kOwnChair, 2, 1).get());
        users->setUser(user(778, "左家", kTable, 0, 3, 1).get());
        users->setUser(user(779, "右家", kTable, 1, 2, 2).get());
        // Has chair 0 like the left neighbour but sits at table 7, so code that looked at the
        // chair alone would mix the two up.
        users->setUser(user(900, "远客", 7, 0, 2, 1).get());
        client = tw::RefPtr<RoomClientRequest>::adopt(new RoomClientRequest(server.get()));
        // The empty scene at the bottom of the stack gives the table something to return to, and
        // gives the leaving tests something to compare with.
        root = tw::Scene::create();
        harness.runWithScene(root);
        harness.frame();
        game =
            NetwrokProcessCenter::processWithClientRequest(client.get(), server.get(), users.get());
        ASSERT_NE(game, nullptr);
        tw::Scene* scene = tw::Scene::create();
        scene->addChild(game);
        tw::Director::getInstance()->pushScene(scene, false);
        harness.frame();
        harness.frame();
        // Once the enter-table packet has arrived the connection is known to stand, and what a
        // test triggers is sent after it. Frames run during this wait, unlike in waitFor.
        ASSERT_TRUE(runWithPeer(harness, peer, [&] {
            return !packetsOf(peer, MDM_GF_FRAME, SUB_GF_ENTER_TABLE).empty();
        }));
    }
    void TearDown() override {
        // Members live on until the fixture's destructor, which runs after TearDown, so the client
        // is dropped by hand before the base class cleans up.
        client.reset();
        HeadlessSceneTest::TearDown();
    }

    static tw::RefPtr<GlobalUserData> user(DWORD id, const char* name, WORD table, WORD chair,
                                           BYTE status, BYTE gender) {
        auto record = tw::RefPtr<GlobalUserData>::adopt(new GlobalUserData());
        record->dwUserID = id;
        std::strcpy(record->szName, name);
        record->wTableID = table;
        record->wChairID = chair;
        record->cbUserStatus = status;
        record->cbGender = gender;
        return record;
    }

    // The tests look at the result right after this call, so they rely on the observers running
    // before it returns. The caller's RefPtr keeps the record alive meanwhile.
    void post(const char* name, tw::Ref* object) {
        tw::NotificationCenter::shared().postNotification(name, object);
    }

    // The first idle record decides the menu: three piao buttons with the flag set, one start
    // button without it.
    void idleTable(bool piao) {
        auto status = tw::RefPtr<GameStatusFree>::adopt(new GameStatusFree());
        status->cbPiaoEnabled = piao ? 1 : 0;
        post(EVENT_GAME_SCENE, status.get());
    }

    // Deals the own player thirteen tiles with chair 0 as banker and first to act, so the own
    // chair has nothing to do yet. The pair of 0x35 at the end is what a discarded 0x35 could be
    // matched with.
    void startHand() {
        auto start = tw::RefPtr<GameStartInfo>::adopt(new GameStartInfo());
        start->wBankerUser = 0;
        start->wCurrentUser = 0;
        const std::uint8_t hand[] = {0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x21,
                                     0x22, 0x23, 0x27, 0x28, 0x35, 0x35};
        std::copy(std::begin(hand), std::end(hand), start->cbCardData);
        post(EVENT_GAME_START, start.get());
    }

    // A hand that nobody won and nobody left, as when the wall runs out. Tests that need winners
    // or a declared hand fill those fields in afterwards.
    tw::RefPtr<GameEndInfo> handEnd() {
        auto end = tw::RefPtr<GameEndInfo>::adopt(new GameEndInfo());
        end->wProvideUser = INVALID_CHAIR;
        end->wLeftUser = INVALID_CHAIR;
        return end;
    }

    // The packets the peer received for a command, waiting (with the clock standing still)
    // until there are `count`.
    std::vector<LoopbackServer::Packet> waitFor(std::uint16_t main, std::uint16_t sub,
                                                std::size_t count = 1) {
        // A timeout is not reported here: the caller then gets the shorter list, and its own check
        // of the size fails.
        waitForPeer(peer, [&] { return packetsOf(peer, main, sub).size() >= count; });
        return packetsOf(peer, main, sub);
    }

    // Counts the effects played since the audio log was last cleared, each once if its file name
    // contains the part.
    int countEffectsWith(const std::string& part) const {
        int count = 0;
        for (const std::string& file : harness.effectsPlayed()) {
            count += file.find(part) != std::string::npos ? 1 : 0;
        }
        return count;
    }

    // The dialogs are told apart by their tags, listed in the order shown.
    std::vector<int> alertTags() const {
        std::vector<int> tags;
        for (AlertView* alert : shownAlerts()) tags.push_back(alert->getTag());
        return tags;
    }

    // Declared first and therefore destroyed last among these members, so the peer outlives the
    // client that talks to it.
    LoopbackServer peer;
    tw::RefPtr<GameServerInfo> server;
    tw::RefPtr<UserDictionary> users;
    tw::RefPtr<RoomClientRequest> client;
    tw::Scene* root = nullptr;
    // The fixture holds no reference to the scene, so tests stop using this pointer once root is
    // running again.
    NetwrokProcessCenter* game = nullptr;
};

TEST_F(NetwrokProcessCenterTest, TheTableShowsTheRoomTitleAndThePanelsOfItsPlayers) {
    EXPECT_EQ(NetwrokProcessCenter::sharedProcessCenter(), game);
    EXPECT_EQ(TableCommandSink::ofMode(true), game);
    EXPECT_TRUE(harness.isTextShown("新手房\n5号桌"));
    for (int chair = 0; chair < 3; ++chair) EXPECT_NE(game->panelOfChair(chair), nullptr);
    EXPECT_EQ(game->ownChair(), kOwnChair);
}

// Picking a piao sends two packets: the choice at once and the ready after one second. The ready
// is missing at 0.9 s and present at 0.9 + 0.15 = 1.05 s.
TEST_F(NetwrokProcessCenterTest, PiaoButtonsStand100ApartAndAChoiceSendsTheReadyASecondLater) {
    idleTable(true);
    ASSERT_NE(game->startMenu(), nullptr);
    std::vector<float> xs;
    for (tw::Node* item : game->startMenu()->getChildren()) xs.push_back(item->getPositionX());
    EXPECT_EQ(xs, (std::vector<float>{0, 100, 200}));
    EXPECT_TRUE(game->clock()->isCounting());
    // The third button, at x = 200, stands for a piao of 2, which is the single payload byte
    // expected below.
    auto* piaoTwo = dynamic_cast<tw::MenuItem*>(game->startMenu()->getChildren()[2]);
    piaoTwo->activate();
    EXPECT_FALSE(game->startMenu()->isVisible());
    EXPECT_FALSE(game->clock()->isCounting());
    const auto piao = waitFor(MDM_GF_GAME, SUB_C_PIAO_CARD);
    ASSERT_EQ(piao.size(), 1u);
    EXPECT_EQ(piao[0].Payload, Bytes{2});
    harness.advance(0.9);
    // One pump is enough to look for a packet that must not be there; waitFor would spend its full
    // ten seconds on it.
    peer.pump();
    EXPECT_TRUE(packetsOf(peer, MDM_GF_FRAME, SUB_GF_USER_READY).empty());
    harness.advance(0.15);
    EXPECT_EQ(waitFor(MDM_GF_FRAME, SUB_GF_USER_READY).size(), 1u);
}

// No virtual time passes between the press and the wait, so a ready that was delayed as in the
// piao case would not be found.
TEST_F(NetwrokProcessCenterTest, WithoutPiaoTheStartButtonSendsTheReadyAtOnce) {
    idleTable(false);
    ASSERT_EQ(game->startMenu()->getChildrenCount(), 1u);
    dynamic_cast<tw::MenuItem*>(game->startMenu()->getChildren()[0])->activate();
    EXPECT_EQ(waitFor(MDM_GF_FRAME, SUB_GF_USER_READY).size(), 1u);
    EXPECT_TRUE(packetsOf(peer, MDM_GF_GAME, SUB_C_PIAO_CARD).empty());
    idleTable(true);
    EXPECT_TRUE(game->startMenu()->isVisible());
    EXPECT_EQ(game->startMenu()->getChildrenCount(), 1u) << "the menu is made once";
}

// In virtual seconds: deal at 0, the banker's discard and the own draw at 1, first look at the
// clock at 3, last look at 11. The start planned for 8 falls in between and must not move the
// clock to the banker's seat.
TEST_F(NetwrokProcessCenterTest, AClockDueForATurnThatHasEndedIsNotStarted) {
    startHand();  // the banker's clock is due 8 s after the deal
    harness.advance(1);
    auto discard = tw::RefPtr<GameOutCard>::adopt(new GameOutCard());
    discard->wOutCardUser = 0;
    discard->cbOutCardData = 0x35;
    post(EVENT_OUT_CARD, discard.get());
    // The draw hands the turn to the own chair, which is what makes the banker's planned clock out
    // of date.
    auto draw = tw::RefPtr<GameSendCard>::adopt(new GameSendCard());
    draw->cbCardData = 0x19;
    draw->wCurrentUser = kOwnChair;
    draw->wSendCardUser = kOwnChair;
    post(EVENT_SEND_CARD, draw.get());
    harness.advance(2);
    ASSERT_TRUE(game->clock()->isVisible());
    const int ownSeat = game->clock()->clockSeat();
    harness.advance(8);
    EXPECT_EQ(game->clock()->clockSeat(), ownSeat) << "still the drawing player's turn";
    EXPECT_GT(game->clock()->secondsLeft(), 19 - 10) << "the clock was not started again";
}

// The own chair provides the tile and both neighbours win on it. The number at the end of the
// voice file is the winner's gender, 1 for chair 0 and 2 for chair 1, so one file of each is
// expected.
TEST_F(NetwrokProcessCenterTest, EveryWinnerGetsTheWinVoice) {
    idleTable(false);
    startHand();
    EXPECT_TRUE(game->isPlaying());
    // Drops the sounds of the deal, so that only those of the hand's end are counted.
    harness.clearAudioLog();
    tw::RefPtr<GameEndInfo> end = handEnd();
    end->wProvideUser = 2;
    end->dwChiHuKind[0] = WIK_CHI_HU;
    end->dwChiHuKind[1] = WIK_CHI_HU;
    post(EVENT_GAME_END, end.get());
    EXPECT_FALSE(game->isPlaying());
    EXPECT_EQ(countEffectsWith("_CHI_HU_1.wav"), 1) << "the left player is male";
    EXPECT_EQ(countEffectsWith("_CHI_HU_2.wav"), 1) << "the right player is female";
    EXPECT_EQ(game->clock()->secondsLeft(), 30);
    harness.advance(3.1);
    EXPECT_TRUE(game->isResultShown());
}

// Nobody wins in either case. Without a declared hand the draw sign appears and no result follows;
// with chair 1 declared it is the other way round. Both cases run on the same scene, so the second
// also shows that a new hand can start after a draw.
TEST_F(NetwrokProcessCenterTest, AnEmptyWallShowsTheResultOnlyAfterADeclaredHand) {
    struct Case {
        bool declared;
        bool result;
    };
    for (const Case& c : {Case{false, false}, Case{true, true}}) {
        idleTable(false);
        // Called directly with no sender, in place of a press on the start button.
        game->startgameCallback(nullptr);
        startHand();
        harness.clearAudioLog();
        tw::RefPtr<GameEndInfo> end = handEnd();
        end->bMingPai[1] = c.declared ? 1 : 0;
        post(EVENT_GAME_END, end.get());
        EXPECT_EQ(countEffect("GAME_LOST.wav"), 1);
        EXPECT_EQ(game->drawSign()->isVisible(), !c.result);
        harness.advance(3.1);
        EXPECT_EQ(game->isResultShown(), c.result);
        if (c.result) {
            // The result lies over the table as a scene of its own, so popping it brings the table
            // back.
            tw::Director::getInstance()->popScene();
            harness.frame();
            EXPECT_FALSE(game->isResultShown()) << "left with the next-hand button";
        }
    }
}

TEST_F(NetwrokProcessCenterTest, TheAutoPlayButtonOnlyAsksAndTheServersAnswerSlidesTheBarIn) {
    const float hiddenY = game->stusteeLayer()->getPositionY();
    // A press disables the button without moving the bar. It is usable again by 0.5 + 1.6 = 2.1 s
    // although no answer has come, so a lost request does not lock it.
    game->setStusteeStatusCallback(game->trusteeItem());
    EXPECT_FALSE(game->trusteeItem()->isEnabled());
    EXPECT_EQ(waitFor(MDM_GF_GAME, SUB_C_TRUSTEE)[0].Payload, Bytes{1});
    harness.advance(0.5);
    EXPECT_FLOAT_EQ(game->stusteeLayer()->getPositionY(), hiddenY);
    harness.advance(1.6);
    EXPECT_TRUE(game->trusteeItem()->isEnabled());
    auto answer = tw::RefPtr<GameUserTrustee>::adopt(new GameUserTrustee());
    answer->wChairID = kOwnChair;
    answer->bTrustee = 1;
    post(EVENT_GAME_TRUSTEE, answer.get());
    harness.advance(0.3);
    EXPECT_FLOAT_EQ(game->stusteeLayer()->getPositionY(), 0);
    EXPECT_TRUE(game->panelOfChair(kOwnChair)->isTrustee());
    // With auto-play now on, the same callback asks for the opposite and sends 0. It also works
    // without a sender.
    game->setStusteeStatusCallback(nullptr);
    // The earlier request stays in the peer's list, so this waits for two packets and reads the
    // second.
    EXPECT_EQ(waitFor(MDM_GF_GAME, SUB_C_TRUSTEE, 2)[1].Payload, Bytes{0});
}

// The record describes a hand stopped at an offer: chair 0 has just discarded 0x35, the own hand
// holds two of them, and the action mask therefore offers WIK_PENG.
TEST_F(NetwrokProcessCenterTest, RejoiningAHandWithAPendingOfferShowsThePromptLater) {
    auto status = tw::RefPtr<GameStatusPlay>::adopt(new GameStatusPlay());
    status->wBankerUser = 0;
    status->wCurrentUser = 0;
    status->wOutCardUser = 0;
    status->cbOutCardData = 0x35;
    // The discard appears twice in the record, as the tile last thrown and as the only entry of
    // chair 0's pile, whose count must match.
    status->cbDiscardCount[0] = 1;
    status->cbDiscardCard[0][0] = 0x35;
    status->cbLeftCardCount = 30;
    status->cbCardCount = 13;
    const std::uint8_t hand[] = {0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x21,
                                 0x22, 0x23, 0x27, 0x28, 0x35, 0x35};
    std::copy(std::begin(hand), std::end(hand), status->cbCardData);
    status->cbActionCard = 0x35;
    status->cbActionMask = WIK_PENG;
    status->cbMingFlag[1] = 1;
    status->cbPiaoEnabled = 1;
    post(EVENT_GAME_PLAY, status.get());
    EXPECT_TRUE(game->isPlaying());
    ASSERT_NE(game->startMenu(), nullptr);
    EXPECT_FALSE(game->startMenu()->isVisible());
    // The piao menu is built even though the hand is running, and stays hidden.
    EXPECT_EQ(game->startMenu()->getChildrenCount(), 3u);
    EXPECT_TRUE(game->panelOfChair(0)->bankerIcon() &&
                game->panelOfChair(0)->bankerIcon()->isVisible());
    EXPECT_TRUE(game->panelOfChair(1)->mingIcon() &&
                game->panelOfChair(1)->mingIcon()->isVisible());
    // Brackets the delay of the prompt: still hidden at 2.4 s, shown at 2.4 + 0.2 = 2.6 s.
    harness.advance(2.4);
    EXPECT_TRUE(game->tableLayer()->operateControl()->isHidden());
    harness.advance(0.2);
    EXPECT_FALSE(game->tableLayer()->operateControl()->isHidden());
}

// The sender's table decides where a line goes: user 900 at table 7 reaches the marquee, user 778
// at the own table gets a bubble on panel 0. A target of 0 means everyone (大家), another ID is
// replaced by that user's name. A null marquee in a case stands for the bubble.
TEST_F(NetwrokProcessCenterTest, ChatFromTheOwnTableShowsInItsBubbleAndFromElsewhereInTheMarquee) {
    struct Case {
        DWORD from, to;
        const char* marquee;
    };
    for (const Case& c : {Case{900, 0, "[远客]对大家说:你好"},
                          Case{900, 779, "[远客]对[右家]说:你好"}, Case{778, 0, nullptr}}) {
        auto chat = tw::RefPtr<GameUserChat>::adopt(new GameUserChat());
        chat->dwSendUserID = c.from;
        chat->dwTargetUserID = c.to;
        std::strcpy(chat->szChatMessage, "你好");
        post(EVENT_USER_CHAT, chat.get());
        if (c.marquee) {
            ASSERT_NE(game->marqueeLayer(), nullptr);
            const auto& queue = game->marqueeLayer()->queue();
            bool found = false;
            // The line may still be queued or already be on screen, and either counts. The queue
            // is read before the next frame, which may take the line out of it.
            for (const std::string& line : queue)
                found = found || line.find(c.marquee) != std::string::npos;
            harness.frame();
            EXPECT_TRUE(found || harness.isTextShown(c.marquee)) << c.marquee;
        } else {
            EXPECT_NE(game->panelOfChair(0)->chatBubble(), nullptr);
            EXPECT_TRUE(game->panelOfChair(0)->chatBubble()->isVisible());
        }
    }
}

TEST_F(NetwrokProcessCenterTest, SystemMessagesRaiseTheirDialogsInOrder) {
    auto message = tw::RefPtr<GameMessage>::adopt(new GameMessage());
    // The type is a set of bits, and one message can raise a dialog for each of two bits.
    message->wMessageType = 0x2000 | 0x0002;
    std::strcpy(message->szContent, "公告");
    post(EVENT_ROOM_SYSTEM_MESSAGE, message.get());
    EXPECT_EQ(alertTags(), (std::vector<int>{204, 203}));
    // shownAlerts returns its own vector, so removing the alerts does not disturb the loop over
    // them.
    for (AlertView* alert : shownAlerts()) alert->removeFromParent();
    // This type goes to the marquee alone: no dialog, and reconnecting stays allowed.
    message->wMessageType = 0x0001;
    post(EVENT_ROOM_SYSTEM_MESSAGE, message.get());
    EXPECT_TRUE(alertTags().empty());
    ASSERT_NE(game->marqueeLayer(), nullptr);
    EXPECT_TRUE(game->canReconnect());
    // This type sends the player away: reconnecting is switched off and the leave request goes out
    // before the dialog is answered. Closing the dialog then returns to root.
    message->wMessageType = 0x4000;
    post(EVENT_ROOM_SYSTEM_MESSAGE, message.get());
    EXPECT_EQ(alertTags(), (std::vector<int>{202}));
    EXPECT_FALSE(game->canReconnect());
    EXPECT_EQ(waitFor(MDM_GR_USER, SUB_GR_USER_LEFT_GAME_REQ).size(), 1u);
    shownAlerts()[0]->cancelMenuItemCallback(nullptr);
    harness.frame();
    EXPECT_EQ(tw::Director::getInstance()->getRunningScene(), root);
}

TEST_F(NetwrokProcessCenterTest, TheBackButtonAsksDuringAHandAndLeavesAtOnceBetweenHands) {
    startHand();
    game->backGameCallback(nullptr);
    EXPECT_EQ(alertTags(), (std::vector<int>{201}));
    // Text counts as shown only once it has been drawn, so if the first look fails the comma
    // expression runs one frame and looks again.
    EXPECT_TRUE(harness.isTextShown("游戏警告") ||
                (harness.frame(), harness.isTextShown("游戏警告")));
    shownAlerts()[0]->cancelMenuItemCallback(nullptr);
    // Longer than the delay before leaving, which lies between 0.4 and 0.6 s below, so a cancel
    // that left after all would be noticed.
    harness.advance(1);
    EXPECT_EQ(tw::Director::getInstance()->getRunningScene(), game->getParent());
    EXPECT_TRUE(game->canReconnect());

    post(EVENT_GAME_END, handEnd().get());
    game->backGameCallback(nullptr);
    EXPECT_FALSE(game->canReconnect());
    // Between hands the scene asks to stand up; during a hand, as in the next test, it sends the
    // leave request instead.
    EXPECT_EQ(waitFor(MDM_GR_USER, SUB_GR_USER_STANDUP_REQ).size(), 1u);
    // Brackets the delay before the scene is left: still there at 0.4 s, gone at 0.6 s.
    harness.advance(0.4);
    EXPECT_NE(tw::Director::getInstance()->getRunningScene(), root);
    harness.advance(0.2);
    EXPECT_EQ(tw::Director::getInstance()->getRunningScene(), root);
}

// The counterpart to cancelling the warning: OK switches reconnecting off at once, and root runs
// again within 0.6 s.
TEST_F(NetwrokProcessCenterTest, LeavingDuringAHandAfterTheWarningSendsTheLeaveRequest) {
    startHand();
    game->backGameCallback(nullptr);
    shownAlerts()[0]->okMenuItemCallback(nullptr);
    EXPECT_FALSE(game->canReconnect());
    EXPECT_EQ(waitFor(MDM_GR_USER, SUB_GR_USER_LEFT_GAME_REQ).size(), 1u);
    harness.advance(0.6);
    EXPECT_EQ(tw::Director::getInstance()->getRunningScene(), root);
}

TEST_F(NetwrokProcessCenterTest, UsersLeavingTheTableLoseTheirPanelAndTheOwnUserIsAsked) {
    post(EVENT_USER_STATUS, user(779, "右家", INVALID_TABLE, INVALID_TABLE, 1, 2).get());
    EXPECT_EQ(game->panelOfChair(1), nullptr);
    // The order matters: status 4 comes first, so the record without a table that follows leaves
    // the seat alone, while the same kind of record removed user 779's panel.
    post(EVENT_USER_STATUS, user(778, "左家", kTable, 0, 4, 1).get());
    post(EVENT_USER_STATUS, user(778, "左家", INVALID_TABLE, INVALID_TABLE, 1, 1).get());
    EXPECT_NE(game->panelOfChair(0), nullptr) << "an offline player's seat stays";
    post(EVENT_USER_STATUS, user(778, "左家", kTable, 0, 3, 1).get());
    EXPECT_TRUE(game->panelOfChair(0)->readyIcon() &&
                game->panelOfChair(0)->readyIcon()->isVisible());
    // As a status change this only clears the own table. The dialog comes with EVENT_USER_COME, in
    // the next test.
    post(EVENT_USER_STATUS, user(kOwnID, "我", INVALID_TABLE, INVALID_TABLE, 1, 1).get());
    EXPECT_TRUE(alertTags().empty()) << "without a table nothing more is looked at";
    EXPECT_EQ(game->ownTableID(), INVALID_TABLE);
}

TEST_F(NetwrokProcessCenterTest, TheOwnUserAnnouncedWithoutATableIsSeatedAgainOnRequest) {
    post(EVENT_USER_COME, user(kOwnID, "我", INVALID_TABLE, INVALID_TABLE, 1, 1).get());
    EXPECT_EQ(alertTags(), (std::vector<int>{205}));
    EXPECT_FALSE(game->canReconnect());
    // Here the cancel callback does the work: it allows reconnecting again, clears the three
    // panels and sends the sit request.
    shownAlerts()[0]->cancelMenuItemCallback(nullptr);
    EXPECT_TRUE(game->canReconnect());
    for (int chair = 0; chair < 3; ++chair) EXPECT_EQ(game->panelOfChair(chair), nullptr);
    const auto sit = waitFor(MDM_GR_USER, SUB_GR_USER_SIT_REQ);
    ASSERT_EQ(sit.size(), 1u);
    EXPECT_EQ(sit[0].Payload[0], 0xFF);
}

TEST_F(NetwrokProcessCenterTest, ALostConnectionIsTriedAgainEveryFiveSecondsWhileAllowed) {
    game->RoomClientDisconnectWithError();
    // Holding a reference keeps the old wrapper alive, so a new one cannot reuse its address and
    // the pointer comparison below is valid.
    const tw::RefPtr<SocketDataWrapper> first(client->getSocketDataWrapper());
    EXPECT_TRUE(game->isDisconnected());
    EXPECT_EQ(users->count(), 0u);
    harness.advance(5.05);
    EXPECT_NE(client->getSocketDataWrapper(), first.get())
        << "a new connection within five seconds";
    // The enter-table packet was already in the peer's list after SetUp, so a list of exactly one
    // packet belongs to the new connection.
    ASSERT_TRUE(runWithPeer(harness, peer,
                            [&] { return !game->isDisconnected() && peer.packets().size() == 1; }));
    EXPECT_EQ(peer.packets()[0].Command.wMainCmdID, MDM_GR_LOGON) << "a new logon";
    auto closing = tw::RefPtr<GameMessage>::adopt(new GameMessage());
    closing->wMessageType = 0x4000;
    post(EVENT_ROOM_SYSTEM_MESSAGE, closing.get());
    EXPECT_FALSE(game->canReconnect());
    game->RoomClientDisconnectWithError();
    // The same comparison the other way round: an unchanged wrapper after 5.1 s means that no
    // attempt was made.
    const tw::RefPtr<SocketDataWrapper> lost(client->getSocketDataWrapper());
    harness.advance(5.1);
    EXPECT_EQ(client->getSocketDataWrapper(), lost.get())
        << "no attempt once the room sent the player away";
}

}  // namespace
