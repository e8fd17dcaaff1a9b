#include <gtest/gtest.h>

#include <filesystem>

#include "engine/app/Application.h"
#include "engine/backend/sdl/PngWriter.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/TextureCache.h"
#include "engine/scenes/Director.h"
#include "tests/engine/support/PngReader.h"
#include "tests/engine/support/TestPictures.h"

namespace tw {
namespace {

constexpr std::uint32_t kRed = 0xff0000ff;
constexpr std::uint32_t kGreen = 0x00ff00ff;
constexpr std::uint32_t kBlue = 0x0000ffff;

std::filesystem::path tempPng(const std::string& name) {
    return std::filesystem::temp_directory_path() /
           ("tw-engine-" + name + "-" + std::to_string(getpid()) + ".png");
}

class SdlOffscreen : public ::testing::Test {
protected:
    void SetUp() override {
        if (!backend.openWindow(240, 160, Size(480, 320), "test")) {
            GTEST_SKIP() << "SDL's offscreen software renderer cannot start here";
        }
        Director::getInstance()->reset();
        Director::getInstance()->setBackend(&backend);
        Director::getInstance()->setCaptureFrames(true);
    }
    void TearDown() override {
        Director::getInstance()->reset();
        TextureCache::getInstance()->removeAllTextures();
        Director::getInstance()->setBackend(nullptr);
    }
    testing::TestPictures pictures;
    VirtualClock clock;
    SdlBackend backend{SdlBackend::Mode::Offscreen, clock};
};

TEST_F(SdlOffscreen, RendersASmallSceneToAPngOfTheWindowSize) {
    pictures.add("green.png", 80, 80, kGreen);  // 40 x 40 points
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B{255, 0, 0, 255}, 240, 320));
    Sprite* sprite = Sprite::create("green.png");
    sprite->setPosition(Point(360, 160));
    scene->addChild(sprite);
    Label* label = Label::create("中文", "Helvetica", 20);
    label->setPosition(Point(360, 40));
    scene->addChild(label);
    Director::getInstance()->runWithScene(scene);
    Director::getInstance()->drawScene(1.0f / 60);
    PixelImage frame;
    ASSERT_TRUE(backend.readPixels(frame));
    auto path = tempPng("offscreen");
    ASSERT_TRUE(writePng(path.string(), frame));
    testing::ReadPicture picture;
    ASSERT_TRUE(testing::readPng(path.string(), picture));
    std::filesystem::remove(path);
    EXPECT_EQ(picture.width, 240);
    EXPECT_EQ(picture.height, 160);
    EXPECT_EQ(picture.at(30, 80), kRed);     // left half: the coloured layer
    EXPECT_EQ(picture.at(180, 80), kGreen);  // the sprite's centre (360, 160) points
    EXPECT_EQ(picture.at(180, 20), 0x000000ffu);  // empty: the clear colour
    // Text drew something light somewhere in its box around (360, 40) points.
    bool lit = false;
    for (int y = 130; y < 150 && !lit; ++y) {
        for (int x = 160; x < 200 && !lit; ++x) lit = (picture.at(x, y) >> 24) > 128;
    }
    EXPECT_TRUE(lit);
}

// A program whose first scene is blue and turns red when the centre of the window is tapped.
class TapToRed : public Application {
public:
    bool applicationDidFinishLaunching() override {
        Scene* scene = Scene::create();
        LayerColor* layer = LayerColor::create(Color4B{0, 0, 255, 255});
        scene->addChild(layer);
        auto* item = MenuItem::create([layer](Ref*) { layer->setColor(Color3B{255, 0, 0}); });
        item->setContentSize(Size(40, 40));
        Menu* menu = Menu::create({item});
        scene->addChild(menu);
        randomSeen = random32();
        Director::getInstance()->runWithScene(scene);
        return true;
    }
    std::uint32_t randomSeen = 0;
};

TEST(ScreenshotRun, ClicksAtTheirTimeAndWritesTheWindowAtTheGivenScale) {
    auto before = tempPng("before"), after = tempPng("after");
    struct Run {
        std::filesystem::path file;
        const char* at;
        std::uint32_t centre;
    };
    std::uint32_t seen[2] = {0, 0};
    int i = 0;
    for (const Run& run : {Run{before, "0.1", kBlue}, Run{after, "0.5", kRed}}) {
        TapToRed program;
        std::string file = run.file.string();
        const char* args[] = {"tilewright", "--screenshot", file.c_str(), "--at", run.at,
                              "--click", "240,160@0.2", "--seed", "5", "--scale", "0.5"};
        ASSERT_EQ(program.run(11, args), 0);
        seen[i++] = program.randomSeen;
        testing::ReadPicture picture;
        ASSERT_TRUE(testing::readPng(file, picture));
        std::filesystem::remove(run.file);
        EXPECT_EQ(picture.width, 240);
        EXPECT_EQ(picture.height, 160);
        EXPECT_EQ(picture.at(120, 80), run.centre) << run.at;
    }
    EXPECT_EQ(seen[0], seen[1]);  // the same seed gives the same run
    useStrongRandom();
}

}  // namespace
}  // namespace tw
