/*
 * Drives the alert dialog through a headless 480 x 320 window and checks what it draws, which
 * callback a tap or key ends in and when its nodes are freed. The fixture runs a scene whose one
 * menu item fills the window and counts its activations, so input that gets past the dialog shows
 * up as a number. Tests open a dialog over that scene, send input through the harness, run a
 * frame, then compare the recorded answers, the counter and whether the dialog is still in the
 * scene.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Classes/widgets/AlertView.h"
#include "Classes/widgets/AlertViewDelegate.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Scene.h"
#include "engine/scenes/Director.h"
#include "engine/testing/HeadlessTestHarness.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ShellPictures.h"

namespace {

// Buttons sit at (240, 100) in a 480 x 320 window: the background is 180 points high.
constexpr float kButtonY = 115;

// One callback as received: ok is true for the OK callback and false for the cancel one. The tag
// is copied during the call, so no pointer to a closing dialog is kept.
struct Answer {
    bool ok;
    int tag;
};

// Keeps the callbacks in order of arrival, so a test can tell no answer, one answer and a doubled
// answer apart.
class RecordingDelegate : public AlertViewDelegate {
  public:
    void alertViewOKClickokMenuItemCallback(AlertView* alertView) override {
        answers.push_back({true, alertView->getTag()});
    }
    void alertViewCancelMenuItemCallback(AlertView* alertView) override {
        answers.push_back({false, alertView->getTag()});
    }
    std::vector<Answer> answers;
};

class AlertViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ShellPictures::addAll(pictures);
        scene = tw::Scene::create();
        // A full-window item under the dialog: it counts the touches that get past it.
        auto* underneath = tw::MenuItem::create([this](tw::Ref*) { ++touchesUnderneath; });
        underneath->setContentSize(tw::Size(480, 320));
        // The item is centred in the window and its menu stands at (0, 0), so it covers x 0 to 480
        // and y 0 to 320.
        underneath->setPosition(240, 160);
        tw::Menu* menu = tw::Menu::create({underneath});
        menu->setPosition(0, 0);
        scene->addChild(menu);
        harness.runWithScene(scene);
        harness.frame();
    }

    // A null cancelTitle gives the one-button dialog. The tag has to stay 203 for dialogShown to
    // find the dialog, and a delegate has to live until the dialog has closed, because a button
    // press calls it.
    AlertView* showDialog(AlertViewDelegate* delegate, const char* cancelTitle, int tag = 203) {
        AlertView* dialog = AlertView::alertView("提示", "断开连接", delegate, "确定", cancelTitle);
        dialog->setTag(tag);
        dialog->show();
        harness.frame();
        return dialog;
    }

    bool dialogShown() const { return scene->getChildByTag(203) != nullptr; }

    // Declared before the harness, so it is built first and destroyed after it.
    tw::testing::TestPictures pictures;
    tw::HeadlessTestHarness harness;
    tw::Scene* scene = nullptr;
    // Counts activations by key as well as by touch, since both end in the item's callback.
    int touchesUnderneath = 0;
};

TEST_F(AlertViewTest, ShowsVeilTextsAndButtonsOverTheRunningScene) {
    AlertView* dialog = showDialog(nullptr, "取消");
    // show() is given no scene; the dialog attaches itself to the one that is running.
    EXPECT_EQ(dialog->getParent(), scene);
    EXPECT_EQ(dialog->getZOrder(), AlertView::kShowZOrder);
    EXPECT_EQ(dialog->getColor(), (tw::Color3B{0, 0, 0}));
    EXPECT_EQ(dialog->getOpacity(), 125);
    EXPECT_EQ(dialog->getContentSize(), tw::Size(480, 320));
    EXPECT_TRUE(harness.isTextShown("提示"));
    EXPECT_TRUE(harness.isTextShown("断开连接"));
    EXPECT_TRUE(harness.isDrawn("alertview_back.png"));
    EXPECT_TRUE(harness.isDrawn("cancelMenuItem_icon.png"));
    EXPECT_TRUE(harness.isDrawn("okMenuItem_select.png"));
}

// With two buttons the taps land 40 points either side of the centre: 240 - 40 = 200 is cancel,
// 240 + 40 = 280 is OK. A single button stands at 240 itself and answers through the cancel
// callback, even though its title is the one passed for OK.
TEST_F(AlertViewTest, ButtonsReportTheirAnswerAndCloseTheDialog) {
    struct Case {
        const char* name;
        const char* cancelTitle;
        float x;
        bool expectOk;
    };
    const Case cases[] = {
        {"single button reports cancel", nullptr, 240, false},
        {"cancel left of the centre", "取消", 200, false},
        {"OK right of the centre", "取消", 280, true},
    };
    for (const Case& c : cases) {
        // A fresh recorder for each case, so a size of 1 means one answer from this dialog.
        RecordingDelegate delegate;
        showDialog(&delegate, c.cancelTitle);
        harness.tap(c.x, kButtonY);
        harness.frame();
        // Must stop the test on an empty list, because the next lines index the first answer.
        ASSERT_EQ(delegate.answers.size(), 1u) << c.name;
        EXPECT_EQ(delegate.answers[0].ok, c.expectOk) << c.name;
        EXPECT_EQ(delegate.answers[0].tag, 203) << c.name;
        EXPECT_FALSE(dialogShown()) << c.name;
    }
    EXPECT_EQ(touchesUnderneath, 0);
}

// The lone button is drawn with the OK picture although its press is reported as a cancel.
TEST_F(AlertViewTest, OneButtonDialogHasNoCancelPicture) {
    showDialog(nullptr, nullptr);
    EXPECT_TRUE(harness.isDrawn("okMenuItem_select.png"));
    EXPECT_FALSE(harness.isDrawn("cancelMenuItem_icon.png"));
    // Left of the single button is nothing to press; the dialog stays.
    harness.tap(190, kButtonY);
    harness.frame();
    EXPECT_TRUE(dialogShown());
}

TEST_F(AlertViewTest, TouchesElsewhereNeverReachWhatIsUnderTheDialog) {
    RecordingDelegate delegate;
    showDialog(&delegate, "取消");
    for (auto [x, y] : {std::pair{20.f, 20.f}, {240.f, 300.f}, {470.f, 160.f}, {240.f, 160.f}}) {
        harness.tap(x, y);
    }
    // A press that starts on a button and slides off it does nothing either.
    harness.touchDown(280, kButtonY);
    harness.touchMove(20, 20);
    harness.touchUp(20, 20);
    harness.frame();
    EXPECT_EQ(touchesUnderneath, 0);
    EXPECT_TRUE(delegate.answers.empty());
    EXPECT_TRUE(dialogShown());

    harness.tap(280, kButtonY);
    // The dialog gets a frame to close before the next tap, which goes to (20, 20), a point that
    // was blocked above.
    harness.frame();
    harness.tap(20, 20);
    EXPECT_EQ(touchesUnderneath, 1) << "the dialog let go of the touches once closed";
}

TEST_F(AlertViewTest, DialogWithoutListenerClosesOnEitherButton) {
    for (float x : {200.f, 280.f}) {
        showDialog(nullptr, "取消");
        harness.tap(x, kButtonY);
        harness.frame();
        EXPECT_FALSE(dialogShown()) << x;
    }
}

// A dialog that is never shown gets no parent to hold it, so the end of the frame frees it with
// its child nodes and the count returns to where it began.
TEST_F(AlertViewTest, DialogNotShownIsReleasedAtTheEndOfTheFrame) {
    const long before = harness.liveNodes();
    AlertView::alertView("提示", "x", nullptr, nullptr, "取消");
    EXPECT_GT(harness.liveNodes(), before);
    harness.frame();
    EXPECT_EQ(harness.liveNodes(), before);
}

}  // namespace

namespace {

// Uses no fixture, because AlertViewTest::SetUp would start a scene. The dialog must survive
// show() without a parent, leave a log line, and still be freed by the next frame.
TEST(AlertViewWithoutSceneTest, ShowingWithNoSceneRunningOnlyLogs) {
    tw::testing::TestPictures pictures;
    ShellPictures::addAll(pictures);
    tw::HeadlessTestHarness harness;
    tw::testing::LogCapture log;
    const long before = harness.liveNodes();
    AlertView* dialog = AlertView::alertView("提示", "x", nullptr, nullptr, nullptr);
    ASSERT_NE(dialog, nullptr);
    dialog->show();
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_TRUE(log.contains("alert dialog not shown"));
    harness.frame();
    EXPECT_EQ(harness.liveNodes(), before);
}

TEST_F(AlertViewTest, ReturnAnswersOkEscapeCancelsAndNoKeyReachesTheScreenUnder) {
    // The screen under the dialog answers Return and Escape itself when no dialog is up.
    auto* under = dynamic_cast<tw::Menu*>(scene->getChildren().front());
    ASSERT_NE(under, nullptr);
    auto* underItem = dynamic_cast<tw::MenuItem*>(under->getChildren().front());
    // Gives the covered item the keyboard too; without this a key that slipped past the dialog
    // would leave the counter at 0 and go unnoticed.
    under->setDefaultKeyItem(underItem);
    under->setKeyboardEnabled(true, underItem);
    struct Case {
        const char* name;
        const char* cancelTitle;
        tw::KeyCode key;
        // Both keys give false on one button, as its press is reported through the cancel
        // callback.
        std::vector<bool> answers;  // true: OK
    };
    const Case cases[] = {
        {"Return on two buttons", "取消", tw::KeyCode::Return, {true}},
        {"Escape on two buttons", "取消", tw::KeyCode::Escape, {false}},
        {"Return on one button", nullptr, tw::KeyCode::Return, {false}},
        {"Escape on one button", nullptr, tw::KeyCode::Escape, {false}},
        {"Tab then Return on the focused button", "取消", tw::KeyCode::Tab, {true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingDelegate delegate;
        showDialog(&delegate, c.cancelTitle);
        // T stands for a key the dialog has no use for: it must neither answer nor reach the
        // screen, so the expected lists still hold one entry.
        harness.pressKey(tw::KeyCode::T);
        harness.pressKey(c.key);
        // Tab only moves the focus, so this case needs a Return to press the focused button.
        if (c.key == tw::KeyCode::Tab) harness.pressKey(tw::KeyCode::Return);
        harness.frame();
        // Reduced to the ok flags so that one comparison covers both the number of answers and
        // their order.
        std::vector<bool> answers;
        for (const Answer& answer : delegate.answers) answers.push_back(answer.ok);
        EXPECT_EQ(answers, c.answers);
        EXPECT_FALSE(dialogShown());
        EXPECT_EQ(touchesUnderneath, 0) << "the key went to the dialog only";
    }
    harness.pressKey(tw::KeyCode::Return);
    EXPECT_EQ(touchesUnderneath, 1) << "with the dialog gone the screen answers again";
}

}  // namespace
