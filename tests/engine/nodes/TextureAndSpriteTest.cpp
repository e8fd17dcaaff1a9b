/*
 * Checks how pictures become textures, sprites, animations and digit labels. The fixture registers
 * generated sheets, whose point size is half their pixel size, and runs an empty scene. Tests then
 * read the sprite's texture rectangle or the harness's draw records to see which tile shows. Timed
 * tests step the harness clock to fixed moments after the start of the action.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/Animate.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Log.h"
#include "engine/nodes/Animation.h"
#include "engine/nodes/LabelAtlas.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteBatchNode.h"
#include "engine/nodes/TextureCache.h"
#include "engine/testing/HeadlessTestHarness.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestPictures.h"

namespace tw {
namespace {

class Textures : public ::testing::Test {
  protected:
    void SetUp() override {
        // In points the sheet is 90 x 60, so tile columns start at x = 0, 10, up to 80 and rows at
        // y = 0, 15, 30 and 45.
        pictures.add("sheet.png", 180, 120);  // a 9 x 4 sheet of 10 x 15 point tiles
        pictures.add("digits.png", 200, 30);  // ten 10 x 15 point digits
        scene = Scene::create();
        harness.runWithScene(scene);
    }
    testing::TestPictures pictures;
    HeadlessTestHarness harness;
    Scene* scene = nullptr;
    testing::LogCapture log;
};

TEST_F(Textures, APicturesSizeInPointsIsHalfItsPixelSizeAndLoadsOnce) {
    Texture2D* texture = TextureCache::getInstance()->addImage("sheet.png");
    ASSERT_FALSE(texture->isEmpty());
    EXPECT_EQ(texture->getContentSize(), Size(90, 60));
    EXPECT_EQ(texture->getPixelsWide(), 180);
    // The same pointer comes back: the cache hands out one texture per name, and sprites created
    // by name share it.
    EXPECT_EQ(TextureCache::getInstance()->addImage("sheet.png"), texture);
    Sprite* whole = Sprite::create("sheet.png");
    EXPECT_EQ(whole->getContentSize(), Size(90, 60));
    EXPECT_EQ(whole->getTexture(), texture);
}

// The failed load is remembered, so the second sprite adds no second log line. Both sprites still
// exist and can be added to the scene; they just produce no draw record.
TEST_F(Textures, AMissingPictureIsLoggedOnceByNameAndDrawsNothing) {
    Sprite* first = Sprite::create("nowhere.png");
    Sprite* second = Sprite::create("nowhere.png", Rect(0, 0, 10, 10));
    scene->addChild(first);
    scene->addChild(second);
    harness.frame();
    EXPECT_EQ(first->getContentSize(), Size(0, 0));
    EXPECT_TRUE(harness.drawList().empty());
    EXPECT_EQ(log.count("nowhere.png"), 1u);
}

TEST_F(Textures, SpriteFramesCutTilesFromASheet) {
    Texture2D* sheet = TextureCache::getInstance()->addImage("sheet.png");
    SpriteBatchNode* batch = SpriteBatchNode::create("sheet.png");
    EXPECT_EQ(batch->getTexture(), sheet);
    // Column 2 and row 1, counted from zero: x = 2 * 10 and y = 1 * 15.
    Sprite* tile = Sprite::createWithSpriteFrame(SpriteFrame::create(sheet, Rect(20, 15, 10, 15)));
    tile->setPosition(Point(50, 50));
    batch->addChild(tile);
    scene->addChild(batch);
    harness.frame();
    auto drawn = harness.drawnWithTexture("sheet.png");
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].sourcePoints, Rect(20, 15, 10, 15));
    // The sprite is centred on (50, 50), so its lower left corner is at (50 - 5, 50 - 7.5).
    EXPECT_EQ(drawn[0].destination, Rect(45, 42.5f, 10, 15));
    tile->setTextureRect(Rect(0, 0, 10, 15));
    tile->setFlipX(true);
    harness.frame();
    EXPECT_EQ(harness.drawnWithTexture("sheet.png")[0].sourcePoints, Rect(0, 0, 10, 15));
    EXPECT_TRUE(harness.drawnWithTexture("sheet.png")[0].flipX);
}

TEST_F(Textures, AnimateShowsEachFrameForItsDelay) {
    Texture2D* sheet = TextureCache::getInstance()->addImage("sheet.png");
    std::vector<SpriteFrame*> frames;
    for (int i = 0; i < 3; ++i)
        frames.push_back(SpriteFrame::create(sheet, Rect(i * 10.0f, 0, 10, 15)));
    Sprite* dice = Sprite::createWithSpriteFrame(frames[0]);
    scene->addChild(dice);
    dice->runAction(Animate::create(Animation::create(frames, 0.1f)));
    // Pairs of seconds since the start and the tile's x expected then. The samples lie in the
    // middle of each 0.1 s frame, away from the switches, and the last one shows that the final
    // frame stays after the animation ends.
    const std::pair<double, float> expected[] = {{0.05, 0}, {0.15, 10}, {0.25, 20}, {0.5, 20}};
    double start = harness.time();
    for (const auto& [at, x] : expected) {
        // Advancing to an absolute moment keeps the rounding of earlier steps from adding up.
        harness.advance(start + at - harness.time());
        EXPECT_EQ(dice->getTextureRect().origin.x, x) << "at " << at;
    }
}

// Seven frames of 0.05 s take 0.35 s, and forward plus reverse 0.7 s. The reverse ends on the
// first wash frame, not on the face, so the closing callback has to put the face back.
TEST_F(Textures, AnAnimationAndItsReverseTakeTwiceAsLongAndEndOnTheFace) {
    Texture2D* sheet = TextureCache::getInstance()->addImage("sheet.png");
    std::vector<SpriteFrame*> frames;
    for (int i = 0; i < 7; ++i)
        frames.push_back(SpriteFrame::create(sheet, Rect(i * 10.0f, 45, 10, 15)));
    Sprite* tile = Sprite::createWithTexture(sheet, Rect(80, 0, 10, 15));
    scene->addChild(tile);
    auto* wash = Animate::create(Animation::create(frames, 0.05f));
    bool faceShown = false;
    auto* sequence = Sequence::create({wash, wash->reverse(), CallFunc::create([&] {
                                           tile->setTextureRect(Rect(80, 0, 10, 15));
                                           faceShown = true;
                                       })});
    EXPECT_NEAR(sequence->getDuration(), 0.7, 1e-5);
    tile->runAction(sequence);
    double start = harness.time();
    // 0.33 s is in the last forward frame (x = 60). The reverse starts with that same frame, so
    // 0.37 s still shows 60; 0.42 s is 0.07 s into it and shows the second one, 50. At 0.68 s it
    // has reached the first frame, x = 0.
    const std::pair<double, float> expected[] = {{0.33, 60}, {0.37, 60}, {0.42, 50}, {0.68, 0}};
    for (const auto& [at, x] : expected) {
        harness.advance(start + at - harness.time());
        EXPECT_EQ(tile->getTextureRect().origin.x, x) << "at " << at;
    }
    EXPECT_FALSE(faceShown);
    // 0.68 + 0.05 s passes the end at 0.7 s, so the callback has run.
    harness.advance(0.05);
    EXPECT_TRUE(faceShown);
    EXPECT_EQ(tile->getTextureRect(), Rect(80, 0, 10, 15));
}

// A character's tile is its distance from the start character '0' times the tile width: '3' is cut
// at x = 30, '0' at 0 and '7' at 70. Glyphs follow each other from the label's position, so the
// third stands at 100 + 2 * 10 = 120.
TEST_F(Textures, LabelAtlasCutsOneItemPerCharacter) {
    LabelAtlas* digits = LabelAtlas::create("307", "digits.png", 10, 15, '0');
    digits->setPosition(Point(100, 10));
    scene->addChild(digits);
    harness.frame();
    EXPECT_EQ(digits->getContentSize(), Size(30, 15));
    auto drawn = harness.drawnWithTexture("digits.png");
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0].sourcePoints.origin.x, 30);
    EXPECT_EQ(drawn[1].sourcePoints.origin.x, 0);
    EXPECT_EQ(drawn[2].sourcePoints.origin.x, 70);
    EXPECT_EQ(drawn[2].destination.origin.x, 120);
    // A glyph's draw record carries the whole string, not just its own character.
    EXPECT_EQ(drawn[0].text, "307");
    digits->setString("9");
    // The size follows the new string at once, without waiting for a frame.
    EXPECT_EQ(digits->getContentSize(), Size(10, 15));
}

}  // namespace
}  // namespace tw
