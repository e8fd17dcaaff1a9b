// The waiting screen's network jobs: the login against a loopback login server, and the
// room entry with its refusals.
#include "Classes/platform/GameMessage.h"
#include "Classes/platform/GameServerInfo.h"
#include "Classes/platform/GameSitFailed.h"
#include "Classes/scenes/LoadingScene.h"
#include "Classes/platform/PlatformCommands.h"
#include "Classes/platform/PlatformEvents.h"
#include "Classes/platform/PlazaClientRequest.h"
#include "Classes/platform/RoomClientRequest.h"
#include "Classes/platform/UserDictionary.h"
#include "Classes/plaza/GamePlazaScene.h"
#include "Classes/scenes/NetwrokProcessCenter.h"
#include "engine/core/NotificationCenter.h"
#include "engine/storage/UserDefault.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/MenuItem.h"
#include "tests/scenes/NetworkSceneSupport.h"
#include "tests/scenes/SceneTestSupport.h"

namespace {

// The fixed part of a login success payload, with fields placed by byte offset. The id 777 at
// offset 0 is the one SetUp puts in the own user record, and the name at offset 44 is GBK text.
WireBytes logonSuccess() {
    WireBytes bytes(76);
    bytes.u32(0, 777).u32(4, 5).u16(8, 3).u8(10, 1).text(44, gbkText("玩家"));
    return bytes;
}

// One 180-byte record of the room list. The value at offset 2 is derived from the id, so id 5
// gives 305, and the id also ends the room's name, which keeps the records distinguishable.
WireBytes serverEntry(std::uint16_t id) {
    WireBytes bytes(180);
    bytes.u16(2, static_cast<std::uint16_t>(300 + id))
        .u16(4, id)
        .u16(8, 7700)
        .text(16, "127.0.0.1");
    return bytes.u32(144, 10).text(148, gbkText("房间" + std::to_string(id)));
}

class LoadingSceneNetworkTest : public HeadlessSceneTest {
  protected:
    void SetUp() override {
        HeadlessSceneTest::SetUp();
        // The peer's port is known only at run time, so the address is stored here before a test
        // pushes its job. The unreachable-server test overwrites it afterwards.
        tw::UserDefault::shared().setStringForKey(PlazaClientRequest::kLoginHostKey,
                                                  "127.0.0.1:" + std::to_string(peer.port()));
        std::strcpy(app.getUserData()->szName, "玩家");
        std::strcpy(app.getUserData()->szPassword, "0123456789abcdef0123456789abcdef");
        // The room tests rely on this id: a posted record with 777 is the own player, any other id
        // is somebody else.
        app.getUserData()->dwUserID = 777;
        // The bottom of the scene stack. The waiting screen is pushed above it, so leaving that
        // screen makes root the running scene again.
        root = tw::Scene::create();
        harness.runWithScene(root);
        harness.frame();
    }

    // Puts the waiting screen for a job on the stack and runs one frame so that the push takes
    // effect. The layer is expected as the scene's first child; the cast gives null if something
    // else is there.
    LoadingScene* push(const LoadingSceneLink::Job& job) {
        tw::Scene* scene = LoadingScene::sceneWithJob(job);
        tw::Director::getInstance()->pushScene(scene, false);
        harness.frame();
        return dynamic_cast<LoadingScene*>(scene->getChildren().front());
    }

    // Describes a room on the loopback peer. A job receives only the raw pointer, so each test
    // keeps the returned reference in a local until it ends.
    tw::RefPtr<GameServerInfo> room() {
        auto server = tw::RefPtr<GameServerInfo>::adopt(new GameServerInfo());
        std::strcpy(server->szServerAddr, "127.0.0.1");
        std::strcpy(server->szServerName, "新手房");
        server->wServerPort = static_cast<WORD>(peer.port());
        return server;
    }

    // Builds a player record for the room events. adopt takes over the reference that new creates,
    // so a temporary passed to post lives until that statement ends.
    tw::RefPtr<GlobalUserData> user(DWORD id, WORD table, WORD chair, BYTE status) {
        auto record = tw::RefPtr<GlobalUserData>::adopt(new GlobalUserData());
        record->dwUserID = id;
        record->wTableID = table;
        record->wChairID = chair;
        record->cbUserStatus = status;
        return record;
    }

    // Stands in for the room client's events. Several tests check the outcome right after a post
    // without running a frame, so they depend on observers being called inside this call.
    void post(const char* name, tw::Ref* object) {
        tw::NotificationCenter::shared().postNotification(name, object);
    }

