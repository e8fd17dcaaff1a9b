/*
 * Checks the SettingsLayer panel in a headless window, both as the plain panel of a settings scene
 * and as an overlay above other nodes. A test shows the panel, taps boxes, drags sliders or
 * presses keys, and reads back the panel's state, the drawn ticks, the live volumes and the stored
 * settings. A box changes the panel's own state at once but the stored setting only on a save,
 * which comes from saveSettings(), from leaving the stage or from closing the overlay. Sliders
 * also move the live volume at once. Overlay tests let the panel finish growing before they touch
 * its controls.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Classes/shell/GameApplication.h"
#include "Classes/shell/SettingsLayer.h"
#include "Classes/widgets/SettingKeys.h"
#include "Classes/widgets/Slider.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/core/NotificationCenter.h"
#include "engine/nodes/Scene.h"
#include "engine/scenes/Director.h"
#include "engine/storage/UserDefault.h"
#include "engine/testing/HeadlessTestHarness.h"
#include "tests/support/ScopedSettingsFile.h"
#include "tests/support/ShellPictures.h"
#include "tests/support/TouchSetRecorder.h"

namespace {

// In a 480-point window the boxes' lower left corners are: piano (180, 115), vibration
// (180, 75), Mandarin (320, 115), dialect (320, 75), normal computer (225, 140), strong
// computer (320, 140), wait hints (180, 35); they are 20 x 20 points.
struct BoxCorner {
    float x, y;
};
constexpr BoxCorner kPiano{180, 115};
constexpr BoxCorner kVibration{180, 75};
constexpr BoxCorner kMandarin{320, 115};
constexpr BoxCorner kDialect{320, 75};
constexpr BoxCorner kNormalComputer{225, 140};
constexpr BoxCorner kStrongComputer{320, 140};
constexpr BoxCorner kWaitHints{180, 35};

// Fixture for both kinds of panel. Members are destroyed in reverse order, so the harness goes
// before the application object, the pictures and the settings file. `scene` is a plain pointer to
// the scene last shown, and the fixture does not delete it.
class SettingsLayerTest : public ::testing::Test {
  protected:
    void SetUp() override { ShellPictures::addAll(pictures); }

    // With `overlay` true the panel grows in, has a close mark and can be hidden by a touch
    // outside; with false it has no close mark. The scene is kept so that a test can add other
    // nodes beside the panel. The frame run here makes the ticks readable, but an overlay is still
    // tiny after it.
    SettingsLayer* showPanel(bool overlay) {
        SettingsLayer* panel = SettingsLayer::settingWithOver(overlay);
        scene = tw::Scene::create();
        scene->addChild(panel);
        harness.runWithScene(scene);
        harness.frame();
        return panel;
    }

    // Whether the box at `corner` shows the ticked picture in the last frame.
    bool ticked(BoxCorner corner) const {
        // Each ticked box draws the same picture, so the corner tells which box it belongs to. The
        // tolerance of 0.01 takes up float rounding and is far smaller than the distance between
        // two boxes.
        for (const tw::DrawRecord& record : harness.drawnWithTexture("check_select.png")) {
            if (std::fabs(record.destination.origin.x - corner.x) < 0.01f &&
                std::fabs(record.destination.origin.y - corner.y) < 0.01f) {
                return true;
            }
        }
        return false;
    }

    // Aims at the middle of the 20-point box, so the piano box is tapped at (190, 125). The frame
    // afterwards is needed because ticked() reads what was drawn last.
    void tapBox(BoxCorner corner) {
        harness.tap(corner.x + 10, corner.y + 10);
        harness.frame();
    }

    tw::UserDefault& settings() { return tw::UserDefault::shared(); }

    tw::testing::ScopedSettingsFile settingsFile;
    tw::testing::TestPictures pictures;
    GameApplication app;
    tw::HeadlessTestHarness harness;
    tw::Scene* scene = nullptr;
};

TEST_F(SettingsLayerTest, BoxesShowTheStoredStates) {
    // Piano and Mandarin get stored values. Vibration has none and shows as off, and the dialect
    // box shows the opposite of Mandarin.
    settings().setBoolForKey(SettingKeys::kIsPower, true);
    settings().setBoolForKey(SettingKeys::kIsChinese, true);
    showPanel(false);
    EXPECT_TRUE(ticked(kPiano));
    EXPECT_FALSE(ticked(kVibration));
    EXPECT_TRUE(ticked(kMandarin));
    EXPECT_FALSE(ticked(kDialect));
    for (const char* text : {"音乐", "音效", "钢琴音效", "开启震动", "普通话", "襄阳话"}) {
        EXPECT_TRUE(harness.isTextShown(text)) << text;
    }
}

// Both boxes show one state, and a tap on either flips it, even on the box already ticked.
// Starting with Mandarin on, its own box turns it off and on again, then the dialect box does the
// same.
TEST_F(SettingsLayerTest, DialectBoxesAlwaysTickExactlyOne) {
    settings().setBoolForKey(SettingKeys::kIsChinese, true);
    SettingsLayer* panel = showPanel(false);
    struct Step {
        BoxCorner tapped;
        bool expectMandarin;
    };
    const Step steps[] = {
        {kMandarin, false}, {kMandarin, true}, {kDialect, false}, {kDialect, true}};
    for (const Step& step : steps) {
        tapBox(step.tapped);
        EXPECT_EQ(panel->isChineseOn(), step.expectMandarin);
        EXPECT_EQ(ticked(kMandarin), step.expectMandarin);
        EXPECT_EQ(ticked(kDialect), !step.expectMandarin);
    }
}

// The same flipping pair, starting from a setting that was not stored. The last step taps the
// ticked normal box, which turns the strong computer on, and that is the value the save must
// write.
TEST_F(SettingsLayerTest, ComputerLevelBoxesTickExactlyOneAndAreSaved) {
    SettingsLayer* panel = showPanel(false);
    EXPECT_TRUE(harness.isTextShown("电脑难度"));
    EXPECT_TRUE(ticked(kNormalComputer)) << "normal is the default";
    EXPECT_FALSE(ticked(kStrongComputer));
    const struct {
        BoxCorner tapped;
        bool bStrong;
    } steps[] = {{kStrongComputer, true}, {kStrongComputer, false}, {kNormalComputer, true}};
    for (const auto& step : steps) {
        tapBox(step.tapped);
        EXPECT_EQ(panel->isStrongComputerOn(), step.bStrong);
        EXPECT_EQ(ticked(kStrongComputer), step.bStrong);
        EXPECT_EQ(ticked(kNormalComputer), !step.bStrong);
    }
    panel->saveSettings();
    EXPECT_TRUE(settings().getBoolForKey(SettingKeys::kIsStrongComputer));
}

// The second piano tap undoes the first while the vibration state set in between stays, so neither
// box changes the other.
TEST_F(SettingsLayerTest, PianoAndVibrationBoxesToggleOnTheirOwn) {
    SettingsLayer* panel = showPanel(false);
    tapBox(kPiano);
    EXPECT_TRUE(panel->isPowerOn());
    EXPECT_TRUE(ticked(kPiano));
    EXPECT_FALSE(panel->isLookenOn());
    tapBox(kVibration);
    tapBox(kPiano);
    EXPECT_FALSE(panel->isPowerOn());
    EXPECT_FALSE(ticked(kPiano));
    EXPECT_TRUE(panel->isLookenOn());
    EXPECT_TRUE(ticked(kVibration));
}

TEST_F(SettingsLayerTest, SlidersShowTheLiveVolumesAndMoveThemAtOnce) {
    tw::SimpleAudioEngine* audio = tw::SimpleAudioEngine::getInstance();
    // Set before the panel is shown, because the sliders take their first values from the audio
    // engine and not from the stored settings.
    audio->setBackgroundMusicVolume(0.8f);
    audio->setEffectsVolume(0.3f);
    SettingsLayer* panel = showPanel(false);
    EXPECT_FLOAT_EQ(panel->getMusicSlider()->GetValue(), 0.8f);
    EXPECT_FLOAT_EQ(panel->getEffectsSlider()->GetValue(), 0.3f);

    // The music track runs from x 160 to 360 at y 220; the effects track at y 180.
    harness.touchDown(160, 220);
    // Already 0 while the finger is down: the volume follows the touch and does not wait for its
    // release. A point x on the track stands for (x - 160) / 200.
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0);
    harness.touchUp(160, 220);
    harness.touchDown(330, 180);
    // The drag ends 20 points above the track and still counts; x 360 gives (360 - 160) / 200 = 1.
    harness.touchMove(360, 200);
    harness.touchUp(360, 200);
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 1);
    EXPECT_FLOAT_EQ(panel->keptMusicVolume(), 0);
    EXPECT_FLOAT_EQ(panel->keptEffectsVolume(), 1);
}

TEST_F(SettingsLayerTest, SavesTheStatesAndTheKeptVolumes) {
    settings().setFloatForKey(SettingKeys::kMusicVolume, 0.4f);
    settings().setFloatForKey(SettingKeys::kEffectsVolume, 0.6f);
    SettingsLayer* panel = showPanel(false);
    tapBox(kPiano);
    tapBox(kVibration);
    tapBox(kMandarin);
    panel->saveSettings();
    EXPECT_TRUE(settings().getBoolForKey(SettingKeys::kIsPower));
    EXPECT_TRUE(settings().getBoolForKey(SettingKeys::kIsLooken));
    EXPECT_TRUE(settings().getBoolForKey(SettingKeys::kIsChinese));
    // No slider moved: the stored volumes stay, not the live ones the sliders show.
    EXPECT_FLOAT_EQ(settings().getFloatForKey(SettingKeys::kMusicVolume), 0.4f);
    EXPECT_FLOAT_EQ(settings().getFloatForKey(SettingKeys::kEffectsVolume), 0.6f);
    // After the save the application object holds the states too, not just the settings file.
    EXPECT_TRUE(app.isChinese);
    EXPECT_TRUE(app.isPower);

    // The middle of the music track: (260 - 160) / 200 = 0.5, which replaces the stored 0.4 at the
    // next save.
    harness.touchDown(260, 220);
    harness.touchUp(260, 220);
    panel->saveSettings();
    EXPECT_FLOAT_EQ(settings().getFloatForKey(SettingKeys::kMusicVolume), 0.5f);
}

TEST_F(SettingsLayerTest, LeavingTheStageSaves) {
    showPanel(false);
    tapBox(kVibration);
    // The tap alone has stored nothing, so the true read after the scene is replaced comes from
    // the panel leaving the stage.
    EXPECT_FALSE(settings().getBoolForKey(SettingKeys::kIsLooken));
    harness.director().replaceScene(tw::Scene::create(), false);
    harness.frame();
    EXPECT_TRUE(settings().getBoolForKey(SettingKeys::kIsLooken));
}

TEST_F(SettingsLayerTest, OverlayGrowsInAndHidesOnATouchOutside) {
    SettingsLayer* panel = showPanel(true);
    // The panel is 322 x 209 points, centred in 480 x 320: (480 - 322) / 2 = 79 and (320 - 209) /
    // 2 = 55.5.
    EXPECT_EQ(panel->getRect(), tw::Rect(79, 55.5f, 322, 209));
    EXPECT_TRUE(panel->isVisible());
    EXPECT_LT(panel->getScale(), 0.2f);
    harness.advance(0.26);
    EXPECT_FLOAT_EQ(panel->getScale(), 1);

    tapBox(kVibration);
    harness.tap(240, 250);  // inside the panel, on nothing
    harness.frame();
    EXPECT_TRUE(panel->isVisible());
    // hasKey() tells a setting that was not saved from one saved as false, which reading the value
    // could not.
    EXPECT_FALSE(settings().hasKey(SettingKeys::kIsLooken));

    // Outside the rectangle checked above. The save comes with the touch itself, before the
    // shrinking. The panel turns invisible after the shrinking and the wait that follows, for
    // which 0.3 + 0.25 = 0.55 s is enough.
    harness.tap(20, 20);
    EXPECT_TRUE(settings().getBoolForKey(SettingKeys::kIsLooken)) << "hiding saves";
    harness.advance(0.3);
    EXPECT_FLOAT_EQ(panel->getScale(), 0);
    EXPECT_TRUE(panel->isVisible()) << "it waits 0.25 s after shrinking";
    harness.advance(0.25);
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(SettingsLayerTest, OverlayKeepsItsTouchesFromTheTableBelow) {
    SettingsLayer* panel = showPanel(true);
    // Lies below the panel with z order -1 and counts the touches that reach it, so the count has
    // to stay 0. After release() the test has no hold of its own on the recorder, and the scene
    // has to keep it alive for the checks.
    auto* table = new TouchSetRecorder();
    scene->addChild(table, -1);
    table->release();
    harness.advance(0.3);
    harness.tap(240, 250);        // on the panel, on nothing
    harness.touchDown(160, 220);  // the left end of the music slider
    harness.touchUp(160, 220);
    harness.tap(330, 125);  // the Mandarin box
    EXPECT_EQ(table->began, 0);
    EXPECT_FLOAT_EQ(tw::SimpleAudioEngine::getInstance()->getBackgroundMusicVolume(), 0);
    EXPECT_TRUE(panel->isChineseOn());
    EXPECT_TRUE(panel->isVisible());
}

TEST_F(SettingsLayerTest, HiddenOverlayLetsTouchesThroughAndItsSlidersRest) {
    SettingsLayer* panel = showPanel(true);
    harness.advance(0.3);
    harness.tap(20, 20);
    // Long enough for the shrinking and the wait after it, so the panel is really hidden and not
    // just small.
    harness.advance(0.6);
    ASSERT_FALSE(panel->isVisible());
    const float before = tw::SimpleAudioEngine::getInstance()->getBackgroundMusicVolume();
    // The same touch on the left end of the music track is made twice: with the panel hidden it
    // leaves the volume alone, and with the panel shown again it sets the volume to 0.
    harness.touchDown(160, 220);
    harness.touchUp(160, 220);
    EXPECT_FLOAT_EQ(tw::SimpleAudioEngine::getInstance()->getBackgroundMusicVolume(), before);

    panel->setIsVisible(true);
    harness.advance(0.3);
    EXPECT_FLOAT_EQ(panel->getScale(), 1);
    harness.touchDown(160, 220);
    harness.touchUp(160, 220);
    EXPECT_FLOAT_EQ(tw::SimpleAudioEngine::getInstance()->getBackgroundMusicVolume(), 0);
}

TEST_F(SettingsLayerTest, ShrinkingOverlayKeepsTouchesButItsControlsRest) {
    SettingsLayer* panel = showPanel(true);
    auto* table = new TouchSetRecorder();
    scene->addChild(table, -1);
    table->release();
    harness.advance(0.3);
    // Starts the hide without finishing it: 0.05 s later the panel is still more than half its
    // size. In this state a touch must neither tick a box or move a volume, nor fall through to
    // the table below.
    panel->setIsVisible(false);
    harness.advance(0.05);
    ASSERT_GT(panel->getScale(), 0.5f);
    const float volume = tw::SimpleAudioEngine::getInstance()->getBackgroundMusicVolume();
    tapBox(kMandarin);
    harness.touchDown(170, 220);  // on the music slider's track
    harness.touchUp(170, 220);
    EXPECT_FALSE(panel->isChineseOn());
    EXPECT_FLOAT_EQ(tw::SimpleAudioEngine::getInstance()->getBackgroundMusicVolume(), volume);
    EXPECT_EQ(table->began, 0);
}

TEST_F(SettingsLayerTest, OverlaysCloseMarkClosesAndSaves) {
    SettingsLayer* panel = showPanel(true);
    harness.advance(0.3);
    EXPECT_TRUE(harness.isTextShown("×"));
    tapBox(kVibration);
    // The offsets count from the middle of the panel, which is (240, 160) in this window.
    harness.tap(240 + SettingsLayer::kCloseOffsetX, 160 + SettingsLayer::kCloseOffsetY);
    EXPECT_TRUE(settings().getBoolForKey(SettingKeys::kIsLooken)) << "closing saves";
    harness.advance(0.6);
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(SettingsLayerTest, TheSettingsScenesPanelHasNoCloseMark) {
    showPanel(false);
    EXPECT_FALSE(harness.isTextShown("×"));
}

TEST_F(SettingsLayerTest, ShowingAgainCancelsAHideStillRunning) {
    SettingsLayer* panel = showPanel(true);
    harness.advance(0.3);
    panel->setIsVisible(false);
    harness.advance(0.1);
    panel->setIsVisible(true);
    // A whole hide takes less than 0.6 s, so one left running from the first call would have made
    // the panel invisible by now.
    harness.advance(0.6);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FLOAT_EQ(panel->getScale(), 1);
}

TEST_F(SettingsLayerTest, WaitHintsBoxIsOnByDefaultAndItsChangeIsSavedAndAnnounced) {
    int announced = 0;
    // The lambda refers to the local `announced`, so the observer has to be removed before the
    // test ends; a later save could otherwise count into a variable that is gone.
    tw::NotificationCenter::shared().addObserver(this, SettingKeys::kSettingsSavedNotification,
                                                 [&announced](tw::Ref*) { ++announced; });
    SettingsLayer* panel = showPanel(false);
    EXPECT_TRUE(harness.isTextShown("听牌提示"));
    EXPECT_TRUE(ticked(kWaitHints));
    tapBox(kWaitHints);
    EXPECT_FALSE(panel->isWaitHintsOn());
    EXPECT_FALSE(ticked(kWaitHints));
    // The tap by itself announces nothing; the notification goes out with the save.
    EXPECT_EQ(announced, 0);
    panel->saveSettings();
    // Stored the other way round from the box: hints off is saved as hide = true. The false passed
    // here is the fallback, so reading true proves that the value was written.
    EXPECT_TRUE(settings().getBoolForKey(SettingKeys::kIsHideWaitHints, false));
    EXPECT_EQ(announced, 1) << "the table hears of the change";
    tw::NotificationCenter::shared().removeAllObservers(this);
}

TEST_F(SettingsLayerTest, OverlayKeysTickABoxAndEscapeClosesAndSaves) {
    SettingsLayer* panel = showPanel(true);
    harness.advance(0.3);
    harness.pressKey(tw::KeyCode::Tab);  // the piano box, the first
    harness.pressKey(tw::KeyCode::Return);
    EXPECT_TRUE(panel->isPowerOn());
    harness.pressKey(tw::KeyCode::Escape);
    EXPECT_TRUE(settings().getBoolForKey(SettingKeys::kIsPower)) << "closing saves";
    // The save came with the key press; this time lets the hide finish before the keys are tried
    // on the closed panel.
    harness.advance(0.6);
    EXPECT_FALSE(panel->isVisible());
    harness.pressKey(tw::KeyCode::Tab);
    harness.pressKey(tw::KeyCode::Return);
    EXPECT_TRUE(panel->isPowerOn()) << "a closed overlay answers no key";
}

TEST_F(SettingsLayerTest, AFocusedBoxKeepsShowingItsOwnTick) {
    settings().setBoolForKey(SettingKeys::kIsPower, true);
    settings().setBoolForKey(SettingKeys::kIsChinese, true);
    showPanel(false);
    struct Box {
        BoxCorner corner;
        bool ticked;
    };
    // Piano and Mandarin are on from the stored settings, normal computer and wait hints by
    // default; the other three are off.
    const Box boxes[] = {{kPiano, true},    {kVibration, false},     {kMandarin, true},
                         {kDialect, false}, {kNormalComputer, true}, {kStrongComputer, false},
                         {kWaitHints, true}};
    // Counts from 1 so that the message gives the number of Tabs pressed. After each of the seven
    // presses all seven boxes are checked, so a focus that draws a false tick or hides a real one
    // is noticed whichever box has it.
    for (std::size_t tab = 1; tab <= std::size(boxes); ++tab) {
        harness.pressKey(tw::KeyCode::Tab);
        for (const Box& box : boxes) {
            EXPECT_EQ(ticked(box.corner), box.ticked)
                << "box at " << box.corner.x << "," << box.corner.y << " after " << tab << " Tabs";
        }
    }
}

}  // namespace
