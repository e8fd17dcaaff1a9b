// The chat panel over the table: opening, the language switch, picking a phrase and closing
// by a touch outside it or by keys.
#include "Classes/platform/GlobalUserData.h"
#include "Classes/view/ChatLayer.h"
#include "Classes/view/UserFaceInfo.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/scenes/Director.h"
#include "tests/view/HeadlessViewTest.h"

namespace {

// A layer under the panel that counts the touches reaching it.
class TouchCounter : public tw::Layer {
  public:
    bool touchBegan(tw::Touch*) override {
        ++touches;
        return true;
    }
    int touches = 0;
};

// Puts the chat panel over a game layer that also holds the own player's face panel and a touch
// counter. The face panel's user has chair 0, the same as facts.chair, so a phrase said by the own
// player appears in that panel's bubble.
class ChatLayerTest : public HeadlessViewTest {
  protected:
    void SetUp() override {
        HeadlessViewTest::SetUp();
        facts.chair = 0;
        scene = tw::Scene::create();
        harness.runWithScene(scene);
        game = tw::Layer::create();
        scene->addChild(game);
        auto user = tw::RefPtr<GlobalUserData>::adopt(new GlobalUserData());
        user->wChairID = 0;
        panel = UserFaceInfo::userFaceWithUser(user.get());
        game->addChild(panel, 5, 101);
        counter = new TouchCounter();
        counter->autorelease();
        counter->setTouchEnabled(true);
        counter->setTouchPriority(10);
        game->addChild(counter);
        chat = ChatLayer::node();
        game->addChild(chat, 20);
        // Gives the opening animation time to finish. The tests expect full size and click rows by
        // their final positions.
        harness.advance(0.3);
    }

    // Clicks row `row` of the list as a finger would.
    void clickRow(unsigned row) {
        // Rows are counted from the top while y grows upwards, so the row's middle is measured
        // down from the list's upper edge. With a list at y 50, 200 high and rows of 20, row 2 is
        // clicked at 50 + 200 - 50 = 200. The scroll offset is not taken into account, so the row
        // must be in view in an unscrolled list.
        tw::ListView* list = chat->listView();
        const tw::Point origin = list->getPosition();
        const float y = origin.y + list->getContentSize().height -
                        list->getRowHeight() * (static_cast<float>(row) + 0.5f);
        harness.tap(origin.x + 40, y);
    }

