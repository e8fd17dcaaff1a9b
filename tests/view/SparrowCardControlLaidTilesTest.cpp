/*
 * Checks the tiles that leave a hand: discards flying to their pile, pungs and kongs laid out as
 * melds, opened hands, and the same picture rebuilt after a reconnect. A claim links two seats,
 * because the claiming display is handed the discard sheet of the provider and takes the tile from
 * there. Each meld then lowers the hand limit by three and moves the start of the hand along, so
 * later positions depend on the melds laid before. The clock is advanced wherever a flight must
 * end first.
 */
#include <gtest/gtest.h>

#include "Classes/widgets/BoxedNumber.h"
#include "engine/nodes/Sprite.h"
#include "tests/view/TableTestFixture.h"

namespace {

// Lying tiles: own 22 x 32, sides 30 x 22 (s = 17). Front tiles 30 x 45. Window 480 x 320.
class LaidTilesTest : public TableTest {
  protected:
    void SetUp() override {
        TableTest::SetUp();
        layer = addTableLayer();
    }

    // Shows the closed hand in one call without a drawn tile, so no flight or draw sound gets
    // mixed into what a test measures.
    void fillHand(SparrowCardControl* display, const std::vector<std::uint8_t>& cards) {
        display->displayHandCard(cards.data(), static_cast<int>(cards.size()), 0, false);
    }

    std::vector<tw::Point> positionsBySlot(tw::SpriteBatchNode* sheet) {
        std::vector<tw::Point> points;
        for (CardSprite* tile : tilesBySlot(sheet)) points.push_back(tile->getPosition());
        return points;
    }

    SparrowCardLayer* layer = nullptr;
};

// After `discards` tiles in the pile of view seat `seat` (0 left, 1 own, 2 right), the next one
// belongs at `next`.
struct RowCase {
    int seat;
    int discards;
    tw::Point next;
};

// Own rows start one tile (22) further right and 24 higher each time. The first takes 12 tiles and
// the fourth begins after 30, at x = 108 + 66 = 174 and y = 70 + 72 = 142. It has no end: after 40
// discards the next place is 174 + 220 = 394. The side seats begin their second row after 10 tiles
// and their fourth after 27, 30 points nearer the middle per row. The right seat also starts each
// row 17 higher, while the left one returns to y = 250.
TEST_F(LaidTilesTest, DiscardRowsShrinkUntilALastRowTakesTheRest) {
    const RowCase cases[] = {
        {1, 0, {108, 70}},
        {1, 11, {108 + 11 * 22.f, 70}},
        {1, 12, {130, 94}},  // the 13th starts the second row one tile further right
        {1, 30, {174, 142}},
        {1, 31, {196, 142}},
        {1, 40, {174 + 10 * 22.f, 142}},
        {2, 0, {355, 115}},
        {2, 10, {325, 132}},
        {2, 27, {265, 166}},
        {2, 29, {265, 200}},
        {0, 0, {95, 250}},
        {0, 9, {95, 97}},
        {0, 27, {185, 250}},
        {0, 30, {185, 199}},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "seat " << c.seat << " after " << c.discards);
        SparrowCardControl* display = layer->displayOfViewSeat(c.seat);
        const std::vector<std::uint8_t> cards(c.discards, 0x21);
        display->displayDiscardCard(cards.data(), c.discards);
        EXPECT_EQ(display->isTranslineOfOutSheet(), c.next);
    }
}

// Own rows get orders 3, 2 and 1, because a row lower on the screen has to cover the one above it.
// Tile 11 ends the first row, tile 12 starts the second and tile 24 lies in the third.
TEST_F(LaidTilesTest, RebuiltDiscardsTakeTheirRowPlacesAndDrawingOrders) {
    SparrowCardControl* own = layer->ownDisplay();
    SparrowCardControl* right = layer->rightDisplay();
    const std::vector<std::uint8_t> cards(25, 0x13);
    own->displayDiscardCard(cards.data(), 25);
    right->displayDiscardCard(cards.data(), 12);
    const std::vector<CardSprite*> ownTiles = tilesBySlot(own->discardSheet());
    EXPECT_EQ(ownTiles[12]->getPosition(), tw::Point(130, 94));
    EXPECT_EQ(ownTiles[11]->getZOrder(), 3);
    EXPECT_EQ(ownTiles[12]->getZOrder(), 2);
    EXPECT_EQ(ownTiles[24]->getZOrder(), 1);
    const std::vector<CardSprite*> rightTiles = tilesBySlot(right->discardSheet());
    EXPECT_EQ(rightTiles[3]->getZOrder(), 11);       // (3 / 10 + 1) * (14 - 3)
    EXPECT_EQ(rightTiles[11]->getZOrder(), 2 * 13);  // (11 / 10 + 1) * (14 - 1)
}

