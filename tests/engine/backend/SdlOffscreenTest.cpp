/*
 * Draws small scenes through the SDL backend's offscreen mode and checks single pixels of the
 * result. The fixture tests go through the shared Director, the letterbox test sends draw commands
 * straight to a backend, and the ScreenshotRun tests run a whole Application from arguments and
 * read back the PNG it writes. Scenes are laid out in points of a 480 x 320 design with the origin
 * at the bottom left, while pixel rows count from the top.
 */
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
#include "tests/support/PngReader.h"
#include "tests/support/TestPictures.h"

namespace tw {
namespace {

// Packed the way the pixel checks read them: red in the top byte, then green, blue and alpha.
constexpr std::uint32_t kRed = 0xff0000ff;
constexpr std::uint32_t kGreen = 0x00ff00ff;
constexpr std::uint32_t kBlue = 0x0000ffff;

// The process id keeps test processes running at the same time from writing the same file.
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
    // gtest calls this before the members are destroyed, and also after a skipped SetUp. The
    // Director outlives the fixture and was given the address of its backend, so that pointer has
    // to be cleared here.
    void TearDown() override {
        Director::getInstance()->reset();
        TextureCache::getInstance()->removeAllTextures();
        Director::getInstance()->setBackend(nullptr);
    }
    testing::TestPictures pictures;
    VirtualClock clock;
    SdlBackend backend{SdlBackend::Mode::Offscreen, clock};
};

// One pixel is two points here. The sprite at (360, 160) points covers pixels 170 to 189 across
// and 70 to 89 down, and the label at (360, 40) points is centred on pixel (180, 140), since rows
// count from the top.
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
    EXPECT_EQ(picture.at(30, 80), kRed);          // left half: the coloured layer
    EXPECT_EQ(picture.at(180, 80), kGreen);       // the sprite's centre (360, 160) points
    EXPECT_EQ(picture.at(180, 20), 0x000000ffu);  // empty: the clear colour
    // Text drew something light somewhere in its box around (360, 40) points.
    bool lit = false;
    // Which pixels a glyph lights depends on the font, so a single one whose red byte exceeds 128
    // is enough; the background here is black.
    for (int y = 130; y < 150 && !lit; ++y) {
        for (int x = 160; x < 200 && !lit; ++x) lit = (picture.at(x, y) >> 24) > 128;
    }
    EXPECT_TRUE(lit);
}

// The tile is 10 x 20 pixels in this window. Turned around pixel (50, 80) it spans 40 to 59 across
// and 75 to 84 down. Left unturned, it would miss (42, 80) and cover (50, 72), so those two checks
// prove the rotation.
TEST_F(SdlOffscreen, PicturesCoveringTheWindowTurnedOrSkewedAllDraw) {
    pictures.add("back.png", 960, 640, kBlue);  // the whole window
    pictures.add("tile.png", 40, 80, kGreen);   // 20 x 40 points
    Scene* scene = Scene::create();
    Sprite* back = Sprite::create("back.png");
    back->setPosition(Point(240, 160));
    scene->addChild(back);
    Sprite* turned = Sprite::create("tile.png");
    turned->setRotation(90);
    turned->setPosition(Point(100, 160));
    scene->addChild(turned);
    Node* stretched = Node::create();
    // Stretching the parent in x while its child is rotated shears the child, which rotation and
    // scale of one node cannot do.
    stretched->setScaleX(3);
    stretched->setPosition(Point(300, 160));
    Sprite* skewed = Sprite::create("tile.png");
    skewed->setRotation(45);
    stretched->addChild(skewed);
    scene->addChild(stretched);
    Director::getInstance()->runWithScene(scene);
    Director::getInstance()->drawScene(1.0f / 60);
    PixelImage frame;
    ASSERT_TRUE(backend.readPixels(frame));
    // Rows are stored from the top, four bytes to a pixel. Pixel (42, 80) starts at byte (80 * 240
    // + 42) * 4 = 76968.
    auto pixel = [&](int x, int y) {
        const std::uint8_t* p = frame.rgba.data() + (static_cast<std::size_t>(y) * 240 + x) * 4;
        return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) |
               (std::uint32_t{p[2]} << 8) | p[3];
    };
    EXPECT_EQ(pixel(0, 0), kBlue);
    EXPECT_EQ(pixel(239, 159), kBlue);
    // Turned a quarter: 40 points wide and 20 high around (100, 160) points.
    EXPECT_EQ(pixel(50 - 8, 80), kGreen);
    EXPECT_EQ(pixel(50, 80 - 8), kBlue);
    EXPECT_EQ(pixel(150, 80), kGreen);
}