    // Answers the single button (or cancel) of the newest alert.
    void answerAlert(bool ok) {
        // The newest alert is the last of the list. With no alert the assertion leaves only this
        // helper, and the calling test goes on with its next line.
        std::vector<AlertView*> alerts = shownAlerts();
        ASSERT_FALSE(alerts.empty());
        if (ok) {
            alerts.back()->okMenuItemCallback(nullptr);
        } else {
            alerts.back()->cancelMenuItemCallback(nullptr);
        }
        harness.frame();
    }

    // Constructed with the fixture, before SetUp runs, which is why SetUp can already ask it for
    // its port.
    LoopbackServer peer;
    tw::Scene* root = nullptr;
};

TEST_F(LoadingSceneNetworkTest, ALoginGoesOnToTheRoomListOnceTheListIsComplete) {
    LoadingScene* loading = push({TargetLoginServer, false, nullptr});
    // The job begins half a second after the screen appears, so the status text and the first
    // packet are looked for only after that time.
    harness.advance(0.5);
    EXPECT_EQ(loading->statusText(), "正在登录，请稍候...");
    // runWithPeer drives the scene and the server until the condition holds; its result says
    // whether that happened.
    ASSERT_TRUE(runWithPeer(harness, peer, [&] { return peer.packets().size() == 1; }));
    EXPECT_EQ(peer.packets()[0].Command.wSubCmdID, 1) << "a login, not a registration";
    ASSERT_TRUE(peer.send(1, 100, logonSuccess().bytes()));
    ASSERT_TRUE(runWithPeer(harness, peer,
                            [&] { return loading->statusText() == "登录成功，准备进入大厅..."; }));
    // Once the login has succeeded the player can no longer cancel the move to the plaza.
    EXPECT_FALSE(loading->cancelItem()->isEnabled());
    Bytes entries;
    for (std::uint16_t id = 1; id <= 5; ++id) {
        // The records are laid end to end in a single packet: five times 180 is 900 bytes, with no
        // count or separator between them.
        const Bytes entry = serverEntry(id).bytes();
        entries.insert(entries.end(), entry.begin(), entry.end());
    }
    ASSERT_TRUE(peer.send(2, 103, entries));
    // The list data alone does not end the wait; this packet without a payload marks the list as
    // complete.
    ASSERT_TRUE(peer.send(2, 104));
    GamePlazaScene* plaza = nullptr;
    ASSERT_TRUE(runWithPeer(harness, peer, [&] {
        tw::Scene* running = tw::Director::getInstance()->getRunningScene();
        // The pointer is looked up afresh on each poll, since the running scene changes on the
        // way. A scene without children must not reach front().
        plaza = running && !running->getChildren().empty()
                    ? dynamic_cast<GamePlazaScene*>(running->getChildren().front())
                    : nullptr;
        // Finding the plaza is not enough: the stack is counted below, so the transition has to be
        // over first.
        return plaza != nullptr && !tw::Director::getInstance()->isTransitioning();
    }));
    harness.frame();
    // The five rooms sent above are spread over two pages.
    EXPECT_EQ(plaza->pages().size(), 2u);
    // Root and plaza make two. Had the plaza been pushed over the waiting screen, the stack would
    // hold three.
    EXPECT_EQ(tw::Director::getInstance()->getSceneStackSize(), 2u) << "in place of the loading";
}

TEST_F(LoadingSceneNetworkTest, ARegistrationSendsTheRegisterRequest) {
    // The job's second field turns the login into a registration: subcommand 3 goes out in place
    // of 1.
    push({TargetLoginServer, true, nullptr});
    harness.advance(0.5);
    ASSERT_TRUE(runWithPeer(harness, peer, [&] { return peer.packets().size() == 1; }));
    EXPECT_EQ(peer.packets()[0].Command.wSubCmdID, 3);
}

TEST_F(LoadingSceneNetworkTest, ARefusalShowsItsTextAndTheButtonGoesBack) {
    push({TargetLoginServer, false, nullptr});
    harness.advance(0.5);
    ASSERT_TRUE(runWithPeer(harness, peer, [&] { return peer.packets().size() == 1; }));
    // A refusal is a four-byte code followed by GBK text of variable length and its closing zero
    // byte.
    Bytes refusal = WireBytes(4).u32(0, 3).bytes();
    const std::string text = gbkText("帐号或密码错误");
    refusal.insert(refusal.end(), text.begin(), text.end());
    refusal.push_back(0);
    ASSERT_TRUE(peer.send(1, 101, refusal));
    ASSERT_TRUE(runWithPeer(harness, peer, [&] { return !shownAlerts().empty(); }));
    harness.frame();
    EXPECT_TRUE(harness.isTextShown("登陆失败"));
    EXPECT_TRUE(harness.isTextShown("帐号或密码错误"));
    // Dismissing the alert also leaves the waiting screen, which uncovers root.
    answerAlert(false);
    EXPECT_EQ(tw::Director::getInstance()->getRunningScene(), root);
}

TEST_F(LoadingSceneNetworkTest, AnUnreachableLoginServerIsReported) {
    int closedPort = 0;
    {
        // This server lives only for the block. Its port was free a moment ago and has no listener
        // once the block ends, so connecting to it fails.
        LoopbackServer gone;
        closedPort = gone.port();
    }
    tw::UserDefault::shared().setStringForKey(PlazaClientRequest::kLoginHostKey,
                                              "127.0.0.1:" + std::to_string(closedPort));
    push({TargetLoginServer, false, nullptr});
    harness.advance(0.5);
    ASSERT_TRUE(runWithPeer(harness, peer, [&] { return !shownAlerts().empty(); }));
    harness.frame();
    EXPECT_TRUE(harness.isTextShown("服务器连接失败，请检查网络连接是否正常"));
}

TEST_F(LoadingSceneNetworkTest, AnUnseatedPlayerAsksForAnySeatAndGoesOnWhenSeated) {
    tw::RefPtr<GameServerInfo> server = room();
    LoadingScene* loading = push({TargetRoomServer, false, server.get()});
    harness.advance(0.5);
    EXPECT_EQ(loading->statusText(), "正在进入房间，请稍候...");
    ASSERT_TRUE(runWithPeer(harness, peer, [&] { return peer.packets().size() == 1; }));
    // The own player enters with neither table nor chair, INVALID_TABLE serving for both, which is
    // what leads to a seat request.
    post(EVENT_USER_COME, user(777, INVALID_TABLE, INVALID_TABLE, 1).get());
    // A second player, already seated, who brings the dictionary to the two entries counted below.
    post(EVENT_USER_COME, user(778, 0, 1, 2).get());
    // The table information triggers the decision: with the own player unseated, the screen asks
    // for a seat.
    post(EVENT_TABLE_INFO, nullptr);
    EXPECT_EQ(loading->statusText(), "正在进入游戏，请稍候...");
    ASSERT_TRUE(runWithPeer(
        harness, peer, [&] { return !packetsOf(peer, MDM_GR_USER, SUB_GR_USER_SIT_REQ).empty(); }));
    const Bytes sit = packetsOf(peer, MDM_GR_USER, SUB_GR_USER_SIT_REQ)[0].Payload;
    // Both 16-bit fields arrive low byte first; 0xFF | 0xFF00 gives 0xFFFF. That value in the
    // table and the chair field asks for any seat.
    EXPECT_EQ(sit[0] | sit[1] << 8, 0xFFFF);
    EXPECT_EQ(sit[2] | sit[3] << 8, 0xFFFF);
    // Asking for a seat does not open the game; that waits until the server reports the player
    // seated.
    EXPECT_EQ(NetwrokProcessCenter::sharedProcessCenter(), nullptr);
    post(EVENT_USER_STATUS, user(777, 4, 2, 2).get());
    ASSERT_NE(NetwrokProcessCenter::sharedProcessCenter(), nullptr);
    EXPECT_EQ(app.getUserData()->wTableID, 4);
    // The status changed the record of 777 in place, so there are still two entries, not three.
    EXPECT_EQ(loading->userDictionary()->count(), 2u);
    EXPECT_EQ(
        NetwrokProcessCenter::sharedProcessCenter()->userDictionary()->userWithID(777)->wChairID,
        2);
    EXPECT_FALSE(loading->cancelItem()->isEnabled());
    // Another status for the same seat arrives while the scene change is under way; the game scene
    // must still come up normally.
    post(EVENT_USER_STATUS, user(777, 4, 2, 3).get());
    harness.advance(1.3);
    EXPECT_EQ(NetwrokProcessCenter::sharedProcessCenter()->getParent(),
              tw::Director::getInstance()->getRunningScene());
    // The connection outlives the waiting screen, so the game scene has to take over as its
    // delegate.
    EXPECT_EQ(NetwrokProcessCenter::sharedProcessCenter()->roomClient()->getDelegate(),
              NetwrokProcessCenter::sharedProcessCenter());
}

TEST_F(LoadingSceneNetworkTest, AnAlreadySeatedPlayerGoesStraightOnWithoutASeatRequest) {
    tw::RefPtr<GameServerInfo> server = room();
    push({TargetRoomServer, false, server.get()});
    harness.advance(0.5);
    post(EVENT_USER_COME, user(777, 3, 0, 5).get());
    post(EVENT_TABLE_INFO, nullptr);
    ASSERT_NE(NetwrokProcessCenter::sharedProcessCenter(), nullptr);
    EXPECT_EQ(NetwrokProcessCenter::sharedProcessCenter()->ownTableID(), 3);
    // The result is not asserted. This only gives the peer time to receive what was sent, so that
    // the check for a missing seat request is not made too early.
    runWithPeer(harness, peer, [&] { return peer.packets().size() >= 1; });
    EXPECT_TRUE(packetsOf(peer, MDM_GR_USER, SUB_GR_USER_SIT_REQ).empty());
}

TEST_F(LoadingSceneNetworkTest, ASeatRefusedForLackOfGoldOffersReliefUpTo999Gold) {
    struct Case {
        long gold;
        bool relief;
    };
    // The two cases sit on either side of the limit: 999 gold still gets the relief alert with tag
    // 102, 1000 gets the one with tag 103.
    for (const Case& c : {Case{999, true}, Case{1000, false}}) {
        tw::RefPtr<GameServerInfo> server = room();
        LoadingScene* loading = push({TargetRoomServer, false, server.get()});
        harness.advance(0.5);
        // The relief request travels over the room connection, so the peer must have its client
        // before the refusal is posted.
        ASSERT_TRUE(runWithPeer(harness, peer, [&] { return peer.hasClient(); }));
        app.getUserData()->UserScore.lGold = c.gold;
        auto failed = tw::RefPtr<GameSitFailed>::adopt(new GameSitFailed());
        std::strcpy(failed->szDescribe, "金币不足");
        // This flag marks the refusal as one for lack of gold; the amount in the own record then
        // selects the alert.
        failed->cbLackGold = 1;
        post(EVENT_SIT_FAILED, failed.get());
        harness.frame();
        ASSERT_EQ(shownAlerts().size(), 1u);
        EXPECT_EQ(shownAlerts()[0]->getTag(), c.relief ? 102 : 103) << c.gold;
        answerAlert(true);
        if (c.relief) {
            ASSERT_TRUE(runWithPeer(harness, peer, [&] {
                return !packetsOf(peer, MDM_GR_USER, SUB_GR_USER_POOR).empty();
            }));
            EXPECT_TRUE(shownAlerts().empty()) << "the screen stays and waits";
        } else {
            harness.frame();
            EXPECT_TRUE(harness.isTextShown("充值提示"));
        }
        EXPECT_EQ(tw::Director::getInstance()->getRunningScene(), loading->getParent());
        // Leaves the screen so that the next case starts from root and again finds exactly one
        // alert.
        loading->backItemCallback(nullptr);
        harness.frame();
    }
}

TEST_F(LoadingSceneNetworkTest, OnlyTheDialogBitsOfARoomMessageShowAnAlert) {
    tw::RefPtr<GameServerInfo> server = room();
    push({TargetRoomServer, false, server.get()});
    harness.advance(0.5);
    struct Case {
        WORD type;
        bool shown;
    };
    // Each case sets a single bit. 0x0002, 0x1000, 0x2000 and 0x4000 raise an alert, while 0x0001
    // and 0x0100 pass silently.
    for (const Case& c : {Case{0x0001, false}, Case{0x0002, true}, Case{0x1000, true},
                          Case{0x2000, true}, Case{0x4000, true}, Case{0x0100, false}}) {
        auto message = tw::RefPtr<GameMessage>::adopt(new GameMessage());
        message->wMessageType = c.type;
        std::strcpy(message->szContent, "维护通知");
        post(EVENT_ROOM_SYSTEM_MESSAGE, message.get());
        EXPECT_EQ(shownAlerts().empty(), !c.shown) << c.type;
        // Clears the alert of this case, or the next silent type would seem to have shown one.
        for (AlertView* alert : shownAlerts()) alert->removeFromParent();
    }
}

TEST_F(LoadingSceneNetworkTest, ALostRoomConnectionIsReportedAndFlagged) {
    tw::RefPtr<GameServerInfo> server = room();
    LoadingScene* loading = push({TargetRoomServer, false, server.get()});
    harness.advance(0.5);
    // The delegate method is called directly, so the test does not depend on when a closed socket
    // is noticed.
    loading->RoomClientDisconnectWithError();
    harness.frame();
    EXPECT_TRUE(loading->isDisconnected());
    EXPECT_TRUE(harness.isTextShown("进入房间失败"));
    EXPECT_TRUE(harness.isTextShown("服务器连接失败，请检查网络连接是否正常"));
}

}  // namespace