// The hand closes up at once, while the thrown tile is still on its way. It carries order 4 in
// flight, above the landed rows, and drops to its row's order 3 on landing. The tile's name is
// spoken at the start. The discard sound, the marker and the bubble belong to the landing.
TEST_F(LaidTilesTest, OwnDiscardFliesFromTheLastSlotSpeaksAndLandsUnderTheMarker) {
    SparrowCardControl* own = layer->ownDisplay();
    fillHand(own,
             {0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x21, 0x22, 0x23, 0x24, 0x35});
    // Set beforehand so that the check below proves that discarding takes the right to discard
    // away.
    own->setCanDiscard(true);
    CardSprite* chosen = tilesBySlot(own->handSheet())[2];
    harness.clearAudioLog();
    own->displayCurrentOutCardWithCard(chosen);

    EXPECT_FALSE(own->canDiscard());
    ASSERT_EQ(own->discardSheet()->getChildrenCount(), 1u);
    CardSprite* flying = tilesBySlot(own->discardSheet()).front();
    EXPECT_EQ(flying->cardValue(), 0x13);
    EXPECT_EQ(flying->getPosition(), tw::Point(401, 1)) << "starts from the last slot's place";
    EXPECT_EQ(flying->getZOrder(), 4);
    EXPECT_EQ(harness.effectsPlayed(), std::vector<std::string>{"0_S_3_1.wav"});
    EXPECT_EQ(valuesBySlot(own->handSheet()),
              (std::vector<std::uint8_t>{0x11, 0x12, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x21, 0x22,
                                         0x23, 0x24, 0x35}));
    EXPECT_EQ(xsBySlot(own->handSheet())[12], 1 + 12 * 30.f);

    harness.advance(0.55);
    EXPECT_EQ(flying->getPosition(), tw::Point(108, 70));
    EXPECT_EQ(flying->getZOrder(), 3);
    EXPECT_TRUE(layer->outCardMarker()->isVisible());
    // The marker sits at the middle of the tile's upper edge: half of 22 across and the full 32
    // up.
    EXPECT_EQ(layer->outCardMarker()->getPosition(), tw::Point(108 + 11, 70 + 32));
    EXPECT_TRUE(layer->outCardBubble()->isVisible());
    EXPECT_EQ(layer->outCardBubble()->getPosition(), tw::Point(240, 110));
    ASSERT_EQ(layer->outCardBubble()->getChildrenCount(), 1u);
    auto* copy = dynamic_cast<tw::Sprite*>(layer->outCardBubble()->getChildren().front());
    EXPECT_EQ(copy->getTextureRect(), tw::Rect(2 * 30.f, 45, 30, 45));
    EXPECT_EQ(countEffect("OUT_CARD.wav"), 1);
}

// The third argument, 0x29, is the drawn tile and stands in the hand sheet beside 13 opened ones.
// Throwing 0x25 from slot 11 must shorten only the opened hand, and the drawn tile stays where it
// is.
TEST_F(LaidTilesTest, DeclaredHandDiscardsATileOfItsOpenedHand) {
    SparrowCardControl* own = layer->ownDisplay();
    const std::uint8_t cards[14] = {0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17,
                                    0x18, 0x19, 0x21, 0x22, 0x25, 0x26};
    own->setHandOffset(60);
    own->displayHandCard(cards, 13, 0x29, true);
    ASSERT_EQ(own->openHandSheet()->getChildrenCount(), 13u);
    CardSprite* opened = tilesBySlot(own->openHandSheet())[11];
    own->displayCurrentOutCardWithCard(opened);
    EXPECT_EQ(valuesBySlot(own->openHandSheet()),
              (std::vector<std::uint8_t>{0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x21,
                                         0x22, 0x26}));
    EXPECT_EQ(valuesBySlot(own->handSheet()), std::vector<std::uint8_t>{0x29});
    EXPECT_EQ(valuesBySlot(own->discardSheet()), std::vector<std::uint8_t>{0x25});

    CardSprite* stranger = CardSprite::spriteWithCard(0x15, own->meldSheet(), false);
    own->meldSheet()->addChild(stranger);
    own->displayCurrentOutCardWithCard(stranger);
    EXPECT_EQ(own->discardSheet()->getChildrenCount(), 1u) << "a meld tile is never discarded";
}

