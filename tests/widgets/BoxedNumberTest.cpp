/*
 * Checks a reference-counted holder for an int, a byte or a bool. Each factory fills its own field
 * and leaves the others at 0 or false, and the object it returns belongs to the autorelease pool
 * until that is drained.
 */
#include <gtest/gtest.h>

#include "Classes/widgets/BoxedNumber.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Ref.h"

namespace {

TEST(BoxedNumberTest, EachFactorySetsOnlyItsOwnField) {
    BoxedNumber* whole = BoxedNumber::numberWithInt(-70000);
    BoxedNumber* byte = BoxedNumber::numberWithUnsignedChar(0x37);
    BoxedNumber* flag = BoxedNumber::numberWithBool(true);

    EXPECT_EQ(whole->intValue(), -70000);
    EXPECT_EQ(whole->unsignedCharValue(), 0);
    EXPECT_FALSE(whole->boolValue());
    EXPECT_EQ(byte->unsignedCharValue(), 0x37);
    EXPECT_EQ(byte->intValue(), 0);
    EXPECT_TRUE(flag->boolValue());
    EXPECT_EQ(flag->intValue(), 0);
    tw::AutoreleasePool::current().drain();
}

TEST(BoxedNumberTest, LivesToTheEndOfTheFrameUnlessRetained) {
    // Clears leftovers first, so the drain below frees only what this test made. The count then
    // goes from before + 2 to before + 1, and to before after the release.
    tw::AutoreleasePool::current().drain();
    const long before = tw::Ref::liveCount();
    BoxedNumber* dropped = BoxedNumber::numberWithInt(1);
    BoxedNumber* kept = BoxedNumber::numberWithBool(true);
    kept->retain();
    EXPECT_EQ(dropped->getReferenceCount(), 1u);
    EXPECT_EQ(tw::Ref::liveCount(), before + 2);

    tw::AutoreleasePool::current().drain();
    EXPECT_EQ(tw::Ref::liveCount(), before + 1);
    EXPECT_TRUE(kept->boolValue());
    kept->release();
    EXPECT_EQ(tw::Ref::liveCount(), before);
}

}  // namespace
