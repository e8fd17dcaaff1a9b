/*
 * Checks what GameApplication takes from the stored settings and how it behaves at launch, in the
 * background and on the command line. Most tests write to the shared UserDefault, call
 * loadStoredSettings or applicationDidFinishLaunching, and compare the application's copies with
 * what was stored. Sound is judged by the engine's volumes and by the harness's log of audio
 * calls, pictures and texts by what the harness reports as drawn. The last tests cover the
 * application's role as the shared user account and the window scale.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>

#include "Classes/platform/OwnUserAccount.h"
#include "Classes/shell/EnterStartScene.h"
#include "Classes/shell/GameApplication.h"
#include "Classes/widgets/AlertView.h"
#include "Classes/widgets/GetScaleX.h"
#include "Classes/widgets/SettingKeys.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/nodes/Scene.h"
#include "engine/scenes/Director.h"
#include "engine/storage/UserDefault.h"
#include "engine/testing/HeadlessTestHarness.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedSettingsFile.h"
#include "tests/support/ShellPictures.h"

namespace {

// The application is the last member, so it is built after the settings file and the harness and
// destroyed before them.
class GameApplicationTest : public ::testing::Test {
  protected:
    tw::UserDefault& settings() { return tw::UserDefault::shared(); }
    tw::SimpleAudioEngine* audio() { return tw::SimpleAudioEngine::getInstance(); }

    void SetUp() override { ShellPictures::addAll(pictures); }

    tw::testing::ScopedSettingsFile settingsFile;
    tw::testing::TestPictures pictures;  // before the harness, which names files relative to it
    tw::HeadlessTestHarness harness;
    GameApplication app;
};

TEST_F(GameApplicationTest, FirstStartUsesTheDefaults) {
    app.loadStoredSettings();
    EXPECT_STREQ(app.getUserData()->szName, "");
    EXPECT_STREQ(app.getUserData()->szPassword, "");
    EXPECT_FALSE(app.isAutoLogin());
    EXPECT_FALSE(app.isRememberPassword());
    EXPECT_FALSE(app.isChinese) << "the dialect clips (prefix 0) are in use";
    EXPECT_FALSE(app.isPower);
    EXPECT_FALSE(app.isNetworkGame);
    EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), 1);
    EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), 1);
    // A volume of 1 alone would not tell whether it was set or left as it was; the log shows that
    // no volume call was made.
    for (const tw::AudioRecord& record : harness.audioLog()) {
        EXPECT_NE(record.kind, tw::AudioRecord::Kind::MusicVolume);
        EXPECT_NE(record.kind, tw::AudioRecord::Kind::EffectsVolume);
    }
}

TEST_F(GameApplicationTest, VolumesAreSetWhenEitherStoredVolumeIsNotZero) {
    struct Case {
        float music, effects;
        float expectedMusic, expectedEffects;
    };
    // Two zeros count as nothing stored, so the last case keeps the full volume. A single zero is
    // taken as meant: {0, 0.5} silences the music and sets the effects to 0.5.
    const Case cases[] = {
        {0, 0.5f, 0, 0.5f},
        {0.3f, 0, 0.3f, 0},
        {0.7f, 0.2f, 0.7f, 0.2f},
        {0, 0, 1, 1},
    };
    for (const Case& c : cases) {
        // Without the reset, the last case would still find 0.7 and 0.2 from the case before it
        // instead of 1 and 1.
        audio()->reset();
        settings().setFloatForKey(SettingKeys::kMusicVolume, c.music);
        settings().setFloatForKey(SettingKeys::kEffectsVolume, c.effects);
        app.loadStoredSettings();
        EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), c.expectedMusic) << c.music;
        EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), c.expectedEffects) << c.effects;
    }
}

TEST_F(GameApplicationTest, StoredAccountAndFlagsAreCopied) {
    settings().setStringForKey(SettingKeys::kUsername, "张三");
    settings().setStringForKey(SettingKeys::kPassword, "e14fcd72fc01736928c70c08a0328de5");
    settings().setBoolForKey(SettingKeys::kIsAutoLogin, true);
    // Despite its name, this key being true means that the password is remembered, as the check of
    // isRememberPassword below shows.
    settings().setBoolForKey(SettingKeys::kIsForgetPass, true);
    settings().setBoolForKey(SettingKeys::kIsChinese, true);
    settings().setBoolForKey(SettingKeys::kIsPower, true);
    // The capture has to begin before the settings are loaded, or a digest written to the log at
    // that point would be missed.
    tw::testing::LogCapture log;
    app.loadStoredSettings();
    EXPECT_FALSE(log.contains("e14fcd72fc01736928c70c08a0328de5")) << "the digest is never logged";
    EXPECT_STREQ(app.getUserData()->szName, "张三");
    EXPECT_STREQ(app.getUserData()->szPassword, "e14fcd72fc01736928c70c08a0328de5");
    EXPECT_TRUE(app.isAutoLogin());
    EXPECT_TRUE(app.isRememberPassword());
    EXPECT_TRUE(app.isChinese);
    EXPECT_TRUE(app.isPower);
}

TEST_F(GameApplicationTest, OverlongNamesAreCutWholeCharactersWithinTheField) {
    // Eleven three-byte characters: 33 bytes do not fit the 32-byte field.
    settings().setStringForKey(SettingKeys::kUsername, "一二三四五六七八九十百");
    // The password is cut from 40 characters to 32, the length of the digests used in these tests.
    settings().setStringForKey(SettingKeys::kPassword, std::string(40, 'a'));
    app.loadStoredSettings();
    // Ten characters take 30 bytes. Filling the field further would leave a broken piece of the
    // eleventh, which is not valid UTF-8.
    EXPECT_STREQ(app.getUserData()->szName, "一二三四五六七八九十");
    EXPECT_EQ(std::strlen(app.getUserData()->szPassword), 32u);
}

// Goes through the real launch instead of calling loadStoredSettings, so the stored flag shows
// that launching reads the settings by itself.
TEST_F(GameApplicationTest, LaunchRunsTheStartSceneAndLoopsTheMusic) {
    settings().setBoolForKey(SettingKeys::kIsChinese, true);
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    EXPECT_TRUE(app.isChinese) << "settings are read at launch";
    EXPECT_DOUBLE_EQ(harness.director().getAnimationInterval(), 1.0 / 60);
    // The start scene's picture can be looked for only after a frame has been drawn.
    harness.frame();
    EXPECT_TRUE(harness.isDrawn("startimage.png"));
    // Starts as false, so the test also fails when no music was played at all.
    bool looping = false;
    for (const tw::AudioRecord& record : harness.audioLog()) {
        if (record.kind == tw::AudioRecord::Kind::PlayMusic) {
            EXPECT_EQ(record.file, GameApplication::kBackgroundMusic);
            looping = record.loop;
        }
    }
    EXPECT_TRUE(looping);
    EXPECT_EQ(GameApplication::shared(), &app);
}

TEST_F(GameApplicationTest, BackgroundStopsAnimationAndPausesMusic) {
    app.applicationDidEnterBackground();
    EXPECT_FALSE(harness.director().isAnimating());
    app.applicationWillEnterForeground();
    EXPECT_TRUE(harness.director().isAnimating());
    std::vector<tw::AudioRecord::Kind> kinds;
    for (const tw::AudioRecord& record : harness.audioLog()) kinds.push_back(record.kind);
    // Comparing the whole list checks the order and also that the two switches caused no other
    // audio call.
    EXPECT_EQ(kinds, (std::vector<tw::AudioRecord::Kind>{tw::AudioRecord::Kind::PauseMusic,
                                                         tw::AudioRecord::Kind::ResumeMusic}));
}

TEST_F(GameApplicationTest, SettingsFileIsReadableByTheUserAlone) {
    settings().setStringForKey(SettingKeys::kPassword, "e14fcd72fc01736928c70c08a0328de5");
    struct stat info {};
    ASSERT_EQ(::stat(settingsFile.path().c_str(), &info), 0);
    // The mask drops the file type bits. What remains must be 0600, read and write for the owner
    // and nothing for others, since the file holds the password digest.
    EXPECT_EQ(info.st_mode & 0777, 0600);
}

TEST_F(GameApplicationTest, AFailedSaveOfTheSettingsIsShownOnce) {
    // A folder where the file should be cannot be read, so the settings are never saved.
    std::filesystem::create_directories(settingsFile.path());
    // Setting the same path again makes the shared settings meet the folder that now stands there.
    tw::UserDefault::setSharedFile(settingsFile.path());
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    harness.frame();
    // Launching alone shows no message; it takes a change that cannot be saved.
    EXPECT_FALSE(harness.isTextShown(GameApplication::kSettingsNotSaved));
    // Two changes before the next frame give two chances to report the failure, yet one dialog is
    // expected.
    settings().setBoolForKey(SettingKeys::kIsChinese, true);
    settings().setBoolForKey(SettingKeys::kIsPower, true);
    harness.frame();
    EXPECT_TRUE(harness.isTextShown(GameApplication::kSettingsNotSaved));
    int dialogs = 0;
    // Counts the dialogs among the direct children of the running scene, since finding the text
    // would not tell one dialog from two.
    for (tw::Node* child : harness.director().getRunningScene()->getChildren()) {
        if (dynamic_cast<AlertView*>(child) != nullptr) ++dialogs;
    }
    EXPECT_EQ(dialogs, 1);
    // The failed save must not undo the change for the running program.
    EXPECT_TRUE(settings().getBoolForKey(SettingKeys::kIsPower)) << "kept in memory";
}

TEST_F(GameApplicationTest, HelpListsTheSettingsOptionWhichWantsAFile) {
    struct Case {
        std::vector<const char*> args;
        int status;
        std::string out, err;
    };
    // Help ends with status 0 and writes to standard output; wrong usage ends with 2 and writes to
    // standard error. The third case shows that the option may be given once at most.
    const std::vector<Case> cases = {
        {{"tilewright", "--help"}, 0, "--settings FILE", ""},
        {{"tilewright", "--settings"}, 2, "", "tilewright: --settings: 1 required FILE missing"},
        {{"tilewright", "--settings", "a", "--settings", "b"}, 2, "", "--settings: At Most 1"},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EXPECT_EQ(app.run(static_cast<int>(c.args.size()), c.args.data()), c.status);
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        // The expected texts are looked for within the output, so the wording around them may
        // change.
        EXPECT_NE(out.find(c.out), std::string::npos) << out;
        EXPECT_NE(err.find(c.err), std::string::npos) << err;
    }
}

TEST(GameApplicationAccountTest, IsTheAccountOfTheLoginClientsWhileItLives) {
    tw::testing::ScopedSettingsFile settingsFile;
    tw::UserDefault::shared().setStringForKey(SettingKeys::kUsername, "lisi");
    tw::UserDefault::shared().setBoolForKey(SettingKeys::kIsForgetPass, true);
    {
        // The inner block ends the application's life before the last two checks, which need both
        // shared pointers to be null again.
        GameApplication app;
        app.loadStoredSettings();
        ASSERT_EQ(OwnUserAccount::shared(), &app);
        EXPECT_STREQ(OwnUserAccount::shared()->getOwnUserData()->szName, "lisi");
        EXPECT_TRUE(OwnUserAccount::shared()->isRememberPassword());
        EXPECT_FALSE(OwnUserAccount::shared()->isAutoLogin());
        // A change made through the application shows through OwnUserAccount as well, so the login
        // clients see the live object and not a copy from loading.
        app.setAutoLogin(true);
        EXPECT_TRUE(OwnUserAccount::shared()->isAutoLogin());
    }
    EXPECT_EQ(OwnUserAccount::shared(), nullptr);
    EXPECT_EQ(GameApplication::shared(), nullptr);
}

TEST(GetScaleXTest, IsTheWindowWidthOverTheDesignWidth) {
    // With a design width of 480, the widths give scales of 1, about 1.67 and 2. The window size
    // is fixed when the harness is built, so each width needs its own.
    for (float width : {480.f, 800.f, 960.f}) {
        tw::HeadlessTestHarness harness(tw::Size(width, 320));
        EXPECT_FLOAT_EQ(GetScaleX(), width / 480) << width;
    }
}

}  // namespace
