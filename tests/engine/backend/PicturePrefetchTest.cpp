// Pictures decoded ahead are handed over once each, whole, in any order, and nothing is
// handed over for files never asked for, files that cannot be read, or after stop().
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/backend/sdl/PicturePrefetch.h"

namespace tw {
namespace {

std::string resource(const std::string& name) {
    return (std::filesystem::path(TW_TEST_RESOURCE_DIR) / name).string();
}

const std::vector<std::string> kPictures = {resource("startimage.png"), resource("HelloWorld.png"),
                                            resource("network_menu_icon.png")};

TEST(PicturePrefetch, HandsOverEachPictureOnceWithTheReadersPixelsInAnyOrder) {
    PicturePrefetch prefetch;
    prefetch.start(kPictures);
    // Asks for the last picture first, so the result cannot depend on taking them in the order
    // given to start().
    for (auto path = kPictures.rbegin(); path != kPictures.rend(); ++path) {
        SCOPED_TRACE(*path);
        std::optional<DecodedPicture> taken = prefetch.take(*path);
        std::optional<DecodedPicture> direct = readPng(*path);
        ASSERT_TRUE(taken);
        ASSERT_TRUE(direct);
        EXPECT_EQ(taken->image.width, direct->image.width);
        EXPECT_EQ(taken->opaque, direct->opaque);
        // Compared inside EXPECT_TRUE, so a mismatch does not print every byte of both pictures.
        EXPECT_TRUE(taken->image.rgba == direct->image.rgba);
        EXPECT_FALSE(prefetch.take(*path)) << "handed over twice";
    }
}

TEST(PicturePrefetch, GivesNothingForOtherOrUnreadableFilesOrAfterStop) {
    PicturePrefetch prefetch;
    const std::string missing = resource("no-such-picture.png");
    // The unreadable file comes first, so its failure must not keep the pictures after it from
    // being decoded.
    prefetch.start({missing, kPictures[0], kPictures[1]});
    EXPECT_FALSE(prefetch.take(resource("back_menu_icon.png"))) << "never asked for";
    EXPECT_FALSE(prefetch.take(missing)) << "cannot be read";
    EXPECT_TRUE(prefetch.take(kPictures[0]));
    prefetch.stop();
    // This picture was asked for, can be read and was not yet taken, so only stop() explains that
    // nothing comes.
    EXPECT_FALSE(prefetch.take(kPictures[1])) << "dropped by stop()";
}

TEST(PicturePrefetch, OnlyTheFirstStartCountsAndStopWithoutStartIsHarmless) {
    PicturePrefetch idle;
    idle.stop();
    EXPECT_FALSE(idle.take(kPictures[0]));

    PicturePrefetch prefetch;
    prefetch.start({kPictures[0]});
    // The second call neither adds its picture nor drops the one from the first call.
    prefetch.start({kPictures[1]});
    EXPECT_FALSE(prefetch.take(kPictures[1]));
    EXPECT_TRUE(prefetch.take(kPictures[0]));
}

}  // namespace
}  // namespace tw
