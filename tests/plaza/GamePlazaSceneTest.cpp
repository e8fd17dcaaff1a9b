// The room list: pages of four tiles, the arrows, the load marks, entering a room by touch
// and by keys.
#include "Classes/platform/PlatformEvents.h"
#include "Classes/platform/ServerOnLineCount.h"
#include "Classes/plaza/GamePlazaScene.h"
#include "Classes/plaza/ScrollLayer.h"
#include "Classes/plaza/ScrollView.h"
#include "Classes/plaza/SelectRoomLayer.h"
#include "engine/core/NotificationCenter.h"
#include "engine/nodes/KeyFocusMark.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Sprite.h"
#include "tests/plaza/PlazaTestSupport.h"
#include "tests/support/ScreenBoxes.h"

namespace {

// Builds a server list, puts the room list scene on the director's stack and drives it with taps,
// keys and posted notifications. What comes out is read in three places: the scene's own nodes,
// the pictures and texts the harness saw drawn, and the jobs recorded for the waiting screen. A
// room is the same thing under three numbers, its place in the list, its page with the tile's tag,
// and its kind id, and the tests convert between them.
tw::RefPtr<GameServerList> serverList(int count, unsigned long online = 0) {
    auto list = tw::RefPtr<GameServerList>::adopt(new GameServerList());
    for (int i = 0; i < count; ++i) {
        auto server = tw::RefPtr<GameServerInfo>::adopt(new GameServerInfo());
        // Kind ids count up from 300, so the fifth room is 304 and 999 belongs to no room.
        server->wKindID = static_cast<WORD>(300 + i);
        server->wServerID = static_cast<WORD>(i + 1);
        server->dwOnLineCount = online;
        std::snprintf(server->szServerName, sizeof server->szServerName, "房间%d", i + 1);
        list->append(server.get());
    }
    return list;
}

class GamePlazaSceneTest : public PlazaSceneTest {
  protected:
    GamePlazaScene* open(int servers, unsigned long online = 0) {
        // The list is a temporary whose reference goes at the end of this statement, so the scene
        // lives on what it has kept of it.
        GamePlazaScene* plaza =
            GamePlazaScene::gameWithServerList(serverList(servers, online).get());
        tw::Scene* scene = tw::Scene::create();
        scene->addChild(plaza);
        show(scene);
        harness.frame();
        return plaza;
    }
    // Tags start again on each page, so index runs from 0 to 3. The page number is not checked and
    // must be below pages().size(); a child of another type gives null.
    SelectRoomLayer* tile(GamePlazaScene* plaza, int page, int index) {
        return dynamic_cast<SelectRoomLayer*>(
            plaza->pages()[page]->getChildByTag(GamePlazaScene::kTagFirstTile + index));
    }
};

TEST_F(GamePlazaSceneTest, FiveServersGiveTwoPagesTheSecondWithOneTileTopLeft) {
    GamePlazaScene* plaza = open(5);
    ASSERT_EQ(plaza->pages().size(), 2u);
    EXPECT_EQ(plaza->pages()[0]->getChildrenCount(), 4u);
    EXPECT_EQ(plaza->pages()[1]->getChildrenCount(), 1u);
    SelectRoomLayer* fifth = tile(plaza, 1, 0);
    ASSERT_NE(fifth, nullptr);
    // Fifth in the list means i = 4, hence 300 + 4.
    EXPECT_EQ(fifth->getServerKindID(), 304);
    EXPECT_EQ(fifth->getPosition(), tw::Point(41, 170));  // (480-398)/2, 320-((320-194)/2+87)
    // The last tile of a full page stands bottom right: 41 + 398 - 189 = 250 across, and (320 -
    // 194) / 2 = 63 up.
    EXPECT_EQ(tile(plaza, 0, 3)->getPosition(), tw::Point(250, 63));
    EXPECT_EQ(fifth->getContentSize(), tw::Size(189, 87));
}

TEST_F(GamePlazaSceneTest, ArrowsShowUntilTheFirstReportThenFollowThePage) {
    GamePlazaScene* plaza = open(5);
    EXPECT_TRUE(plaza->previousItem()->isVisible());
    EXPECT_TRUE(plaza->nextItem()->isVisible());
    // -1 means that no page has been reported yet. Both arrows show in that state, although the
    // first page is already on screen.
    EXPECT_EQ(plaza->pageIndex(), -1);
    tapCentreOf(plaza->nextItem());
    // The page index is read only after the turn has had time to finish.
    harness.advance(0.25);
    EXPECT_EQ(plaza->pageIndex(), 1);
    EXPECT_TRUE(plaza->previousItem()->isVisible());
    // With two pages, page 1 is the last, so there is nothing further to go to.
    EXPECT_FALSE(plaza->nextItem()->isVisible());
    tapCentreOf(plaza->previousItem());
    harness.advance(0.25);
    EXPECT_EQ(plaza->pageIndex(), 0);
    EXPECT_FALSE(plaza->previousItem()->isVisible());
    EXPECT_TRUE(plaza->nextItem()->isVisible());
}

TEST_F(GamePlazaSceneTest, AnEmptyListShowsTheScreenWithoutPages) {
    GamePlazaScene* plaza = open(0);
    EXPECT_TRUE(plaza->pages().empty());
    // Without servers there is no scroll view at all, so code that uses it has to check for null.
    EXPECT_EQ(plaza->scrollView(), nullptr);
    EXPECT_TRUE(harness.isDrawn("register_back.png"));
    EXPECT_TRUE(harness.isTextShown("选择房间"));
    EXPECT_TRUE(harness.isDrawn("backmeun_icon.png"));
}

TEST_F(GamePlazaSceneTest, TheLoadMarkFollowsTheOnlineCount) {
    struct Case {
        unsigned long count;
        int state;
        const char* picture;
    };
    // The counts come in pairs on both sides of each limit: 179 and 180, 251 and 252, 323 and 324.
    // The first and last cases show that the outer states have no further step.
    const Case cases[] = {
        {0, 1, "state_idle_icon.png"},        {179, 1, "state_idle_icon.png"},
        {180, 2, "state_general_icon.png"},   {251, 2, "state_general_icon.png"},
        {252, 3, "state_hot_icon.png"},       {323, 3, "state_hot_icon.png"},
        {324, 4, "state_houseFull_icon.png"}, {5000, 4, "state_houseFull_icon.png"}};
    // 200 lies between 180 and 251, so the room starts in state 2 before any count is posted.
    GamePlazaScene* plaza = open(1, 200);
    SelectRoomLayer* room = tile(plaza, 0, 0);
    EXPECT_EQ(room->loadState(), 2) << "from the list's own count on the first frame";
    for (const Case& c : cases) {
        auto counts = tw::RefPtr<ServerOnLineCountList>::adopt(new ServerOnLineCountList());
        auto count = tw::RefPtr<ServerOnLineCount>::adopt(new ServerOnLineCount());
        // This is the kind id of the only room in the list; the count finds its tile by this
        // number.
        count->wKindID = 300;
        count->dwOnLineCount = c.count;
        counts->append(count.get());
        tw::NotificationCenter::shared().postNotification(EVENT_SERVER_ONLINECOUNT, counts.get());
        harness.frame();
        EXPECT_EQ(room->loadState(), c.state) << c.count;
        EXPECT_TRUE(harness.isDrawn(c.picture)) << c.count;
        // The mark keeps its place whichever of the four pictures it shows.
        EXPECT_EQ(room->loadMark()->getPosition(), tw::Point(115, 10));
    }
}

TEST_F(GamePlazaSceneTest, ACountForAKindWithoutATileIsIgnored) {
    GamePlazaScene* plaza = open(2);
    auto counts = tw::RefPtr<ServerOnLineCountList>::adopt(new ServerOnLineCountList());
    auto count = tw::RefPtr<ServerOnLineCount>::adopt(new ServerOnLineCount());
    count->wKindID = 999;
    // 340 would put a tile in state 4, so a count given to the wrong room could not go unnoticed.
    // Both rooms start from 0, which is state 1.
    count->dwOnLineCount = 340;
    counts->append(count.get());
    tw::NotificationCenter::shared().postNotification(EVENT_SERVER_ONLINECOUNT, counts.get());
    EXPECT_EQ(tile(plaza, 0, 0)->loadState(), 1);
    EXPECT_EQ(tile(plaza, 0, 1)->loadState(), 1);
    EXPECT_EQ(plaza->getRoomServerWithKindID(999), nullptr);
}

TEST_F(GamePlazaSceneTest, TouchingATileEntersItsRoomWithoutATransition) {
    GamePlazaScene* plaza = open(3);
    SelectRoomLayer* second = tile(plaza, 0, 1);
    // A tile's position is relative to its page. It serves as a screen position here because the
    // first page stands at the screen's origin. The offset lands near the middle of a 189 by 87
    // tile.
    harness.tap(second->getPositionX() + 90, second->getPositionY() + 40);
    harness.frame();
    ASSERT_EQ(jobs.entries.size(), 1u);
    EXPECT_EQ(jobs.entries[0].job.target, TargetRoomServer);
    EXPECT_EQ(jobs.entries[0].job.server, second->serverInfo());
    // The recorder's scene is already the running one after a single frame, which is how the
    // missing transition shows.
    EXPECT_EQ(tw::Director::getInstance()->getRunningScene(), jobs.entries[0].scene);
}

// Which room wears the focus mark (-1: none); one at most may.
int markedRoom(GamePlazaScene* plaza) {
    int marked = -1;
    const std::vector<tw::MenuItem*> rooms = plaza->roomItems();
    for (std::size_t i = 0; i < rooms.size(); ++i) {
        for (tw::Node* child : rooms[i]->getChildren()) {
            if (!dynamic_cast<tw::KeyFocusMark*>(child)) continue;
            // This must be an EXPECT: the ASSERT macros return without a value and do not compile
            // in a function that returns int.
            EXPECT_EQ(marked, -1) << "two rooms marked";
            marked = static_cast<int>(i);
        }
    }
    return marked;
}

TEST_F(GamePlazaSceneTest, KeysGoRoundTheRoomsOfEveryPageAndReturnEntersTheFocusedOne) {
    GamePlazaScene* plaza = open(5);
    struct Step {
        tw::KeyCode code;
        bool shift;
        int room;  // focused afterwards, in list order
        int page;  // shown afterwards
    };
    // Each step starts from the focus the one before it left. Rooms 0 to 3 are on page 0 and room
    // 4 is alone on page 1. Tab, Right and Down go one room forward, Shift+Tab, Up and Left one
    // back. Tab from room 4 comes round to room 0 and Shift+Tab goes back to 4, turning the page
    // each time.
    const Step steps[] = {
        {tw::KeyCode::Tab, false, 0, 0},  {tw::KeyCode::Right, false, 1, 0},
        {tw::KeyCode::Down, false, 2, 0}, {tw::KeyCode::Tab, false, 3, 0},
        {tw::KeyCode::Tab, false, 4, 1},  {tw::KeyCode::Tab, false, 0, 0},
        {tw::KeyCode::Tab, true, 4, 1},   {tw::KeyCode::Up, false, 3, 0},
        {tw::KeyCode::Left, false, 2, 0},
    };
    for (const Step& step : steps) {
        harness.pressKey(step.code, step.shift);
        harness.advance(0.25);
        const std::string key = tw::nameOfKey(tw::KeyEvent{step.code, step.shift});
        EXPECT_EQ(markedRoom(plaza), step.room) << key;
        EXPECT_EQ(plaza->keyFocusItem(), plaza->roomItems()[step.room]) << key;
        EXPECT_EQ(plaza->scrollView()->currentPage(), step.page) << key;
        EXPECT_EQ(plaza->pageIndex(), step.page) << key << ": the arrows follow";
    }
    EXPECT_TRUE(jobs.entries.empty()) << "moving enters nothing";
    harness.pressKey(tw::KeyCode::Return);
    ASSERT_EQ(jobs.entries.size(), 1u);
    EXPECT_EQ(jobs.entries[0].job.target, TargetRoomServer);
    // The last step, Left from room 3, left the focus on room 2.
    EXPECT_EQ(jobs.entries[0].job.server, tile(plaza, 0, 2)->serverInfo());
    // Nine steps and the Return make ten keys.
    EXPECT_EQ(harness.backend().recordedKeys().size(), std::size(steps) + 1)
        << "every key came through the backend";
}

TEST_F(GamePlazaSceneTest, ThePageArrowsLeaveTheFocusMarkOfEveryRoomClear) {
    using namespace screen_boxes;
    GamePlazaScene* plaza = open(5);
    const std::vector<tw::MenuItem*> rooms = plaza->roomItems();
    ASSERT_EQ(rooms.size(), 5u);
    for (std::size_t room = 0; room < rooms.size(); ++room) {
        // The first Tab focuses room 0 and each further one the next room, so five presses visit
        // both pages.
        harness.pressKey(tw::KeyCode::Tab);
        harness.advance(1.0);  // the page has turned to the room
        ASSERT_EQ(plaza->keyFocusItem(), rooms[room]);
        const tw::Rect mark = focusMarkBox(rooms[room]);
        // The mark has to be wider than its room, or the check below would say no more than that
        // the rooms themselves are clear of the arrows.
        ASSERT_GT(mark.size.width, screenBox(rooms[room]).size.width) << "room " << room;
        for (const tw::MenuItem* arrow : {plaza->previousItem(), plaza->nextItem()}) {
            const tw::Rect box = screenBox(arrow);
            // An empty box could hardly overlap anything, so the arrow needs a real width for the
            // check to mean something. Both arrows are measured on either page, shown or not.
            ASSERT_GT(box.size.width, 0);
            EXPECT_FALSE(mark.intersectsRect(box))
                << "room " << room << ": mark " << mark.getMinX() << ".." << mark.getMaxX()
                << ", arrow " << box.getMinX() << ".." << box.getMaxX();
        }
    }
}

TEST_F(GamePlazaSceneTest, EscapeGoesBackAndAnEmptyListTakesKeysSafely) {
    GamePlazaScene* plaza = open(0);
    // One key that moves round, one that moves by direction and one that enters: with no rooms
    // each must leave the focus null and start no job.
    for (tw::KeyCode code : {tw::KeyCode::Tab, tw::KeyCode::Down, tw::KeyCode::Return}) {
        harness.pressKey(code);
    }
    EXPECT_EQ(plaza->keyFocusItem(), nullptr);
    EXPECT_TRUE(jobs.entries.empty());
    harness.pressKey(tw::KeyCode::Escape);
    harness.frame();
    EXPECT_EQ(tw::Director::getInstance()->getRunningScene(), root);
    // The scene has been left, so from here on only the recorded jobs are looked at and the plaza
    // pointer is no longer used.
    harness.pressKey(tw::KeyCode::Tab);
    EXPECT_TRUE(jobs.entries.empty()) << "the list, gone, answers no key";
}

}  // namespace