// The flight starts from the last tile in the hand, or from (0, 0) when there is none, which is
// why x is still under 20 after one frame. The hidden tiles are 0, so throwing 0x36 removes a back
// although no tile of that value is there.
TEST_F(LaidTilesTest, SideDiscardLeavesFromTheLastBackOrFromTheCornerOfAnEmptyHand) {
    SparrowCardControl* right = layer->rightDisplay();
    right->displayOutCardWithCard(0x15);
    harness.frame();
    CardSprite* first = tilesBySlot(right->discardSheet()).front();
    EXPECT_LT(first->getPosition().x, 20.f) << "an empty hand's discard flies from (0, 0)";
    harness.advance(0.55);
    EXPECT_EQ(first->getPosition(), tw::Point(355, 115));
    EXPECT_EQ(layer->outCardBubble()->getPosition(), tw::Point(390, 170));

    SparrowCardControl* left = layer->leftDisplay();
    fillHand(left, std::vector<std::uint8_t>(13, 0));
    left->displayOutCardWithCard(0x36);
    EXPECT_EQ(left->handSheet()->getChildrenCount(), 12u);
    EXPECT_EQ(tilesBySlot(left->discardSheet()).front()->getPosition(),
              tw::Point(-20, 320 - (12 * kSideStep + 40)));
    harness.advance(0.55);
    EXPECT_EQ(layer->outCardBubble()->getPosition(), tw::Point(90, 170));
}

// Only the last discard, 0x15, leaves the pile, and 0x21 stays. Two matching tiles leave the hand,
// so 13 become 11. The limit falls from 14 to 11, and the hand now starts at 1 + 3 * 22 + 10 = 77.
// The marker and the bubble vanish at once, but the meld is read after its 0.25 s.
TEST_F(LaidTilesTest, PungFromADiscardTakesTheTileAndLaysTheMeldOut) {
    SparrowCardControl* own = layer->ownDisplay();
    SparrowCardControl* left = layer->leftDisplay();
    fillHand(own, {0x11, 0x15, 0x15, 0x16, 0x17, 0x18, 0x19, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26});
    left->displayOutCardWithCard(0x21);
    left->displayOutCardWithCard(0x15);
    harness.advance(0.55);
    // The second value of the seated user picks the last number of the clip name. It is 2 here,
    // where the other cases in this file expect 1.
    sink.users = {{0, 2}};
    harness.clearAudioLog();
    own->displayOperateResultWithProvider(left->discardSheet(), 0x08, 0x15);
    EXPECT_EQ(valuesBySlot(left->discardSheet()), std::vector<std::uint8_t>{0x21});
    EXPECT_EQ(harness.effectsPlayed(), std::vector<std::string>{"0_PENG_2.wav"});
    EXPECT_EQ(own->handLimit(), 11);
    EXPECT_EQ(own->meldCount(), 1);
    EXPECT_EQ(own->handOffset(), 1 + 3 * 22.f + 10);
    EXPECT_EQ(own->handSheet()->getChildrenCount(), 11u);
    EXPECT_EQ(xsBySlot(own->handSheet()).front(), 77);
    EXPECT_FALSE(layer->outCardMarker()->isVisible());
    EXPECT_FALSE(layer->outCardBubble()->isVisible());
    harness.advance(0.25);
    EXPECT_EQ(valuesBySlot(own->meldSheet()), std::vector<std::uint8_t>(3, 0x15));
    EXPECT_EQ(positionsBySlot(own->meldSheet()),
              (std::vector<tw::Point>{{0, 1}, {22, 1}, {44, 1}}));
}

// A pung needs two matching tiles and this hand holds one. None is taken then, yet the meld still
// shows its three tiles.
TEST_F(LaidTilesTest, PungWithTooFewMatchingTilesStillShowsTheMeld) {
    SparrowCardControl* own = layer->ownDisplay();
    SparrowCardControl* right = layer->rightDisplay();
    fillHand(own, {0x11, 0x15, 0x16});
    right->displayOutCardWithCard(0x15);
    harness.advance(0.55);
    own->displayOperateResultWithProvider(right->discardSheet(), 0x08, 0x15);
    harness.advance(0.25);
    EXPECT_EQ(valuesBySlot(own->handSheet()), (std::vector<std::uint8_t>{0x11, 0x15, 0x16}));
    EXPECT_EQ(valuesBySlot(own->meldSheet()), std::vector<std::uint8_t>(3, 0x15));
}

