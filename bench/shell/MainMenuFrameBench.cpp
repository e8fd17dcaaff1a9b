// CPU time of one frame of the main menu: headless (scene walk and draw list) and through
// SDL's software renderer offscreen, with the real pictures.
#include <benchmark/benchmark.h>

#include "Classes/shell/MainSysMenu.h"
#include "Classes/widgets/SettingKeys.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Clock.h"
#include "engine/scenes/Director.h"
#include "engine/storage/UserDefault.h"
#include "engine/testing/HeadlessTestHarness.h"
#include "tests/support/ScopedSettingsFile.h"

namespace {

// Call this once the scoped settings file is in place and before the menu scene is created, as
// both benchmarks do.
void prepareSettings() { tw::UserDefault::shared().setBoolForKey(SettingKeys::kDriverInfo, true); }

void BM_MainMenuFrameHeadless(benchmark::State& state) {
    tw::testing::ScopedSettingsFile settings;
    prepareSettings();
    tw::HeadlessTestHarness harness;
    harness.runWithScene(MainSysMenu::scene());
    // One frame is run before timing, so work done only on the first frame stays out of the
    // figure.
    harness.frame();
    for (auto _ : state) harness.frame();
}
BENCHMARK(BM_MainMenuFrameHeadless)->Unit(benchmark::kMicrosecond);

// The window is state.range(0) pixels per point.
void BM_MainMenuFrameSdlSoftware(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    tw::testing::ScopedSettingsFile settings;
    prepareSettings();
    tw::RealClock clock;
    tw::SdlBackend backend(tw::SdlBackend::Mode::Offscreen, clock);
    // The window grows with the scale while the layout stays 480 x 320 points: scale 2 opens 960 x
    // 640 pixels.
    if (!backend.openWindow(480 * scale, 320 * scale, tw::Size(480, 320), "bench")) {
        state.SkipWithError("SDL offscreen renderer unavailable");
        return;
    }
    tw::Director* director = tw::Director::getInstance();
    // The director holds a plain pointer to this local backend, so it must be detached before the
    // function returns. The reset comes first, while the backend is still there for the scene's
    // teardown.
    director->setBackend(&backend);
    director->runWithScene(MainSysMenu::scene());
    director->drawScene(1.0f / 60);
    for (auto _ : state) director->drawScene(1.0f / 60);
    director->reset();
    director->setBackend(nullptr);
    backend.closeWindow();
}
BENCHMARK(BM_MainMenuFrameSdlSoftware)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
