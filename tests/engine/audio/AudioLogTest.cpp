/*
 * Drives the audio engine and checks the log the harness keeps of its calls, so sound can be
 * tested without hearing it. The harness must exist before the calls whose records are wanted; the
 * last test creates none and checks the engine alone.
 */
#include <gtest/gtest.h>

#include "engine/audio/SimpleAudioEngine.h"
#include "engine/testing/HeadlessTestHarness.h"

namespace tw {
namespace {

using Kind = AudioRecord::Kind;

// Each of the nine calls leaves one record, in call order, so the log indices follow the lines
// above. effectsPlayed() lists only the effects started, not those preloaded, stopped or unloaded.
TEST(AudioLog, RecordsWhatAPlayerWouldHearByFileName) {
    HeadlessTestHarness harness;
    SimpleAudioEngine* audio = SimpleAudioEngine::getInstance();
    audio->playBackgroundMusic("music/bg.mp3", true);
    audio->preloadEffect("GAME_START.wav");
    unsigned id = audio->playEffect("OUT_CARD.wav");
    audio->playEffect("1_PENG_2.wav");
    audio->stopEffect(id);
    audio->pauseBackgroundMusic();
    audio->resumeBackgroundMusic();
    audio->unloadEffect("GAME_START.wav");
    audio->stopBackgroundMusic();
    const auto& log = harness.audioLog();
    ASSERT_EQ(log.size(), 9u);
    EXPECT_EQ(log[0].kind, Kind::PlayMusic);
    EXPECT_EQ(log[0].file, "music/bg.mp3");
    EXPECT_TRUE(log[0].loop);
    EXPECT_EQ(log[1].kind, Kind::PreloadEffect);
    EXPECT_EQ(log[4].kind, Kind::StopEffect);
    EXPECT_EQ(log[4].id, id);
    EXPECT_EQ(log[7].kind, Kind::UnloadEffect);
    EXPECT_EQ(harness.effectsPlayed(), (std::vector<std::string>{"OUT_CARD.wav", "1_PENG_2.wav"}));
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
}

struct VolumeCase {
    float given;
    float kept;
};

TEST(AudioLog, VolumesAreClampedToZeroToOne) {
    HeadlessTestHarness harness;
    SimpleAudioEngine* audio = SimpleAudioEngine::getInstance();
    for (VolumeCase c : {VolumeCase{0.5f, 0.5f}, VolumeCase{-1, 0}, VolumeCase{3, 1}}) {
        audio->setBackgroundMusicVolume(c.given);
        audio->setEffectsVolume(c.given);
        EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), c.kept);
        EXPECT_FLOAT_EQ(audio->getEffectsVolume(), c.kept);
        // The last record belongs to the effects volume, set after the music's; it holds the
        // clamped value, so 3 is logged as 1.
        EXPECT_FLOAT_EQ(harness.audioLog().back().volume, c.kept);
    }
}

TEST(AudioLog, WithoutABackendNothingPlaysAndNothingBreaks) {
    SimpleAudioEngine* audio = SimpleAudioEngine::getInstance();
    // With no harness there is no backend, and 0 is the id that means nothing was started.
    EXPECT_EQ(audio->playEffect("OUT_CARD.wav"), 0u);
    audio->playBackgroundMusic("music/bg.mp3", true);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
}

}  // namespace
}  // namespace tw
