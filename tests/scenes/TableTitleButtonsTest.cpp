/*
 * Puts the title bar's buttons on an empty scene, taps them where their pictures are drawn and
 * checks which recorded names come back. The tests share the `pressed` list, filled by the actions
 * from record(), and the one button that add() returns. A frame runs before the first tap, because
 * tapPicture finds its target among the drawn pictures.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/scenes/TableTitleButtons.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Scene.h"
#include "tests/support/HeadlessTableTest.h"

namespace {

// The title bar's row on a bare scene, each button recording its name when pressed.
class TableTitleButtonsTest : public HeadlessTableTest {
  protected:
    void SetUp() override {
        tw::Scene* scene = tw::Scene::create();
        trustee = TableTitleButtons::add(
            *scene, 9, {record("chat"), record("trustee"), record("settings"), record("back")});
        harness.runWithScene(scene);
        harness.frame();
    }

    // The action keeps the pointer itself, so `name` must live as long as the buttons; string
    // literals do.
    TableTitleButtons::Action record(const char* name) {
        return [this, name](tw::Ref*) { pressed.push_back(name); };
    }

    // Taps the middle of where `picture` is drawn; false when it is not drawn once.
    bool tapPicture(const std::string& picture) {
        const std::vector<tw::DrawRecord> drawn = harness.drawnWithTexture(picture);
        if (drawn.size() != 1) return false;
        harness.tap(drawn[0].destination.getMidX(), drawn[0].destination.getMidY());
        harness.frame();
        return true;
    }

    std::vector<std::string> pressed;
    tw::MenuItem* trustee = nullptr;
};

TEST_F(TableTitleButtonsTest, EachButtonRunsItsOwnActionLeftToRight) {
    struct Case {
        const char* picture;
        const char* action;
    };
    const Case cases[] = {{"chat_icon.png", "chat"},
                          {"android_icon.png", "trustee"},
                          {"settings_icon.png", "settings"},
                          {"back_icon.png", "back"}};
    // Starts below zero so that the first button passes the order check too.
    float lastX = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        pressed.clear();
        ASSERT_TRUE(tapPicture(c.picture));
        // Comparing the whole list also catches a second action or a double run from one tap.
        EXPECT_EQ(pressed, std::vector<std::string>{c.action});
        const float x = harness.drawnWithTexture(c.picture)[0].destination.getMidX();
        EXPECT_GT(x, lastX) << "the buttons stand in their order from the left";
        lastX = x;
    }
}

TEST_F(TableTitleButtonsTest, HandsBackTheAutoPlayButton) {
    ASSERT_NE(trustee, nullptr);
    trustee->setEnabled(false);
    // A disabled button is still drawn, so the tap finds it and succeeds, but nothing is recorded.
    ASSERT_TRUE(tapPicture("android_icon.png"));
    ASSERT_TRUE(tapPicture("chat_icon.png"));
    EXPECT_EQ(pressed, std::vector<std::string>{"chat"}) << "only the auto-play button is off";
}

}  // namespace
