/*
 * Checks how file names turn into full paths and how long the named caches keep their entries.
 * Both work on shared singletons, so the tests clear what they set, the environment variable and
 * the cached entries, and leave nothing for later tests.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/app/FileUtils.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/nodes/AnimationCache.h"
#include "engine/nodes/SpriteFrameCache.h"

namespace tw {
namespace {

TEST(ResourceFolder, TheEnvironmentOverridesTheBuiltInFolder) {
    FileUtils* files = FileUtils::getInstance();
    setenv("TILEWRIGHT_RESOURCES", "/tmp/tw-elsewhere", 1);
    // An empty folder makes FileUtils choose again, from the variable if it is set and else the
    // built-in one.
    files->setResourceDirectory({});
    EXPECT_EQ(files->resourceDirectory(), "/tmp/tw-elsewhere");
    EXPECT_EQ(files->fullPathForFilename("sparrow_front.png"),
              "/tmp/tw-elsewhere/sparrow_front.png");
    EXPECT_EQ(files->fullPathForFilename("/abs/x.png"), "/abs/x.png");
    unsetenv("TILEWRIGHT_RESOURCES");
    files->setResourceDirectory({});
    EXPECT_EQ(files->resourceDirectory(), TW_TEST_RESOURCE_DIR);
}

TEST(NamedCaches, KeepWhatTheyAreGivenUntilPurged) {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    frames->addSpriteFrame(SpriteFrame::create(nullptr, Rect(0, 0, 1, 1)), "face");
    ASSERT_NE(frames->spriteFrameByName("face"), nullptr);
    EXPECT_EQ(frames->spriteFrameByName("other"), nullptr);
    frames->removeUnusedSpriteFrames();  // the pool still holds the new frame
    SpriteFrame* kept = frames->spriteFrameByName("face");
    ASSERT_NE(kept, nullptr);
    kept->retain();
    // Drops the pool's reference, so that from here only the retain() above keeps the frame in
    // use; after release() the cache may let it go.
    AutoreleasePool::current().drain();
    frames->removeUnusedSpriteFrames();
    EXPECT_EQ(frames->spriteFrameByName("face"), kept);  // someone else holds it
    kept->release();
    frames->removeUnusedSpriteFrames();
    EXPECT_EQ(frames->size(), 0u);
    AnimationCache* animations = AnimationCache::getInstance();
    animations->addAnimation(Animation::create(), "dice");
    EXPECT_NE(animations->animationByName("dice"), nullptr);
    animations->purge();
    EXPECT_EQ(animations->animationByName("dice"), nullptr);
    AutoreleasePool::current().drain();
}

}  // namespace
}  // namespace tw
