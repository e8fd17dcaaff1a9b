/*
 * Checks how a slider turns values into knob positions and touches into values. The fixture puts a
 * slider under a parent node in a running scene and collects each value its callback reports.
 * Touch tests first switch it to a 0 to 1 range with the knob in the middle, then press, move and
 * lift through the harness in window coordinates, while knob positions are read in the slider's
 * own coordinates, where the track's centre is 0.
 */
#include <gtest/gtest.h>

#include "Classes/widgets/Slider.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/testing/HeadlessTestHarness.h"
#include "tests/support/ShellPictures.h"

namespace {

// The slider stands at (240, 160); its track is 200 points wide (x -100 to 100 on the
// slider), its knob 20 points wide, its touch area 45 points high.
constexpr float kCentreX = 240;
constexpr float kCentreY = 160;

class SliderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ShellPictures::addAll(pictures);
        slider = Slider::SliderWithFiles("mintrack_icon.png", "thumb_icon.png",
                                         [this](Slider* s) { reported.push_back(s->GetValue()); });
        ASSERT_NE(slider, nullptr);
        slider->setPosition(kCentreX, kCentreY);
        parent = tw::Node::create();
        parent->addChild(slider);
        tw::Scene* scene = tw::Scene::create();
        scene->addChild(parent);
        harness.runWithScene(scene);
        harness.frame();
    }

    // Enabling comes first because a disabled slider ignores SetValue, and the range is set before
    // 0.5 so that the value is not measured against 0 to 100. Clearing comes last, since SetValue
    // itself reports. Calling it again resets the slider between cases.
    void enableSettingsStyle(bool evaluateFirstTouch, bool trackOutside) {
        slider->SetEnabled(true);
        slider->SetMinValue(0);
        slider->SetMaxValue(1);
        slider->SetEvaluateFirstTouch(evaluateFirstTouch);
        slider->SetTrackTouchOutsideContent(trackOutside);
        slider->SetValue(0.5f);
        reported.clear();
    }

    // Relative to the slider: -100 is the left end of the track, 100 the right end.
    float knobX() const { return slider->GetKnob()->getPositionX(); }

    tw::testing::TestPictures pictures;
    tw::HeadlessTestHarness harness;
    Slider* slider = nullptr;
    // Kept so a test can hide the slider through its parent, leaving the slider's own visible flag
    // alone.
    tw::Node* parent = nullptr;
    std::vector<float> reported;
};

// Being disabled blocks both ways in: SetValue(40) leaves the value at 0 with no report, and a
// press on the track starts no tracking.
TEST_F(SliderTest, StartsDisabledWithRange0To100AndIgnoresSetValue) {
    EXPECT_FALSE(slider->IsEnabled());
    EXPECT_EQ(slider->GetMinValue(), 0);
    EXPECT_EQ(slider->GetMaxValue(), 100);
    EXPECT_EQ(slider->GetTrackWidth(), 200);
    slider->SetValue(40);
    EXPECT_EQ(slider->GetValue(), 0);
    EXPECT_TRUE(reported.empty());
    harness.touchDown(kCentreX + 50, kCentreY);
    EXPECT_FALSE(slider->IsTracking());
}

// The knob stands at -100 + 200 * value / 100, so 25 gives -50. Values out of range are clamped
// before they are stored and reported: 150 is reported once, as 100.
TEST_F(SliderTest, SetValueClampsPlacesTheKnobAndReports) {
    slider->SetEnabled(true);
    struct Case {
        float value;
        float expectedValue;
        float expectedKnobX;
    };
    const Case cases[] = {{50, 50, 0},   {0, 0, -100},    {100, 100, 100},
                          {25, 25, -50}, {150, 100, 100}, {-5, 0, -100}};
    for (const Case& c : cases) {
        reported.clear();
        slider->SetValue(c.value);
        EXPECT_FLOAT_EQ(slider->GetValue(), c.expectedValue) << c.value;
        EXPECT_FLOAT_EQ(knobX(), c.expectedKnobX) << c.value;
        ASSERT_EQ(reported.size(), 1u) << c.value;
        EXPECT_FLOAT_EQ(reported[0], c.expectedValue) << c.value;
    }
}

// The slider is still disabled here, and setValueByX moves it all the same, unlike SetValue. The
// value is the share of the track left of x: (50 + 100) / 200 of 100 is 75.
TEST_F(SliderTest, SetValueByXClampsToTheTrack) {
    struct Case {
        float x;
        float expectedValue;
        float expectedKnobX;
    };
    const Case cases[] = {
        {0, 50, 0}, {-100, 0, -100}, {50, 75, 50}, {250, 100, 100}, {-300, 0, -100}};
    for (const Case& c : cases) {
        slider->setValueByX(c.x);
        EXPECT_FLOAT_EQ(slider->GetValue(), c.expectedValue) << c.x;
        EXPECT_FLOAT_EQ(knobX(), c.expectedKnobX) << c.x;
    }
}