// Three backs leave the hand of 13. The fourth meld tile lies on the middle one, 5 points up: 67 +
// 5 = 72. The hand start moves by three tiles of 17, from 70 to 121, and the limit falls by three
// as for a pung.
TEST_F(LaidTilesTest, SideSeatKongFromADiscardStandsAlongItsEdge) {
    SparrowCardControl* own = layer->ownDisplay();
    SparrowCardControl* right = layer->rightDisplay();
    fillHand(right, std::vector<std::uint8_t>(13, 0));
    fillHand(own, {0x11, 0x27});
    own->displayCurrentOutCardWithCard(tilesBySlot(own->handSheet()).back());
    harness.advance(0.55);
    right->displayOperateResultWithProvider(own->discardSheet(), 0x10, 0x27);
    harness.advance(0.25);
    EXPECT_EQ(own->discardSheet()->getChildrenCount(), 0u);
    EXPECT_EQ(right->handSheet()->getChildrenCount(), 10u);
    EXPECT_EQ(positionsBySlot(right->meldSheet()),
              (std::vector<tw::Point>{{450, 50}, {450, 67}, {450, 84}, {450, 72}}));
    EXPECT_EQ(right->handOffset(), 70 + 3 * 17.f);
    EXPECT_EQ(right->handLimit(), 11);
    EXPECT_EQ(tilesBySlot(right->handSheet()).front()->getPosition().y, 121);
}

// Passing the seat's own discard sheet means that no other seat provides the tile. Four 0x12 in
// the hand then make a new meld, with limit 11 and offset 77. The pung of 0x15 that follows brings
// the limit to 8 and the offset to 77 + 76 = 153, a meld taking 3 * 22 + 10 = 76 points.
TEST_F(LaidTilesTest, ConcealedKongLowersTheLimitAndAnAddedKongDoesNot) {
    SparrowCardControl* own = layer->ownDisplay();
    SparrowCardControl* left = layer->leftDisplay();
    fillHand(own, {0x12, 0x12, 0x12, 0x12, 0x15, 0x15, 0x19, 0x21});
    harness.clearAudioLog();
    own->displayOperateResultWithProvider(own->discardSheet(), 0x10, 0x12);
    EXPECT_EQ(harness.effectsPlayed(), std::vector<std::string>{"0_GANG_1.wav"});
    EXPECT_EQ(own->meldCount(), 1);
    EXPECT_EQ(own->handLimit(), 11);
    EXPECT_EQ(own->handOffset(), 77);
    EXPECT_EQ(positionsBySlot(own->meldSheet()),
              (std::vector<tw::Point>{{0, 1}, {22, 1}, {44, 1}, {22, 5}}));
    EXPECT_EQ(valuesBySlot(own->handSheet()), (std::vector<std::uint8_t>{0x15, 0x15, 0x19, 0x21}));

    left->displayOutCardWithCard(0x15);
    harness.advance(0.55);
    own->displayOperateResultWithProvider(left->discardSheet(), 0x08, 0x15);
    harness.advance(0.25);
    EXPECT_EQ(own->handLimit(), 8);
    EXPECT_EQ(own->handOffset(), 77 + 76);
    own->displayGameSendCard(nullptr, BoxedNumber::numberWithUnsignedChar(0x15));
    harness.advance(0.5);
    harness.clearAudioLog();
    // The drawn 0x15 joins the pung already laid, so meld count, limit and offset must stay. The
    // tile goes on top of the middle one of the second meld, at x = 76 + 22 = 98.
    own->displayOperateResultWithProvider(own->discardSheet(), 0x10, 0x15);
    EXPECT_EQ(harness.effectsPlayed(), std::vector<std::string>{"0_capao_1.wav"});
    harness.advance(0.25);
    EXPECT_EQ(own->handLimit(), 8);
    EXPECT_EQ(own->meldCount(), 2);
    EXPECT_EQ(own->handOffset(), 77 + 76);
    EXPECT_EQ(valuesBySlot(own->handSheet()), (std::vector<std::uint8_t>{0x19, 0x21}));
    EXPECT_EQ(positionsBySlot(own->meldSheet()).back(), tw::Point(76 + 22, 5));
}

