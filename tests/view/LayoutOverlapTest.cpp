// Pictures and texts of the table and the result screen that lie near each other must not
// cover each other: the shown pixels of one picture stay out of what the other shows.
#include <cstdio>
#include <cstring>
#include <functional>

#include "Classes/platform/GlobalUserData.h"
#include "Classes/rules/ChiHuRightCodes.h"
#include "Classes/table/GameEndInfo.h"
#include "Classes/view/GameEndLayer.h"
#include "Classes/view/LanternMessageLayer.h"
#include "Classes/view/OperateNofifyControl.h"
#include "Classes/view/SparrowCardControl.h"
#include "Classes/view/SparrowCardLayer.h"
#include "Classes/view/UserFaceInfo.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Scene.h"
#include "engine/scenes/Director.h"
#include "tests/view/HeadlessViewTest.h"
#include "tests/view/VisiblePixels.h"

namespace {

// What SDL_ttf gives a line of the CJK font: its height is 1.45 times the font size.
constexpr float kLineHeight = 1.45f;

tw::RefPtr<GlobalUserData> player(WORD chair, const char* name, DWORD id) {
    auto user = tw::RefPtr<GlobalUserData>::adopt(new GlobalUserData());
    std::snprintf(user->szName, sizeof user->szName, "%s", name);
    user->wChairID = chair;
    user->dwUserID = id;
    user->wFaceID = 3;
    return user;
}

// What a case keeps clear, and where in the draw list it was drawn.
struct Kept {
    tw::Rect area;
    std::size_t drawnAt = 0;
};

// Scenes built for the cases below, and what each case keeps clear (public so that the
// table of cases can name them).
class LayoutOverlapTest : public HeadlessViewTest {
  public:
    void SetUp() override {
        HeadlessViewTest::SetUp();
        facts.chair = 0;
        facts.userId = 500;
        TableCommandSink::install(false, &sink);
        players = {player(0, "小卡卡", 500), player(1, "宝钗", 501), player(2, "宋江", 502)};
        gameScene = tw::Scene::create();
        harness.runWithScene(gameScene);
        table = SparrowCardLayer::cardLayer();
        gameScene->addChild(table, 4);
        harness.frame();
    }

    // The right seat with four concealed kongs, and the claim bar slid in over the table.
    void claimBarBesideFourRightMelds() {
        SparrowCardControl* right = table->rightDisplay();
        for (std::uint8_t tile : {0x11, 0x22, 0x35, 0x19}) {
            right->displayOperateResultWithProvider(right->discardSheet(), 0x10, tile);
        }
        table->operateControl()->setHidden(false, 0x08 | 0x10 | 0x40);
        harness.advance(0.5);
    }

    void showResult(GameEndInfo* record) {
        GameEndLayer* layer = GameEndLayer::layerWithData(record, table, players);
        tw::Scene* scene = tw::Scene::create();
        scene->addChild(layer);
        tw::Director::getInstance()->pushScene(scene, false);
        harness.advance(1.5);
    }

    // The result of a hand the own player won on the next chair's discard.
    void resultOfAnOwnWin() {
        auto record = tw::RefPtr<GameEndInfo>::adopt(new GameEndInfo());
        record->wLeftUser = INVALID_CHAIR;
        record->wProvideUser = 1;
        record->cbProvideCard = 0x12;
        record->dwChiHuRight[0] = CHR_PI_HU;
        for (int c = 0; c < 3; ++c) {
            const std::uint8_t hand[] = {0x11, 0x12, 0x13, 0x19};
            record->cbCardCount[c] = 4;
            std::copy(std::begin(hand), std::end(hand), record->cbCardData[c]);
        }
        showResult(record.get());
    }

    // A result whose own row is a full hand of 13 tiles with the winning tile set apart.
    void resultOfALongOwnWin() {
        auto record = tw::RefPtr<GameEndInfo>::adopt(new GameEndInfo());
        record->wLeftUser = INVALID_CHAIR;
        record->wProvideUser = 1;
        record->cbProvideCard = 0x19;
        record->dwChiHuRight[0] = CHR_PI_HU;
        const std::uint8_t hand[] = {0x11, 0x11, 0x11, 0x12, 0x13, 0x14, 0x15,
                                     0x16, 0x17, 0x18, 0x19, 0x19, 0x19, 0x19};
        record->cbCardCount[0] = std::size(hand);
        std::copy(std::begin(hand), std::end(hand), record->cbCardData[0]);
        showResult(record.get());
    }

    void addPanels() {
        for (const tw::RefPtr<GlobalUserData>& user : players) {
            UserFaceInfo* panel = UserFaceInfo::userFaceWithUser(user.get());
            panel->setAnchorPoint(tw::Point(0, 0));
            gameScene->addChild(panel, 5, 101 + user->wChairID);
        }
    }

    UserFaceInfo* panelOf(WORD chair) {
        return static_cast<UserFaceInfo*>(gameScene->getChildByTag(101 + chair));
    }

    // The three player panels, each with a chat bubble of a phrase that needs two lines.
    void threePanelsChatting() {
        addPanels();
        for (WORD chair : {0, 1, 2}) panelOf(chair)->showUserChat("邪活撒子邪活，好好打你牌⋯");
        harness.frame();
    }

