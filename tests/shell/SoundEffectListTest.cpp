/*
 * Pins the length, the distinctness and the order of the effect list.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Classes/shell/SoundEffectList.h"

namespace {

TEST(SoundEffectListTest, HoldsAll179DistinctEffectsInPreloadOrder) {
    const auto& names = SoundEffectList::allEffects();
    ASSERT_EQ(names.size(), 179u);
    // A set drops duplicates, so an equal size means that no name repeats.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 179u);

    struct Case {
        std::size_t index;
        const char* name;
    };
    // Mostly the ends of numbered runs: 1000.wav to 1023.wav fill 131 to 154, as 131 + 23 = 154.
    const Case cases[] = {
        {0, "android.wav"},    {9, "SEND_CARD.wav"}, {10, "sound_14.mp3"},  {22, "sound_26.mp3"},
        {23, "0_capao_1.wav"}, {49, "0_TING_1.wav"}, {50, "0_capao_2.wav"}, {77, "1_capao_1.wav"},
        {130, "1_TING_2.wav"}, {131, "1000.wav"},    {154, "1023.wav"},     {155, "2000.wav"},
        {178, "2023.wav"},
    };
    for (const Case& c : cases) EXPECT_EQ(names[c.index], c.name) << "index " << c.index;
}

}  // namespace