// The scale is the smaller of 300 / 480 and 160 / 320, so 0.5. The design takes 240 of the 300
// pixels and leaves a bar of 30 on either side. The green corner fills pixels 30 to 39 across and
// 150 to 159 down.
TEST(SdlLetterbox, AWiderWindowShowsTheDesignCentredWithBarsAside) {
    VirtualClock clock;
    SdlBackend backend(SdlBackend::Mode::Offscreen, clock);
    if (!backend.openWindow(300, 160, Size(480, 320), "test")) GTEST_SKIP() << "no SDL here";
    backend.beginFrame(Color4B{0, 0, 0, 255});
    RectCommand all;
    all.size = Size(480, 320);
    all.color = Color4B{255, 0, 0, 255};
    backend.drawRect(all);
    RectCommand corner;  // the design's lower left 20 x 20 points
    corner.size = Size(20, 20);
    corner.color = Color4B{0, 255, 0, 255};
    backend.drawRect(corner);
    backend.endFrame(true);
    PixelImage frame;
    ASSERT_TRUE(backend.readPixels(frame));
    auto pixel = [&](int x, int y) {
        const std::uint8_t* p = frame.rgba.data() + (static_cast<std::size_t>(y) * 300 + x) * 4;
        return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) |
               (std::uint32_t{p[2]} << 8) | p[3];
    };
    EXPECT_EQ(pixel(10, 80), 0x000000ffu);   // left bar
    EXPECT_EQ(pixel(290, 80), 0x000000ffu);  // right bar
    EXPECT_EQ(pixel(150, 80), kRed);
    EXPECT_EQ(pixel(32, 157), kGreen);  // origin bottom left, 30 pixels in
    EXPECT_EQ(pixel(45, 157), kRed);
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
        // Drawn during launch, so equal values in two runs show that the seed was already in force
        // by then.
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
        const char* args[] = {"tilewright", "--screenshot", file.c_str(),  "--at",
                              run.at,       "--click",      "240,160@0.2", "--seed",
                              "5",          "--scale",      "0.5"};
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
    // The --seed option put the process-wide generator on a fixed sequence; this gives later tests
    // the strong source again.
    useStrongRandom();
}

// A program whose only layer reaches 40 points past the design on every side.
class Overhanging : public Application {
  public:
    bool applicationDidFinishLaunching() override {
        Scene* scene = Scene::create();
        LayerColor* layer = LayerColor::create(Color4B{255, 0, 0, 255}, 560, 400);
        layer->setPosition(Point(-40, -40));
        scene->addChild(layer);
        Director::getInstance()->runWithScene(scene);
        return true;
    }
};

// Both sizes give a scale of 0.5 and so a design of 240 x 160 pixels. At 600 wide it starts at
// column (600 - 240) / 2 = 180, at 400 high at row (400 - 160) / 2 = 120. The inner samples lie
// two pixels past that edge.
TEST(ScreenshotRun, AWindowOfAnotherShapeKeepsItsBarsClearOfTheTable) {
    struct Shape {
        const char* size;
        int width, height;
        int barX, barY;  // a pixel in a bar
        int inX, inY;    // a pixel just inside the design
    };
    const Shape shapes[] = {
        {"600x160", 600, 160, 30, 80, 182, 80},
        {"240x400", 240, 400, 120, 20, 120, 122},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.size);
        auto path = tempPng("overhang");
        Overhanging program;
        std::string file = path.string();
        const char* args[] = {"tilewright", "--screenshot", file.c_str(), "--at",
                              "0.1",        "--size",       shape.size};
        ASSERT_EQ(program.run(7, args), 0);
        testing::ReadPicture picture;
        ASSERT_TRUE(testing::readPng(file, picture));
        std::filesystem::remove(path);
        EXPECT_EQ(picture.width, shape.width);
        EXPECT_EQ(picture.height, shape.height);
        EXPECT_EQ(picture.at(shape.barX, shape.barY), 0x000000ffu);
        // The same pixel mirrored through the centre, to check the opposite bar: (30, 80) becomes
        // (569, 79).
        EXPECT_EQ(picture.at(shape.width - 1 - shape.barX, shape.height - 1 - shape.barY),
                  0x000000ffu);
        EXPECT_EQ(picture.at(shape.inX, shape.inY), kRed);
    }
}

}  // namespace
}  // namespace tw
