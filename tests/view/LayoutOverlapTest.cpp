// Pictures and texts of the table and the result screen that lie near each other must not
// cover each other: the shown pixels of one picture stay out of what the other shows.
#include <cstdio>
#include <cstring>
#include <functional>

#include "Classes/platform/GlobalUserData.h"
#include "Classes/rules/ChiHuRightCodes.h"
#include "Classes/table/GameEndInfo.h"
#include "Classes/view/GameEndLayer.h"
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
        GameEndLayer* layer = GameEndLayer::layerWithData(record.get(), table, players);
        tw::Scene* scene = tw::Scene::create();
        scene->addChild(layer);
        tw::Director::getInstance()->pushScene(scene, false);
        harness.advance(1.5);
    }

    // The three player panels, each with a chat bubble of a phrase that needs two lines.
    void threePanelsChatting() {
        for (const tw::RefPtr<GlobalUserData>& user : players) {
            UserFaceInfo* panel = UserFaceInfo::userFaceWithUser(user.get());
            panel->setAnchorPoint(tw::Point(0, 0));
            gameScene->addChild(panel, 5, 101 + user->wChairID);
            panel->showUserChat("邪活撒子邪活，好好打你牌⋯");
        }
        harness.frame();
    }

    std::vector<tw::Rect> shownBoundsOf(const char* picture) {
        std::vector<tw::Rect> areas;
        for (const tw::DrawRecord& drawn : harness.drawnWithTexture(picture)) {
            areas.push_back(pixels.bounds(drawn));
        }
        return areas;
    }

    std::vector<tw::Rect> rightMelds() { return shownBoundsOf("sparrow_rightback.png"); }
    std::vector<tw::Rect> countdownDigit() { return shownBoundsOf("time_number.png"); }
    std::vector<tw::Rect> resultAvatars() { return shownBoundsOf("face_normal.png"); }
    std::vector<tw::Rect> resultButtons() {
        std::vector<tw::Rect> areas = shownBoundsOf("leftover_icon.png");
        for (const tw::Rect& area : shownBoundsOf("playangin_icon.png")) areas.push_back(area);
        return areas;
    }

    // The line each player name takes inside its box, as its vertical alignment puts it.
    std::vector<tw::Rect> nameLines() {
        std::vector<tw::Rect> lines;
        for (const tw::RefPtr<GlobalUserData>& user : players) {
            tw::Node* panel = gameScene->getChildByTag(101 + user->wChairID);
            for (tw::Node* child : panel->getChildren()) {
                auto* label = dynamic_cast<tw::Label*>(child);
                if (!label || label->getString() != user->szName) continue;
                lines.push_back(lineOf(label));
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

    RecordingSink sink;
    GameEndLayer::PlayerList players;
    tw::Scene* gameScene = nullptr;
    SparrowCardLayer* table = nullptr;
    VisiblePixels pixels;
};

struct OverlapCase {
    const char* name;
    void (LayoutOverlapTest::*arrange)();
    const char* picture;  // drawn over or beside what must stay clear
    std::vector<tw::Rect> (LayoutOverlapTest::*keptClear)();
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
};

TEST_F(LayoutOverlapTest, NeighbouringPicturesDoNotCoverEachOther) {
    for (const OverlapCase& c : kOverlapCases) {
        SCOPED_TRACE(c.name);
        harness.reset();
        SetUp();
        (this->*c.arrange)();
        const std::vector<tw::DrawRecord> drawn = harness.drawnWithTexture(c.picture);
        const std::vector<tw::Rect> kept = (this->*c.keptClear)();
        ASSERT_FALSE(drawn.empty());
        ASSERT_FALSE(kept.empty());
        for (const tw::DrawRecord& picture : drawn) {
            for (const tw::Rect& area : kept) {
                EXPECT_EQ(pixels.countInside(picture, area), 0)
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