    tw::Scene* scene = nullptr;
    tw::Layer* game = nullptr;
    UserFaceInfo* panel = nullptr;
    TouchCounter* counter = nullptr;
    ChatLayer* chat = nullptr;
};

TEST_F(ChatLayerTest, OpensAtFullSizeWithTheDialectList) {
    EXPECT_TRUE(chat->isVisible());
    EXPECT_FLOAT_EQ(chat->getScale(), 1.0f);
    EXPECT_FALSE(chat->isShowingMandarin());
    EXPECT_EQ(chat->listView()->numberOfRows(), 12u);
    EXPECT_EQ(chat->shownPhrases().at(2), UserFaceInfo::presetPhrase(2));
}

TEST_F(ChatLayerTest, MandarinRowTwoIsSaidInTheOwnPanelAndClosesThePanel) {
    chat->ptLanguageButtonClick(nullptr);
    ASSERT_TRUE(chat->isShowingMandarin());
    clickRow(2);
    harness.frame();
    EXPECT_TRUE(harness.isTextShown("大家好！很高兴见到各位！"));
    EXPECT_TRUE(panel->chatBubble() && panel->chatBubble()->isVisible());
    EXPECT_FALSE(chat->isOpen());
    harness.advance(0.6);
    EXPECT_FALSE(chat->isVisible());
    EXPECT_EQ(counter->touches, 0);
}

// The rounds depend on their order: the panel opens with the dialect list, and the second round
// switches to Mandarin. The last check adds up both pressed pictures, so two pressed buttons at
// once would fail as well as none.
TEST_F(ChatLayerTest, TheShownListsButtonLooksPressed) {
    struct Tab {
        bool mandarin;
        const char* shown;
        const char* other;
    };
    for (const Tab tab : {Tab{false, "xiangfan_select.png", "putong_icon.png"},
                          Tab{true, "putong_select.png", "xiangfan_icon.png"}}) {
        SCOPED_TRACE(tab.shown);
        if (tab.mandarin) chat->ptLanguageButtonClick(nullptr);
        harness.frame();
        EXPECT_TRUE(harness.isDrawn(tab.shown));
        EXPECT_TRUE(harness.isDrawn(tab.other));
        EXPECT_EQ(harness.drawnWithTexture("xiangfan_select.png").size() +
                      harness.drawnWithTexture("putong_select.png").size(),
                  1u);
    }
}

// A press on the button of the list already shown must change nothing; it is not a toggle. Row 2
// differs between the lists, which shows that the phrases change and not just the flag.
TEST_F(ChatLayerTest, LanguageButtonsSwitchOnlyToTheOtherList) {
    chat->xyLanguageButtonClick(nullptr);
    EXPECT_FALSE(chat->isShowingMandarin());
    chat->ptLanguageButtonClick(nullptr);
    EXPECT_TRUE(chat->isShowingMandarin());
    EXPECT_EQ(chat->shownPhrases().at(2), "大家好！很高兴见到各位！");
    chat->xyLanguageButtonClick(nullptr);
    EXPECT_EQ(chat->shownPhrases().at(2), UserFaceInfo::presetPhrase(2));
}

// The same point is tapped twice. The first tap closes the panel and is used up by that; the
// second, after the panel is hidden, is counted by the layer below.
TEST_F(ChatLayerTest, TouchOutsideClosesWithoutReachingTheTable) {
    harness.tap(470, 20);
    EXPECT_FALSE(chat->isOpen());
    EXPECT_EQ(counter->touches, 0);
    harness.advance(0.6);
    EXPECT_FALSE(chat->isVisible());
    harness.tap(470, 20);
    EXPECT_EQ(counter->touches, 1) << "a closed panel lets touches through";
}

// While the panel shrinks it still keeps touches from the table, but its rows and buttons are
// out of play; once hidden the touch goes on to the table.
TEST_F(ChatLayerTest, ClosingAndClosedPanelSayNothing) {
    std::vector<std::string> said;
    // Catches anything the panel might still say, so an empty list proves that neither tap chose a
    // phrase.
    chat->setPhraseHandler([&said](const std::string& phrase) { said.push_back(phrase); });
    chat->setIsVisible(false);
    struct Step {
        double wait;
        int reachingTable;
    };
    // The waits add up: the first round runs 0.1 s after closing, while the panel shrinks, and the
    // second at 0.7 s, when it is hidden. Each round taps twice, once on a row and once on the
    // button, so 0 or 2 touches reach the table.
    for (const Step step : {Step{0.1, 0}, Step{0.6, 2}}) {
        SCOPED_TRACE(step.wait);
        harness.advance(step.wait);
        const int before = counter->touches;
        clickRow(0);
        harness.tap(255, 225);  // on the Mandarin button
        EXPECT_TRUE(said.empty());
        EXPECT_FALSE(chat->isShowingMandarin());
        EXPECT_EQ(counter->touches, before + step.reachingTable);
    }
}

TEST_F(ChatLayerTest, TouchInsideThePanelKeepsItOpen) {
    const tw::Rect panelRect = chat->panelRect();
    harness.tap(panelRect.origin.x + 5, panelRect.origin.y + 5);
    EXPECT_TRUE(chat->isOpen());
    EXPECT_EQ(counter->touches, 0);
}

// Row 0 of the dialect list is the first preset phrase, and the handler gets its text exactly
// once.
TEST_F(ChatLayerTest, PhraseGoesToTheInstalledHandlerInstead) {
    std::vector<std::string> said;
    chat->setPhraseHandler([&said](const std::string& phrase) { said.push_back(phrase); });
    clickRow(0);
    EXPECT_EQ(said, std::vector<std::string>{UserFaceInfo::presetPhrase(0)});
}

TEST_F(ChatLayerTest, KeysChooseAPhraseSwitchTheListAndClose) {
    // A listener after the panel: it sees the keys the panel lets through.
    struct Behind : tw::KeyDelegate {
        // Counts the key and returns true in one step, since the count is above zero after the
        // increment.
        bool keyPressed(const tw::KeyEvent&) override { return ++keys > 0; }
        int keys = 0;
    } behind;
    harness.director().getKeyDispatcher()->addDelegate(&behind, 0);
    // No row is chosen at first, so the first Down lands on row 0 and not on row 1.
    harness.pressKey(tw::KeyCode::Down);
    EXPECT_EQ(chat->keyRow(), 0);
    harness.pressKey(tw::KeyCode::Up);
    EXPECT_EQ(chat->keyRow(), 0) << "the first phrase is the top";
    // Eleven steps from row 0 reach row 11, the last of the twelve. The list must then be scrolled
    // as far as it goes.
    for (int i = 0; i < 11; ++i) harness.pressKey(tw::KeyCode::Down);
    EXPECT_EQ(chat->keyRow(), 11);
    EXPECT_EQ(chat->listView()->getContentOffset(), chat->listView()->maxOffset())
        << "the chosen last phrase is scrolled into view";
    harness.pressKey(tw::KeyCode::Tab);
    EXPECT_TRUE(chat->isShowingMandarin());
    // Tab keeps the chosen row: nine steps up from 11 give 2, the Mandarin phrase expected below.
    for (int i = 0; i < 9; ++i) harness.pressKey(tw::KeyCode::Up);
    EXPECT_EQ(chat->keyRow(), 2);
    harness.pressKey(tw::KeyCode::T);
    EXPECT_EQ(behind.keys, 0) << "the open panel keeps every key";
    harness.pressKey(tw::KeyCode::Return);
    EXPECT_TRUE(harness.isTextShown("大家好！很高兴见到各位！"));
    EXPECT_FALSE(chat->isOpen());
    harness.pressKey(tw::KeyCode::T);
    EXPECT_EQ(behind.keys, 1) << "a closed panel lets keys through";
    chat->setIsVisible(true);
    harness.advance(0.3);
    harness.pressKey(tw::KeyCode::Escape);
    EXPECT_FALSE(chat->isOpen());
    // The dispatcher was given a pointer to a local object, so it has to be taken out before the
    // test returns. The checks above are all EXPECT, which lets a failing test still get here.
    harness.director().getKeyDispatcher()->removeDelegate(&behind);
}

}  // namespace
