#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/backend/sdl/PngWriter.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/TextureCache.h"
#include "engine/scenes/Director.h"
#include "tests/scenes/DemoTable.h"
#include "tests/scenes/SceneTestSupport.h"

namespace {

constexpr std::uint64_t kPictureSeed = 1;
constexpr float kStep = 1.0f / 20;

// Renders one hand of the table server offscreen and writes the screen at the deal, after the
// first claim, after the first kong and at the end as PNG files into the folder named by
// TW_VIEW_PICTURES, for a person to look at. Skipped when the variable is not set or SDL cannot
// render offscreen here.
class TablePicturesTest : public HeadlessSceneTest {
  protected:
    void capture(const std::filesystem::path& file) {
        tw::Director* director = tw::Director::getInstance();
        director->setCaptureFrames(true);
        director->drawScene(0);
        director->setCaptureFrames(false);
        tw::PixelImage image;
        ASSERT_TRUE(m_backend->readPixels(image));
        ASSERT_TRUE(tw::writePng(file.string(), image));
        written.push_back(file);
    }

    void TearDown() override {
        tw::Director::getInstance()->reset();
        tw::TextureCache::getInstance()->removeAllTextures();
        tw::Director::getInstance()->setBackend(&harness.backend());
        m_backend.reset();
        HeadlessSceneTest::TearDown();
    }

    tw::Scene* scene = nullptr;
    tw::VirtualClock clock;
    std::unique_ptr<tw::SdlBackend> m_backend;
    std::vector<std::filesystem::path> written;
};

TEST_F(TablePicturesTest, AHandAtTheDealAClaimAKongAndTheEnd) {
    const char* folder = std::getenv("TW_VIEW_PICTURES");
    if (!folder) GTEST_SKIP() << "TW_VIEW_PICTURES names no folder";
    m_backend = std::make_unique<tw::SdlBackend>(tw::SdlBackend::Mode::Offscreen, clock);
    if (!m_backend->openWindow(960, 640, tw::Size(480, 320), "pictures")) {
        GTEST_SKIP() << "no offscreen rendering here";
    }
    const std::filesystem::path dir(folder);
    std::filesystem::create_directories(dir);
    harness.reset();
    tw::Director* director = tw::Director::getInstance();
    director->setBackend(m_backend.get());
    scene = tw::Scene::create();
    director->runWithScene(scene);
    tw::seedRandom(kPictureSeed);
    DemoTable demo(scene);
    std::vector<DemoTable::Moment> due;
    demo.setObserver([&](DemoTable::Moment moment) { due.push_back(moment); });
    demo.start();
    double time = 0;
    bool dealShown = false;
    bool ended = false;
    while (!ended && time < 600) {
        clock.advance(kStep);
        director->drawScene(kStep);
        time += kStep;
        if (!dealShown && time >= 7.4) {
            dealShown = true;
            capture(dir / "table-deal.png");
        }
        for (DemoTable::Moment moment : due) {
            if (moment == DemoTable::Moment::Claim) capture(dir / "table-claim.png");
            if (moment == DemoTable::Moment::Kong) capture(dir / "table-kong.png");
            if (moment == DemoTable::Moment::End) {
                capture(dir / "table-end.png");
                ended = true;
            }
        }
        due.clear();
    }
    EXPECT_TRUE(ended);
    EXPECT_EQ(written.size(), 4u);
}

}  // namespace
