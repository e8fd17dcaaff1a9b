/*
 * Checks how OffscreenPictureFixture treats the folder named by its environment variable: without
 * one it gives a reason and captures nothing, and a missing folder is created and filled with PNG
 * files. The director's backend is the shared state here, taken over by open and handed back when
 * the fixture is destroyed. The variable is therefore set before a fixture is constructed, and an
 * inner scope ends it before the backend is checked again.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Scene.h"
#include "engine/scenes/Director.h"
#include "engine/testing/HeadlessTestHarness.h"
#include "tests/support/OffscreenPictureFixture.h"
#include "tests/support/PngReader.h"

namespace {

using tw::testing::OffscreenPictureFixture;

constexpr const char* kVariable = "TW_OFFSCREEN_FIXTURE_TEST_PICTURES";

// Sets the fixture's variable for one test (unset: nullopt) and takes it away after.
class OffscreenPictureFixtureTest : public ::testing::Test {
  protected:
    void TearDown() override {
        unsetenv(kVariable);
        // The folder may never have been made, in which case remove_all does nothing.
        std::filesystem::remove_all(scratch);
    }

    void setVariable(const std::optional<std::string>& value) {
        if (value) {
            setenv(kVariable, value->c_str(), 1);
        } else {
            unsetenv(kVariable);
        }
    }

    // The process ID keeps test processes that run side by side out of each other's folder.
    const std::filesystem::path scratch = std::filesystem::temp_directory_path() /
                                          ("tw-offscreen-fixture-" + std::to_string(getpid()));
    tw::HeadlessTestHarness harness;
};

TEST_F(OffscreenPictureFixtureTest, WithoutAFolderItSaysSoAndLeavesTheHarnessDrawing) {
    // An empty value has to count as no folder, just like an unset variable.
    for (const std::optional<std::string>& value : {std::optional<std::string>{}, {""}}) {
        SCOPED_TRACE(value ? "empty" : "unset");
        setVariable(value);
        OffscreenPictureFixture pictures(kVariable);
        EXPECT_EQ(pictures.open(harness), std::string(kVariable) + " names no folder");
        EXPECT_EQ(tw::Director::getInstance()->getBackend(), &harness.backend());
        EXPECT_FALSE(pictures.capture("never.png"));
    }
}

TEST_F(OffscreenPictureFixtureTest, WritesTheWindowIntoANewFolderThenGivesTheHarnessItsBackend) {
    // Two levels are missing below scratch, so open must create the parents too.
    const std::filesystem::path folder = scratch / "nested" / "pictures";
    setVariable(folder.string());
    {
        OffscreenPictureFixture pictures(kVariable);
        const std::string why = pictures.open(harness);
        if (why == "no offscreen rendering here") GTEST_SKIP() << why;
        ASSERT_EQ(why, "");
        EXPECT_TRUE(std::filesystem::is_directory(folder));
        EXPECT_NE(tw::Director::getInstance()->getBackend(), &harness.backend());

        tw::Scene* scene = tw::Scene::create();
        scene->addChild(tw::LayerColor::create(tw::Color4B{255, 0, 0, 255}, 240, 320));
        tw::Director::getInstance()->runWithScene(scene);
        pictures.advance(0.5);
        ASSERT_TRUE(pictures.capture("half-red.png"));

        tw::testing::ReadPicture picture;
        ASSERT_TRUE(tw::testing::readPng((folder / "half-red.png").string(), picture));
        EXPECT_EQ(picture.width, 960);
        EXPECT_EQ(picture.height, 640);
        // Pixels read as red, green, blue, alpha from the top byte down. The layer covers 480 of
        // the 960 columns, so x = 100 lies on it and x = 800 does not.
        EXPECT_EQ(picture.at(100, 320), 0xff0000ffu);  // the layer's 240 points: the left half
        EXPECT_EQ(picture.at(800, 320), 0x000000ffu);  // the clear colour beside it
    }
    EXPECT_EQ(tw::Director::getInstance()->getBackend(), &harness.backend());
    EXPECT_TRUE(std::filesystem::exists(folder / "half-red.png"));
    tw::Scene* scene = tw::Scene::create();
    scene->addChild(tw::LayerColor::create(tw::Color4B{0, 0, 255, 255}, 240, 320));
    harness.runWithScene(scene);
    // Entries in the draw list show that drawing reaches the harness's backend again.
    EXPECT_FALSE(harness.drawList().empty());
}

}  // namespace
