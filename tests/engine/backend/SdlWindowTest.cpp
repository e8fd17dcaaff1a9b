/*
 * Runs the SDL backend in window mode and checks its renderer choice, background loading of
 * effects, music control and shutdown. Effects are queued with preloadEffect, and a test that
 * wants to play them first waits until pendingEffectLoads falls to zero. Playing returns a nonzero
 * id on success and 0 when the effect cannot be played.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Clock.h"
#include "tests/support/LogCapture.h"
#include "tests/support/VirtualDisplay.h"

namespace tw {
namespace {

// The SDL backend with a real window, on a private Xvfb display, with SDL's dummy sound
// driver so that the mixer opens without a sound device.
class SdlWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!display.problem().empty()) {
            if (display.maySkip()) GTEST_SKIP() << display.problem();
            FAIL() << display.problem();
        }
        // Has to be set before the window opens, so that it is in place when the sound starts. The
        // final 0 keeps a driver that the environment already names.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        ASSERT_TRUE(backend.openWindow(480, 320, Size(480, 320), "test"));
    }

    // Waits (on the condition, with a bound only against a hang) for every preload to end.
    bool effectsLoaded() {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (backend.pendingEffectLoads() > 0) {
            if (std::chrono::steady_clock::now() > giveUp) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    static std::string resource(const std::string& name) {
        return std::string(TW_TEST_RESOURCE_DIR) + "/" + name;
    }

    // Declared first, so it is set up before the backend and destroyed after it; the window is
    // gone before its display is.
    testing::VirtualDisplay display;
    RealClock clock;
    SdlBackend backend{SdlBackend::Mode::Window, clock};
};

TEST_F(SdlWindow, ADisplayWithoutDirectRenderingGetsSdlsSoftwareRenderer) {
    EXPECT_EQ(backend.rendererName(), "software");
}

// The missing file is queued like the others, and its failed load must also leave the pending
// count, or the wait would run into its limit. The log capture starts before the first preload so
// that no message is missed.
TEST_F(SdlWindow, EffectsLoadInTheBackgroundAndPlayOnceLoaded) {
    testing::LogCapture logs;
    const std::vector<std::string> effects = {"GAME_START.wav", "OUT_CARD.wav", "sound_14.mp3",
                                              "1000.wav"};
    for (const std::string& name : effects) backend.preloadEffect(resource(name));
    backend.preloadEffect(resource("no-such-effect.wav"));
    ASSERT_TRUE(effectsLoaded());
    for (const std::string& name : effects) {
        const unsigned id = backend.playEffect(resource(name), false);
        EXPECT_NE(id, 0u) << name;
        backend.stopEffect(id);
    }
    EXPECT_EQ(backend.playEffect(resource("no-such-effect.wav"), false), 0u);
    EXPECT_TRUE(logs.contains("effect not playable")) << logs.text();
}

// Nothing waits for the mixer here: the answers must follow the last call made, whether or not the
// sound is open yet.
TEST_F(SdlWindow, MusicAskedForBeforeTheMixerIsOpenPlaysInTheOrderGiven) {
    backend.playMusic(resource("backmusic.mp3"), true);
    backend.pauseMusic();
    EXPECT_FALSE(backend.isMusicPlaying());
    backend.resumeMusic();
    EXPECT_TRUE(backend.isMusicPlaying());
    backend.stopMusic();
    EXPECT_FALSE(backend.isMusicPlaying());
}

TEST_F(SdlWindow, ClosingWhileEffectsLoadDropsTheRest) {
    std::size_t asked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(TW_TEST_RESOURCE_DIR)) {
        if (entry.path().extension() != ".wav") continue;
        backend.preloadEffect(entry.path().string());
        ++asked;
    }
    // With this many files queued, loads are very likely still waiting when the window closes; a
    // handful might all be done by then.
    ASSERT_GT(asked, 100u);
    backend.closeWindow();
    EXPECT_EQ(backend.pendingEffectLoads(), 0u);
    EXPECT_EQ(backend.playEffect(resource("GAME_WIN.wav"), false), 0u)
        << "nothing plays after close";
}

}  // namespace
}  // namespace tw
