// The sounds are usable as the game plays them: the format the mixer expects, audible and
// evenly loud, short where they accompany a quick action, and the voice sets distinct.
#include <gtest/gtest.h>

#include "ResourceCatalog.h"
#include "ResourceReaders.h"

namespace tw::resources {
namespace {

// The reader's message is dropped, so a missing file and a malformed one both come back empty; the
// tests add the file name to the failure themselves.
std::optional<WavClip> loadWav(const std::string& name) {
    auto bytes = readFileBytes(std::string(TW_RESOURCE_DIR) + "/" + name);
    std::string error;
    if (!bytes) return std::nullopt;
    return readWav(*bytes, error);
}

std::optional<Mp3Stream> loadMp3(const std::string& name) {
    auto bytes = readFileBytes(std::string(TW_RESOURCE_DIR) + "/" + name);
    std::string error;
    if (!bytes) return std::nullopt;
    return walkMp3(*bytes, error);
}

// For "1000.wav" the last ".wav" is at 4, which equals 8 - 4, so the extension has to end the
// name.
bool isWav(const std::string& name) { return name.rfind(".wav") == name.size() - 4; }

TEST(Sounds, EveryClipIs16BitMonoPcmAudibleAndEvenlyLoud) {
    for (const std::string& name : preloadedEffects()) {
        // The preload list also holds MP3 names such as "sound_14.mp3"; the piano notes are
        // checked in the last test.
        if (!isWav(name)) continue;
        SCOPED_TRACE(name);
        auto clip = loadWav(name);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->format, 1);
        EXPECT_EQ(clip->channels, 1);
        EXPECT_EQ(clip->sampleRate, 22050u);
        EXPECT_EQ(clip->bitsPerSample, 16);
        EXPECT_GT(clip->peak(), 0.2) << "nearly silent";
        // A sample at the positive limit reads 32767 / 32768 = 0.99997, so a clip that touches
        // full scale fails.
        EXPECT_LT(clip->peak(), 0.999) << "clipped";
        // Peak shows a single loud sample, while RMS averages the whole clip; the two bounds keep
        // one clip from standing out against the next.
        EXPECT_GT(clip->rms(), 0.07) << "much quieter than the others";
        EXPECT_LT(clip->rms(), 0.25) << "much louder than the others";
    }
}

TEST(Sounds, ClipsStayWithinTheTimeTheirMomentAllows) {
    struct Case {
        const char* name;
        double minSeconds, maxSeconds;
    };
    // Limits are inclusive. The lower one catches a clip that is valid but cut down to almost
    // nothing, as an empty one lasts 0 seconds.
    const Case cases[] = {
        {"OUT_CARD.wav", 0.03, 0.5}, {"GAME_WARN.wav", 0.03, 0.5}, {"SEND_CARD.wav", 0.05, 0.5},
        {"android.wav", 0.1, 0.6},   {"DRAW_SICE.wav", 0.8, 2.35}, {"GAME_START.wav", 0.3, 2.0},
        {"GAME_WIN.wav", 0.5, 3.0},  {"GAME_LOSE.wav", 0.5, 3.0},  {"GAME_LOST.wav", 0.5, 3.0},
        {"GAME_END.wav", 0.5, 3.0},  {"1_T_3_1.wav", 0.3, 2.0},    {"0_PENG_2.wav", 0.2, 2.0},
        {"1000.wav", 1.0, 9.0},      {"2023.wav", 1.0, 9.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto clip = loadWav(c.name);
        ASSERT_TRUE(clip);
        EXPECT_GE(clip->seconds(), c.minSeconds);
        EXPECT_LE(clip->seconds(), c.maxSeconds);
    }
}

// For a name such as T_3 this compares 1_T_3_1 with 1_T_3_2 (other voice) and with 0_T_3_1 (other
// dialect). Only sample-for-sample copies are caught.
TEST(Sounds, DialectAndVoiceSetsAreDistinctRecordings) {
    for (const std::string& name : announcementNames()) {
        SCOPED_TRACE(name);
        auto mandarinMale = loadWav("1_" + name + "_1.wav");
        auto mandarinFemale = loadWav("1_" + name + "_2.wav");
        auto dialectMale = loadWav("0_" + name + "_1.wav");
        // All three are dereferenced below, so a missing one has to end the test here.
        ASSERT_TRUE(mandarinMale && mandarinFemale && dialectMale);
        EXPECT_NE(mandarinMale->samples, mandarinFemale->samples);
        EXPECT_NE(mandarinMale->samples, dialectMale->samples);
    }
    // Pairs 1000 with 2000 up to 1023 with 2023, the same phrase in both voices.
    for (int phrase = 0; phrase < 24; ++phrase) {
        auto male = loadWav(std::to_string(1000 + phrase) + ".wav");
        auto female = loadWav(std::to_string(2000 + phrase) + ".wav");
        ASSERT_TRUE(male && female) << phrase;
        EXPECT_NE(male->samples, female->samples) << phrase;
    }
}

TEST(Sounds, AnnouncementsOfDifferentTilesDiffer) {
    std::vector<std::vector<int16_t>> seen;
    for (const std::string& name : announcementNames()) {
        auto clip = loadWav("1_" + name + "_1.wav");
        ASSERT_TRUE(clip) << name;
        // Each clip is compared with all earlier ones, so every pair is covered once: 27 names
        // make 27 * 26 / 2 = 351 comparisons.
        for (const auto& other : seen) EXPECT_NE(clip->samples, other) << name;
        seen.push_back(clip->samples);
    }
}

TEST(Sounds, MusicLoopsLongEnoughAndPianoNotesAreShortMp3s) {
    // The duration comes from counting frames in walkMp3, so a file with a gap or a cut last frame
    // fails at the assertion before any limit is tested.
    auto music = loadMp3("backmusic.mp3");
    ASSERT_TRUE(music);
    EXPECT_EQ(music->sampleRate, 22050u);
    EXPECT_GE(music->seconds, 30.0);
    EXPECT_LE(music->seconds, 120.0);
    // Notes 14 to 26, both ends included, make 13 files. Unlike the music, they must also be mono.
    for (int note = 14; note <= 26; ++note) {
        auto piano = loadMp3("sound_" + std::to_string(note) + ".mp3");
        ASSERT_TRUE(piano) << note;
        EXPECT_GT(piano->seconds, 0.2) << note;
        EXPECT_LT(piano->seconds, 1.5) << note;
        EXPECT_EQ(piano->channels, 1) << note;
        EXPECT_EQ(piano->sampleRate, 22050u) << note;
    }
}

}  // namespace
}  // namespace tw::resources