// The melds move from x = 0 to 60, and the hand start becomes 60 + 76 = 136. Seven tiles are asked
// for but only four are known, so three 0x38 come first and 0x36 ends the row. On the right seat,
// five tiles with two known put 0x11 in slot 3, at y = 70 + 51 = 121.
TEST_F(LaidTilesTest, OpenedHandPutsFaceDownTriplesFirstAndMovesTheMeldsRight) {
    SparrowCardControl* own = layer->ownDisplay();
    SparrowCardControl* right = layer->rightDisplay();
    const std::uint8_t pung[] = {0x29};
    layer->leftDisplay()->displayDiscardCard(pung, 1);
    fillHand(own, {0x29, 0x29, 0x11, 0x12});
    own->displayOperateResultWithProvider(layer->leftDisplay()->discardSheet(), 0x08, 0x29);
    harness.advance(0.25);
    own->setHandOpen(true);
    const std::uint8_t cards[14] = {0x21, 0x22, 0x23, 0x36, 0};
    own->displayListenCard(cards, 7);
    EXPECT_EQ(positionsBySlot(own->meldSheet()),
              (std::vector<tw::Point>{{60, 1}, {82, 1}, {104, 1}}));
    EXPECT_EQ(own->handOffset(), 76 + 60);
    EXPECT_EQ(valuesBySlot(own->openHandSheet()),
              (std::vector<std::uint8_t>{0x38, 0x38, 0x38, 0x21, 0x22, 0x23, 0x36}));
    EXPECT_EQ(xsBySlot(own->openHandSheet())[3], 136 + 3 * 22.f);
    EXPECT_EQ(own->handSheet()->getChildrenCount(), 0u);

    const std::uint8_t sideCards[14] = {0x11, 0x12, 0};
    right->displayListenCard(sideCards, 5);
    const std::vector<CardSprite*> opened = tilesBySlot(right->openHandSheet());
    ASSERT_EQ(opened.size(), 5u);
    EXPECT_EQ(opened[0]->cardValue(), 0x38);
    EXPECT_EQ(opened[0]->getZOrder(), 5);
    EXPECT_EQ(opened[3]->cardValue(), 0x11);
    EXPECT_EQ(opened[3]->getPosition(), tw::Point(450, 3 * 17.f + 70));
}

// Only the first byte of each weave is filled: kind 0x08 repeats it three times and kind 0x10 four
// times. The caller sets the limit, 14 - 2 * 3 = 8 for two melds. A null hand with a count of 7
// shows seven backs. The hand starts after two melds of 51 and one gap: 40 + 102 + 10 = 152.
TEST_F(LaidTilesTest, ReconnectRebuildsMeldsHandAndDiscards) {
    SparrowCardControl* left = layer->leftDisplay();
    _CMD_WeaveItem weaves[2] = {};
    weaves[0].cbWeaveKind = 0x08;
    weaves[0].cbCardData[0] = 0x17;
    weaves[1].cbWeaveKind = 0x10;
    weaves[1].cbCardData[0] = 0x35;
    const std::uint8_t discards[] = {0x11, 0x12, 0x13};
    left->setHandLimit(8);
    left->updateGameSceneOffLineHandCard(nullptr, 7, 0, false, weaves, 2, discards, 3);
    EXPECT_EQ(left->meldCount(), 2);
    EXPECT_EQ(valuesBySlot(left->meldSheet()),
              (std::vector<std::uint8_t>{0x17, 0x17, 0x17, 0x35, 0x35, 0x35, 0x35}));
    EXPECT_EQ(tilesBySlot(left->meldSheet())[3]->getPosition(), tw::Point(1, 320 - 61.f));
    EXPECT_EQ(left->handOffset(), 40 + 2 * 51.f + 10);
    EXPECT_EQ(left->handSheet()->getChildrenCount(), 7u);
    EXPECT_EQ(valuesBySlot(left->discardSheet()), (std::vector<std::uint8_t>{0x11, 0x12, 0x13}));
    left->showUnderOffLineCurrentOutCard(0x13);
    EXPECT_TRUE(layer->outCardMarker()->isVisible());
    EXPECT_EQ(layer->outCardBubble()->getPosition(), tw::Point(90, 170));
}

}  // namespace