// The padding counts on both sides: 200 + 2 * 10 = 220, so the area ends 110 from the centre and
// 109 is in, 111 out. The height stays 45, which puts its edge at 22.5, between 22 and 23.
TEST_F(SliderTest, PaddingWidensTheTrackAndTheTouchArea) {
    slider->SetHorizontalPadding(10);
    EXPECT_EQ(slider->GetTrackWidth(), 220);
    EXPECT_TRUE(slider->containsPoint(tw::Point(109, 0)));
    EXPECT_FALSE(slider->containsPoint(tw::Point(111, 0)));
    EXPECT_TRUE(slider->containsPoint(tw::Point(0, 22)));
    EXPECT_FALSE(slider->containsPoint(tw::Point(0, 23)));
}

TEST_F(SliderTest, FirstTouchOnTheTrackMovesTheKnobThereAtOnce) {
    enableSettingsStyle(true, true);
    // 10 points above the centre is still inside the touch area. At x -50 the value is (-50 + 100)
    // / 200 = 0.25.
    harness.touchDown(kCentreX - 50, kCentreY + 10);
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.25f);
    EXPECT_FLOAT_EQ(knobX(), -50);
    EXPECT_EQ(reported.size(), 1u);
    EXPECT_TRUE(slider->IsTracking());
    harness.touchUp(kCentreX - 50, kCentreY + 10);
    EXPECT_FALSE(slider->IsTracking());
}

// The first move, to x 20, gives (20 + 100) / 200 = 0.6. With outside tracking the move to x 80
// gives 0.9. Without it, leaving the area ends the drag for good: the last move is back inside at
// x 80, yet the value stays 0.6.
TEST_F(SliderTest, DragFollowsTheFingerOutsideOnlyWhenAllowed) {
    struct Case {
        bool trackOutside;
        float expectedValue;
    };
    // The finger goes right and 60 points up (outside the touch area), then further right.
    for (const Case& c : {Case{true, 0.9f}, Case{false, 0.6f}}) {
        enableSettingsStyle(true, c.trackOutside);
        harness.touchDown(kCentreX, kCentreY);
        harness.touchMove(kCentreX + 20, kCentreY);
        harness.touchMove(kCentreX + 80, kCentreY + 60);
        harness.touchMove(kCentreX + 80, kCentreY);
        EXPECT_FLOAT_EQ(slider->GetValue(), c.expectedValue) << c.trackOutside;
        harness.touchUp(kCentreX + 80, kCentreY);
    }
}

TEST_F(SliderTest, WithoutFirstTouchEvaluationOnlyTheKnobStartsADrag) {
    enableSettingsStyle(false, true);
    harness.touchDown(kCentreX + 60, kCentreY);  // on the track, away from the knob at 0
    harness.touchMove(kCentreX + 80, kCentreY);
    harness.touchUp(kCentreX + 80, kCentreY);
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.5f);
    EXPECT_TRUE(reported.empty());

    harness.touchDown(kCentreX + 9, kCentreY);  // within half the knob width
    harness.touchMove(kCentreX + 50, kCentreY);
    // The knob takes the finger's own x, not the distance moved since the press: (50 + 100) / 200
    // = 0.75, though the press was 9 points off the knob's centre.
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.75f);
    harness.touchUp(kCentreX + 50, kCentreY);
}

// The press at 30 up is beyond the 22.5 half height, the one at 120 beyond the track's end at 100.
// The last point is on the track and would give 0.75, so only the hidden parent can refuse it.
TEST_F(SliderTest, TouchesAreRefusedOutsideTheAreaOrWhileHidden) {
    enableSettingsStyle(true, true);
    harness.touchDown(kCentreX + 50, kCentreY + 30);  // above the 45-point area
    harness.touchUp(kCentreX + 50, kCentreY + 30);
    harness.touchDown(kCentreX + 120, kCentreY);  // right of the track
    harness.touchUp(kCentreX + 120, kCentreY);
    parent->setVisible(false);
    harness.touchDown(kCentreX + 50, kCentreY);
    harness.touchUp(kCentreX + 50, kCentreY);
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.5f);
    EXPECT_TRUE(reported.empty());
}

// A missing track, a missing knob and a null sprite each give a null slider, so callers have to
// check the result before using it.
TEST_F(SliderTest, CreationFailsWithoutEitherPicture) {
    EXPECT_EQ(Slider::SliderWithFiles("no_track.png", "thumb_icon.png", {}), nullptr);
    EXPECT_EQ(Slider::SliderWithFiles("mintrack_icon.png", "no_knob.png", {}), nullptr);
    EXPECT_EQ(Slider::SliderWithSprites(nullptr, tw::Sprite::create("thumb_icon.png"), {}),
              nullptr);
}

// With minimum and maximum equal, the share (value - min) / (max - min) would be 0 / 0. The knob
// is expected at the left end instead, with the value kept at 1.
TEST_F(SliderTest, EmptyRangeKeepsTheKnobOnTheTrack) {
    slider->SetEnabled(true);
    slider->SetMinValue(1);
    slider->SetMaxValue(1);
    slider->SetValue(1);
    EXPECT_FLOAT_EQ(slider->GetValue(), 1);
    EXPECT_FLOAT_EQ(knobX(), -100);
}

}  // namespace
