// Pictures of the network game's room list and of an online table (the idle table with the
// piao choice, then a hand in play with a chat line in the marquee), rendered offscreen into
// the folder named by TW_ONLINE_PICTURES for a person to look at. The table is fed the room
// client's records as a room server would send them. Skipped when the variable is not set or
// SDL cannot render offscreen here.
#include <string>

#include "Classes/platform/GameServerInfo.h"
#include "Classes/platform/GameStatusFree.h"
#include "Classes/platform/GameUserChat.h"
#include "Classes/platform/PlatformEvents.h"
#include "Classes/platform/RoomClientRequest.h"
#include "Classes/platform/ServerOnLineCount.h"
#include "Classes/platform/UserDictionary.h"
#include "Classes/plaza/GamePlazaScene.h"
#include "Classes/scenes/NetwrokProcessCenter.h"
#include "Classes/table/GameSendCard.h"
#include "Classes/table/GameStartInfo.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Random.h"
#include "engine/nodes/Scene.h"
#include "engine/scenes/Director.h"
#include "tests/scenes/SceneTestSupport.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/OffscreenPictureFixture.h"

namespace {

// Builds the room list and the online table from fixed records, lets virtual time pass until the
// wanted state is on screen, and captures it as a PNG. The checks go no further than that the
// table scene exists and each capture succeeds; the look is left to the viewer. Once the picture
// fixture is open, time is moved through pictures.advance. The table's pictures build on each
// other, since the hand starts from the idle table after a piao choice.
class OnlinePicturesTest : public HeadlessSceneTest {
  protected:
    void SetUp() override {
        HeadlessSceneTest::SetUp();
        // The harness must be set up before the fixture can take over its drawing. A skip here
        // keeps the test body from running.
        if (const std::string why = pictures.open(harness); !why.empty()) GTEST_SKIP() << why;
        // A fixed seed makes whatever is drawn at random come out the same in each run, so that
        // pictures can be compared.
        tw::seedRandom(5);
    }

    void show(tw::Node* layer) {
        tw::Scene* scene = tw::Scene::create();
        scene->addChild(layer);
        tw::Director::getInstance()->runWithScene(scene);
    }
    // Puts each user at table 4; a user meant for another table has to be moved afterwards.
    static tw::RefPtr<GlobalUserData> user(DWORD id, const char* name, WORD chair, BYTE gender,
                                           WORD face) {
        auto record = tw::RefPtr<GlobalUserData>::adopt(new GlobalUserData());
        record->dwUserID = id;
        std::snprintf(record->szName, sizeof record->szName, "%s", name);
        record->wTableID = 4;
        record->wChairID = chair;
        record->cbUserStatus = 2;
        record->cbGender = gender;
        record->wFaceID = face;
        record->UserScore.lGold = 1200;
        return record;
    }

