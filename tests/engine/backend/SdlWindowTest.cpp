#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Clock.h"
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
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        ASSERT_TRUE(backend.openWindow(480, 320, Size(480, 320), "test"));
    }

    testing::VirtualDisplay display;
    RealClock clock;
    SdlBackend backend{SdlBackend::Mode::Window, clock};
};

TEST_F(SdlWindow, ADisplayWithoutDirectRenderingGetsSdlsSoftwareRenderer) {
    EXPECT_EQ(backend.rendererName(), "software");
}

}  // namespace
}  // namespace tw