    // The right seat chats, then the left seat while the right bubble still shows (the
    // right panel was added last, so by order of addition it would be drawn on top).
    void bothSidesChatting() {
        addPanels();
        panelOf(2)->showUserChat("邪活撒子邪活，好好打你牌⋯");
        harness.advance(1);
        panelOf(1)->showUserChat(kLatestChat);
        harness.frame();
    }

    // At the end of a hand: the right seat's last discard enlarged in its bubble, and the
    // computer seats ready for the next hand.
    void rightDiscardBesideReadyMarks() {
        addPanels();
        const std::uint8_t discards[] = {0x12, 0x23, 0x35};
        table->rightDisplay()->displayDiscardCard(discards, 3);
        table->rightDisplay()->showUnderOffLineCurrentOutCard(0x35);
        for (WORD chair : {1, 2}) panelOf(chair)->showUserReady(true);
        harness.frame();
    }

    // The online table's marquee scrolling a chat line over the wall count, placed as the
    // online scene places it.
    void marqueeOverTheWallCount() {
        table->initHeapCardSprite();
        LanternMessageLayer* marquee = LanternMessageLayer::node();
        const float width = marquee->getContentSize().width;
        marquee->setAnchorPoint(tw::Point(0, 0));
        marquee->setPosition((tw::Director::getInstance()->getWinSize().width - width) / 2, 250);
        gameScene->addChild(marquee, 100);
        marquee->addMessage("[远客]对大家说:莫走撒，再玩一海满！");
        harness.advance(3);
    }

    // The wall count's panel, its wall icon and the line of its count.
    std::vector<Kept> wallCount() {
        std::vector<Kept> areas = shownBoundsOf("heapcard_back.png");
        for (const Kept& icon : shownBoundsOf("heapcard_icon.png")) areas.push_back(icon);
        for (tw::Node* child : table->heapPanel()->getChildren()) {
            if (auto* label = dynamic_cast<tw::Label*>(child)) areas.push_back({lineOf(label)});
        }
        return areas;
    }

    // The area `areaOf` gives for each record of the last frame that `wanted` picks.
    template <typename Wanted, typename AreaOf>
    std::vector<Kept> drawnWhere(Wanted wanted, AreaOf areaOf) {
        std::vector<Kept> areas;
        const std::vector<tw::DrawRecord>& drawn = harness.drawList();
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            if (wanted(drawn[i])) areas.push_back({areaOf(drawn[i]), i});
        }
        return areas;
    }

    std::vector<Kept> shownBoundsOf(const char* picture) {
        return drawnWhere([&](const tw::DrawRecord& d) { return d.textureName == picture; },
                          [&](const tw::DrawRecord& d) { return pixels.bounds(d); });
    }

    std::vector<Kept> rightMelds() { return shownBoundsOf("sparrow_rightback.png"); }
    std::vector<Kept> countdownDigit() { return shownBoundsOf("time_number.png"); }
    std::vector<Kept> resultAvatars() { return shownBoundsOf("face_normal.png"); }
    std::vector<Kept> resultTiles() { return shownBoundsOf("sparrow_back.png"); }
    std::vector<Kept> readyMarks() { return shownBoundsOf("user_ready.png"); }
    std::vector<Kept> resultButtons() {
        std::vector<Kept> areas = shownBoundsOf("leftover_icon.png");
        for (const Kept& area : shownBoundsOf("playangin_icon.png")) areas.push_back(area);
        return areas;
    }

    // The latest chat's text box, where it was drawn.
    std::vector<Kept> latestChatText() {
        return drawnWhere([](const tw::DrawRecord& d) { return d.text == kLatestChat; },
                          [](const tw::DrawRecord& d) { return d.destination; });
    }

    // The line each player name takes inside its box, as its vertical alignment puts it.
    std::vector<Kept> nameLines() {
        std::vector<Kept> lines;
        for (const tw::RefPtr<GlobalUserData>& user : players) {
            for (tw::Node* child : panelOf(user->wChairID)->getChildren()) {
                auto* label = dynamic_cast<tw::Label*>(child);
                if (!label || label->getString() != user->szName) continue;
                lines.push_back({lineOf(label)});
            }
        }
        return lines;
    }

    static tw::Rect lineOf(tw::Label* label) {
        const tw::Rect box = label->nodeToWorldTransform().applyToRect(
            tw::Rect(tw::Point(), label->getContentSize()));
        const float height = label->getFontSize() * kLineHeight;
        float bottom = box.getMaxY() - height;
        if (label->getVerticalAlignment() == tw::VerticalTextAlignment::Center) {
            bottom = box.getMidY() - height / 2;
        } else if (label->getVerticalAlignment() == tw::VerticalTextAlignment::Bottom) {
            bottom = box.getMinY();
        }
        return tw::Rect(box.getMinX(), bottom, box.size.width, height);
    }

    static constexpr const char* kLatestChat = "莫走撒，再玩一海满！";

    RecordingSink sink;
    GameEndLayer::PlayerList players;
    tw::Scene* gameScene = nullptr;
    SparrowCardLayer* table = nullptr;
    VisiblePixels pixels;
};