    // A member of the derived class is destroyed before the inherited harness, so the backend is
    // handed back while the harness still exists.
    tw::testing::OffscreenPictureFixture pictures{"TW_ONLINE_PICTURES"};
};

TEST_F(OnlinePicturesTest, TheRoomList) {
    const char* names[] = {"新手房", "初级房", "中级房", "高级房", "大师房"};
    const unsigned long counts[] = {35, 190, 260, 340, 12};
    auto list = tw::RefPtr<GameServerList>::adopt(new GameServerList());
    for (int i = 0; i < 5; ++i) {
        auto server = tw::RefPtr<GameServerInfo>::adopt(new GameServerInfo());
        server->wKindID = static_cast<WORD>(300 + i);
        server->dwOnLineCount = counts[i];
        std::snprintf(server->szServerName, sizeof server->szServerName, "%s", names[i]);
        // The loop's own reference ends with each pass, so the list has to keep the server by
        // itself.
        list->append(server.get());
    }
    show(GamePlazaScene::gameWithServerList(list.get()));
    pictures.advance(0.5);
    ASSERT_TRUE(pictures.capture("online-room-list.png"));
    // The key focus on the second room, then on the fifth, on the second page.
    tw::KeyDispatcher* keys = tw::Director::getInstance()->getKeyDispatcher();
    // Each Tab moves the focus on by one room: two presses reach the second, and three more reach
    // the fifth.
    for (int n = 0; n < 2; ++n) keys->handle(tw::KeyEvent{tw::KeyCode::Tab, false});
    pictures.advance(0.5);
    ASSERT_TRUE(pictures.capture("online-room-list-focus.png"));
    for (int n = 0; n < 3; ++n) keys->handle(tw::KeyEvent{tw::KeyCode::Tab, false});
    pictures.advance(0.5);
    ASSERT_TRUE(pictures.capture("online-room-list-focus-page2.png"));
}

TEST_F(OnlinePicturesTest, AnOnlineTableBeforeAndDuringAHand) {
    // Gives the client a port to connect to. It is never pumped, since the table's state comes
    // from the records posted below.
    LoopbackServer peer;
    app.isNetworkGame = true;
    GlobalUserData* own = app.getUserData();
    *own = *user(777, "我", 2, 1, 3);
    auto server = tw::RefPtr<GameServerInfo>::adopt(new GameServerInfo());
    std::snprintf(server->szServerAddr, sizeof server->szServerAddr, "127.0.0.1");
    std::snprintf(server->szServerName, sizeof server->szServerName, "新手房");
    server->wServerPort = static_cast<WORD>(peer.port());
    auto users = tw::RefPtr<UserDictionary>::adopt(new UserDictionary());
    users->setUser(user(777, "我", 2, 1, 3).get());
    users->setUser(user(778, "左邻", 0, 1, 17).get());
    users->setUser(user(779, "右舍", 1, 2, 42).get());
    users->setUser(user(900, "远客", 0, 2, 60).get());
    // Chair 0 of table 4 already belongs to user 778. The move to table 9 avoids two users on one
    // seat and sends this user's chat to the marquee instead of a bubble.
    users->userWithID(900)->wTableID = 9;
    auto client = tw::RefPtr<RoomClientRequest>::adopt(new RoomClientRequest(server.get()));
    NetwrokProcessCenter* game =
        NetwrokProcessCenter::processWithClientRequest(client.get(), server.get(), users.get());
    ASSERT_NE(game, nullptr);
    show(game);
    pictures.advance(0.2);
    auto idle = tw::RefPtr<GameStatusFree>::adopt(new GameStatusFree());
    idle->cbPiaoEnabled = 1;
    tw::NotificationCenter::shared().postNotification(EVENT_GAME_SCENE, idle.get());
    pictures.advance(1.0);
    ASSERT_TRUE(pictures.capture("online-table-piao.png"));

    // Makes the piao choice as a press on its button would, before the hand is dealt.
    game->piaooneCallback(nullptr);
    auto start = tw::RefPtr<GameStartInfo>::adopt(new GameStartInfo());
    // The own chair is banker and first to act, so the hand below has fourteen tiles instead of
    // thirteen.
    start->wBankerUser = 2;
    start->wCurrentUser = 2;
    const std::uint8_t hand[] = {0x11, 0x12, 0x13, 0x15, 0x16, 0x19, 0x21,
                                 0x22, 0x24, 0x27, 0x28, 0x35, 0x35, 0x37};
    std::copy(std::begin(hand), std::end(hand), start->cbCardData);
    tw::NotificationCenter::shared().postNotification(EVENT_GAME_START, start.get());
    // The banker's clock is due 8 s after the deal, so the wait covers the deal and reaches the
    // point where the clock starts.
    pictures.advance(8.0);
    auto chat = tw::RefPtr<GameUserChat>::adopt(new GameUserChat());
    chat->dwSendUserID = 900;
    std::snprintf(chat->szChatMessage, sizeof chat->szChatMessage, "%s", "大家好，祝各位好运!");
    tw::NotificationCenter::shared().postNotification(EVENT_USER_CHAT, chat.get());
    // Gives the chat line time to move into view in the marquee before the capture.
    pictures.advance(1.5);
    ASSERT_TRUE(pictures.capture("online-table-hand.png"));
    client.reset();
}

}  // namespace
