#include <gtest/gtest.h>

#include <vector>

#include "Classes/platform/GameStatusPlay.h"
#include "Classes/rules/ActionCodes.h"
#include "engine/core/RefPtr.h"
#include "tests/server/room/SeenDiscards.h"

// The check of a rebuilt hand against what a client heard: a lost or reordered discard fails
// it; a discard whose claim the client never heard passes only when the scene shows the meld.

namespace {

tw::RefPtr<GameStatusPlay> sceneWithPile(const std::vector<BYTE>& pile) {
    auto scene = tw::RefPtr<GameStatusPlay>::adopt(new GameStatusPlay());
    scene->cbDiscardCount[1] = static_cast<BYTE>(pile.size());
    for (std::size_t i = 0; i < pile.size(); ++i) scene->cbDiscardCard[1][i] = pile[i];
    return scene;
}

void addMeld(GameStatusPlay& scene, WORD wOwner, BYTE cbKind, BYTE cbCard, WORD wProvider) {
    _CMD_WeaveItem& item = scene.WeaveItemArray[wOwner][scene.cbWeaveCount[wOwner]++];
    item.cbWeaveKind = cbKind;
    item.cbCenterCard = cbCard;
    item.wProvideUser = wProvider;
}

}  // namespace

TEST(SeenDiscards, ALostOrReorderedDiscardFailsAndAnUnheardClaimNeedsItsMeld) {
    const struct {
        const char* name;
        std::vector<BYTE> pile;  // chair 1's pile in the scene
        BYTE cbMeldCard;         // a pung chair 2 took from chair 1 (0: none)
        WORD wMeldProvider;
        bool bAgrees;
    } cases[] = {
        {"all there, and one more", {0x11, 0x12, 0x13, 0x14}, 0, 0, true},
        {"the last one lost", {0x11, 0x12}, 0, 0, false},
        {"reordered", {0x11, 0x13, 0x12}, 0, 0, false},
        {"the last one claimed unheard", {0x11, 0x12}, 0x13, 1, true},
        {"a meld of another tile", {0x11, 0x12}, 0x15, 1, false},
        {"a meld taken from another chair", {0x11, 0x12}, 0x13, 0, false},
        {"two missing for one meld", {0x11}, 0x13, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SeenDiscards seen;
        for (BYTE cbCard : {0x11, 0x12, 0x13}) seen.discarded(1, cbCard);
        auto scene = sceneWithPile(c.pile);
        if (c.cbMeldCard != 0) addMeld(*scene, 2, WIK_PENG, c.cbMeldCard, c.wMeldProvider);
        EXPECT_EQ(seen.agreesWith(*scene), c.bAgrees);
        EXPECT_EQ(seen.mismatches().empty(), c.bAgrees);
    }
}

// A pung later made a kong by its owner names the owner as its provider; it still accounts
// for the tile it took.
TEST(SeenDiscards, AnUnheardClaimMayHaveBecomeAnAddedKong) {
    SeenDiscards seen;
    for (BYTE cbCard : {0x11, 0x12, 0x13}) seen.discarded(1, cbCard);
    auto scene = sceneWithPile({0x11, 0x12});
    addMeld(*scene, 0, WIK_GANG, 0x13, 0);
    EXPECT_TRUE(seen.agreesWith(*scene));
}