// Apart: no shown pixel of the picture lies in what is kept clear. Beneath: the picture
// may pass under it, only what is drawn later counts.
enum class Layering { Apart, Beneath };

struct OverlapCase {
    const char* name;
    void (LayoutOverlapTest::*arrange)();
    const char* picture;  // drawn over or beside what must stay clear
    std::vector<Kept> (LayoutOverlapTest::*keptClear)();
    Layering layering = Layering::Apart;
};

const OverlapCase kOverlapCases[] = {
    {"the claim bar's plate leaves the right seat's melds clear",
     &LayoutOverlapTest::claimBarBesideFourRightMelds, "pengcard_back.png",
     &LayoutOverlapTest::rightMelds},
    {"the claim bar's last button leaves the right seat's melds clear",
     &LayoutOverlapTest::claimBarBesideFourRightMelds, "cancle_icon.png",
     &LayoutOverlapTest::rightMelds},
    {"the play-again button leaves the countdown digit clear", &LayoutOverlapTest::resultOfAnOwnWin,
     "playangin_icon.png", &LayoutOverlapTest::countdownDigit},
    {"the winner band passes beside the avatars", &LayoutOverlapTest::resultOfAnOwnWin,
     "win_back.png", &LayoutOverlapTest::resultAvatars},
    {"the winner band ends before the buttons", &LayoutOverlapTest::resultOfAnOwnWin,
     "win_back.png", &LayoutOverlapTest::resultButtons},
    {"the avatar frames stand above the player names", &LayoutOverlapTest::threePanelsChatting,
     "smallface_back.png", &LayoutOverlapTest::nameLines},
    {"an older chat bubble passes under the latest chat", &LayoutOverlapTest::bothSidesChatting,
     "chat_back.png", &LayoutOverlapTest::latestChatText, Layering::Beneath},
    {"the right seat's discard bubble ends before its ready mark",
     &LayoutOverlapTest::rightDiscardBesideReadyMarks, "action_back.png",
     &LayoutOverlapTest::readyMarks},
    {"the marquee strip leaves the wall count clear", &LayoutOverlapTest::marqueeOverTheWallCount,
     "message_back.png", &LayoutOverlapTest::wallCount},
    {"the win picture leaves a full row of tiles clear", &LayoutOverlapTest::resultOfALongOwnWin,
     "hu_icon.png", &LayoutOverlapTest::resultTiles},
};

TEST_F(LayoutOverlapTest, NeighbouringPicturesDoNotCoverEachOther) {
    for (const OverlapCase& c : kOverlapCases) {
        SCOPED_TRACE(c.name);
        harness.reset();
        SetUp();
        (this->*c.arrange)();
        const std::vector<Kept> drawn = shownBoundsOf(c.picture);
        const std::vector<Kept> kept = (this->*c.keptClear)();
        ASSERT_FALSE(drawn.empty());
        ASSERT_FALSE(kept.empty());
        for (const Kept& picture : drawn) {
            const tw::DrawRecord& record = harness.drawList()[picture.drawnAt];
            for (const Kept& clear : kept) {
                if (c.layering == Layering::Beneath && picture.drawnAt < clear.drawnAt) continue;
                const tw::Rect& area = clear.area;
                EXPECT_EQ(pixels.countInside(record, area), 0)
                    << "over (" << area.origin.x << ", " << area.origin.y << ", " << area.size.width
                    << " x " << area.size.height << ")";
            }
        }
    }
}

// Two lines of chat fill the bubble's text box; the box lies on the bubble's body, off its
// tail and its transparent corners, on every seat however the bubble is turned.
TEST_F(LayoutOverlapTest, ChatTextLiesOnTheBubble) {
    threePanelsChatting();
    const std::vector<tw::DrawRecord> bubbles = harness.drawnWithTexture("chat_back.png");
    ASSERT_EQ(bubbles.size(), 3u);
    int checked = 0;
    for (const tw::DrawRecord& drawn : harness.drawList()) {
        if (drawn.text != "邪活撒子邪活，好好打你牌⋯") continue;
        const tw::Rect box = drawn.destination;
        const tw::DrawRecord* under = nullptr;
        for (const tw::DrawRecord& bubble : bubbles) {
            const tw::Rect& place = bubble.destination;
            if (place.containsPoint(box.origin) &&
                place.containsPoint({box.getMaxX(), box.getMaxY()})) {
                under = &bubble;
            }
        }
        ASSERT_NE(under, nullptr);
        const float inset = 1;
        for (tw::Point corner : {tw::Point(box.getMinX() + inset, box.getMinY() + inset),
                                 tw::Point(box.getMaxX() - inset, box.getMinY() + inset),
                                 tw::Point(box.getMinX() + inset, box.getMaxY() - inset),
                                 tw::Point(box.getMaxX() - inset, box.getMaxY() - inset)}) {
            EXPECT_TRUE(pixels.showsAt(*under, corner)) << corner.x << ", " << corner.y;
        }
        ++checked;
    }
    EXPECT_EQ(checked, 3);
}

}  // namespace
