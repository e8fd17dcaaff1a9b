/*
 * Checks how a seat shows its hand: where drawn tiles land, how the row sorts, shuffles, makes
 * room and opens, and which kongs it offers. The tests take the seat displays from a table layer,
 * feed them tile bytes and move the harness clock, because draws and the shuffle are animated.
 * Results are read in slot order, from the hand sheet for standing tiles and from the open-hand
 * sheet for opened ones.
 */
#include <gtest/gtest.h>

#include "Classes/view/CardValueList.h"
#include "Classes/widgets/BoxedNumber.h"
#include "tests/view/TableTestFixture.h"

namespace {

// Frames of the pictures, in points: front 30 x 45, side backs 36 x 37, lying own 22 x 32,
// lying side 30 x 22. The window is 480 x 320.

class SeatHandTest : public TableTest {
  protected:
    void SetUp() override {
        TableTest::SetUp();
        layer = addTableLayer();
    }

    // Draws `cards` one by one into a seat and lets each land.
    void draw(SparrowCardControl* display, const std::vector<std::uint8_t>& cards) {
        for (std::uint8_t card : cards) {
            display->displayGameSendCard(nullptr, BoxedNumber::numberWithUnsignedChar(card));
        }
        // The tiles fly together, and 0.5 s outlasts the 0.4 s flight, so they have landed before
        // the caller looks.
        harness.advance(0.5);
    }

    std::vector<std::uint8_t> thirteen() const {
        return {0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x21, 0x22, 0x23, 0x24};
    }

    SparrowCardLayer* layer = nullptr;
};

// Slot k stands at x = 1 + 30k, and the fourteenth gets 10 points more: 1 + 390 + 10 = 401. Each
// accepted draw takes one tile off the wall count, so thirteen of them leave 84 - 13 = 71.
TEST_F(SeatHandTest, OwnDrawsLandTileByTileAndTheFourteenthStandsTenApart) {
    SparrowCardControl* own = layer->ownDisplay();
    layer->initHeapCardSprite();
    draw(own, thirteen());
    std::vector<float> expected;
    for (int k = 0; k < 13; ++k) expected.push_back(1 + 30.f * k);
    EXPECT_EQ(xsBySlot(own->handSheet()), expected);
    EXPECT_EQ(layer->heapCount(), 84 - 13);
    EXPECT_EQ(countEffect("SEND_CARD.wav"), 13);
    EXPECT_TRUE(own->canDiscard());

    draw(own, {0x35});
    EXPECT_EQ(xsBySlot(own->handSheet()).back(), 1 + 30.f * 13 + 10);
    EXPECT_EQ(tilesBySlot(own->handSheet()).back()->getPosition().y, 1);

    // The hand limit is 14, so this tile must neither appear nor lower the wall count, which stays
    // at 70.
    draw(own, {0x36});
    EXPECT_EQ(own->handSheet()->getChildrenCount(), 14u) << "a draw into a full hand is ignored";
    EXPECT_EQ(layer->heapCount(), 84 - 14);
}

// A raised tile pushes the later ones 10 points right, so the draw needs its usual gap plus that
// room: 1 + 390 + 20 = 411.
TEST_F(SeatHandTest, DrawnTileKeepsRoomForARaisedTile) {
    SparrowCardControl* own = layer->ownDisplay();
    draw(own, thirteen());
    tilesBySlot(own->handSheet())[4]->setActice(true);
    draw(own, {0x35});
    EXPECT_EQ(xsBySlot(own->handSheet()).back(), 1 + 30.f * 13 + 20);
}

TEST_F(SeatHandTest, DrawFliesFromTheTableCentreInFourTenthsOfASecond) {
    SparrowCardControl* own = layer->ownDisplay();
    own->displayGameSendCard(nullptr, BoxedNumber::numberWithUnsignedChar(0x11));
    harness.frame();
    CardSprite* tile = tilesBySlot(own->handSheet()).front();
    EXPECT_GT(tile->getPosition().y, 150.f);
    EXPECT_FALSE(own->canDiscard());
    // The tile is still in the air here. The next 0.1 s passes the 0.4 s mark, and only then may
    // the landing sound be heard.
    harness.advance(0.35);
    EXPECT_EQ(countEffect("SEND_CARD.wav"), 0);
    harness.advance(0.1);
    EXPECT_EQ(tile->getPosition(), tw::Point(1, 1));
    EXPECT_EQ(countEffect("SEND_CARD.wav"), 1);
}

// The right seat builds upwards from y = 70, the left one downwards from 320 - 40 = 280. Their
// drawing orders run in opposite directions so that on both edges the tile lower on the screen
// covers the one above it. Only slot 13 stands 10 points further along.
TEST_F(SeatHandTest, SideSeatsStackTheirBacksAlongTheirEdges) {
    SparrowCardControl* right = layer->rightDisplay();
    SparrowCardControl* left = layer->leftDisplay();
    draw(right, std::vector<std::uint8_t>(14, 0));
    draw(left, std::vector<std::uint8_t>(14, 0));
    const std::vector<CardSprite*> rightTiles = tilesBySlot(right->handSheet());
    const std::vector<CardSprite*> leftTiles = tilesBySlot(left->handSheet());
    ASSERT_EQ(rightTiles.size(), 14u);
    ASSERT_EQ(leftTiles.size(), 14u);
    for (int n = 0; n < 14; ++n) {
        SCOPED_TRACE(n);
        const float gap = n == 13 ? 10.f : 0.f;
        EXPECT_EQ(rightTiles[n]->getPosition(), tw::Point(465, n * kSideStep + 70 + gap));
        EXPECT_EQ(rightTiles[n]->getZOrder(), 14 - n);
        EXPECT_EQ(leftTiles[n]->getPosition(), tw::Point(-20, 320 - (n * kSideStep + 40) - gap));
        EXPECT_EQ(leftTiles[n]->getZOrder(), n);
        EXPECT_TRUE(rightTiles[n]->isSideView());
    }
    EXPECT_FALSE(right->canDiscard());
}

TEST_F(SeatHandTest, SortingOrdersSlotsByTileByte) {
    SparrowCardControl* own = layer->ownDisplay();
    draw(own, {0x35, 0x11, 0x29, 0x11, 0x38, 0x21});
    own->sortCardList();
    EXPECT_EQ(valuesBySlot(own->handSheet()),
              (std::vector<std::uint8_t>{0x11, 0x11, 0x21, 0x29, 0x35, 0x38}));
    EXPECT_EQ(xsBySlot(own->handSheet()), (std::vector<float>{1, 31, 61, 91, 121, 151}));
}

// Slot 5 itself stays at x = 151, while slot 6 goes from 181 to 191 and slot 12 from 361 to 371.
// Recovering must both lower the tile and close this gap.
TEST_F(SeatHandTest, RaisingMakesRoomAfterTheRaisedTile) {
    SparrowCardControl* own = layer->ownDisplay();
    draw(own, thirteen());
    CardSprite* raised = tilesBySlot(own->handSheet())[5];
    own->activeSpriteMove(raised);
    const std::vector<float> xs = xsBySlot(own->handSheet());
    EXPECT_EQ(xs[5], 1 + 150.f);
    EXPECT_EQ(xs[6], 1 + 10 + 180.f);
    EXPECT_EQ(xs[12], 1 + 10 + 360.f);
    raised->setActice(true);
    EXPECT_TRUE(own->isActiveOfHandSheet());
    own->noSelectRecoveryLocation();
    EXPECT_FALSE(own->isActiveOfHandSheet());
    EXPECT_EQ(xsBySlot(own->handSheet())[6], 1 + 180.f);
}

// During the shuffle the tiles show pictures from the texture row at y = 3 * 45 = 135. Afterwards
// the given list decides the order, not the order of the draws. The face of 0x19 is in column 9 -
// 1 = 8 of row 1, hence x = 240 and y = 45.
TEST_F(SeatHandTest, ShuffleEndsWithTheHandInTheGivenOrder) {
    SparrowCardControl* own = layer->ownDisplay();
    draw(own, {0x19, 0x15, 0x11});
    own->displayActiveOfWashCard(nullptr, CardValueList::create({0x11, 0x15, 0x19}));
    harness.advance(0.2);
    EXPECT_EQ(tilesBySlot(own->handSheet())[0]->getTextureRect().origin.y, 3 * 45.f);
    harness.advance(0.7);
    const std::vector<CardSprite*> tiles = tilesBySlot(own->handSheet());
    EXPECT_EQ(valuesBySlot(own->handSheet()), (std::vector<std::uint8_t>{0x11, 0x15, 0x19}));
    EXPECT_EQ(tiles[2]->getTextureRect(), tw::Rect(8 * 30.f, 45, 30, 45));
}

// Zeros in the hand data stand for tiles kept back. The three at the end come out first, as 0x38,
// and the ten known tiles follow in their order. Lying tiles are 22 wide, so slot 4 is at 60 + 88
// = 148.
TEST_F(SeatHandTest, OpenedHandShowsKeptBackTriplesFaceDownFirst) {
    SparrowCardControl* own = layer->ownDisplay();
    const std::uint8_t cards[14] = {0x12, 0x13, 0x14, 0x21, 0x22, 0x23, 0x25,
                                    0x25, 0x36, 0x37, 0,    0,    0};
    own->setHandOffset(60);
    own->displayHandCard(cards, 13, 0, true);
    EXPECT_TRUE(own->isHandOpen());
    EXPECT_EQ(own->handSheet()->getChildrenCount(), 0u);
    EXPECT_EQ(valuesBySlot(own->openHandSheet()),
              (std::vector<std::uint8_t>{0x38, 0x38, 0x38, 0x12, 0x13, 0x14, 0x21, 0x22, 0x23, 0x25,
                                         0x25, 0x36, 0x37}));
    EXPECT_EQ(xsBySlot(own->openHandSheet())[4], 60 + 4 * 22.f);
    for (CardSprite* tile : tilesBySlot(own->openHandSheet())) EXPECT_FALSE(tile->isSelectable());
}

// The opened tiles lie in their own sheet, while a later draw goes to the hand sheet. For the own
// seat, 13 tiles of 22 from x = 60 end at 346, so the draw lands at 356. The side seats add the
// tile height of 22 and the gap of 10 to the last opened tile, upwards on the right and downwards
// on the left.
TEST_F(SeatHandTest, DrawsOfAnOpenedHandLandTenPointsPastItsLastOpenedTile) {
    SparrowCardControl* own = layer->ownDisplay();
    SparrowCardControl* right = layer->rightDisplay();
    SparrowCardControl* left = layer->leftDisplay();
    const std::uint8_t cards[14] = {0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17,
                                    0x18, 0x19, 0x21, 0x22, 0x23, 0x24};
    own->setHandOffset(60);
    own->displayHandCard(cards, 13, 0, true);
    right->displayHandCard(cards, 13, 0, true);
    left->displayHandCard(cards, 13, 0, true);
    draw(own, {0x25});
    draw(right, {0});
    draw(left, {0});
    EXPECT_EQ(tilesBySlot(own->handSheet()).front()->getPosition(), tw::Point(22 * 13.f + 70, 1));
    const CardSprite* rightLast = tilesBySlot(right->openHandSheet()).back();
    EXPECT_EQ(tilesBySlot(right->handSheet()).front()->getPosition(),
              tw::Point(465, rightLast->getPosition().y + 22 + 10));
    const CardSprite* leftLast = tilesBySlot(left->openHandSheet()).back();
    EXPECT_EQ(tilesBySlot(left->handSheet()).front()->getPosition(),
              tw::Point(-20, leftLast->getPosition().y - 22 - 10));
}

// Showing a full hand in one call must give the same places as drawing it tile by tile: slot 13 at
// 401 with the gap, and no gap for a hand of 13.
TEST_F(SeatHandTest, WholeHandRedisplayPutsTheDrawnTileApart) {
    SparrowCardControl* own = layer->ownDisplay();
    SparrowCardControl* right = layer->rightDisplay();
    std::uint8_t cards[14] = {0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17,
                              0x18, 0x19, 0x21, 0x22, 0x23, 0x24, 0x25};
    own->displayHandCard(cards, 14, 0, false);
    EXPECT_EQ(xsBySlot(own->handSheet()).back(), 30.f * 13 + 1 + 10);
    EXPECT_TRUE(tilesBySlot(own->handSheet()).back()->isSelectable());
    right->displayHandCard(cards, 13, 0, false);
    EXPECT_EQ(tilesBySlot(right->handSheet())[12]->getPosition(), tw::Point(465, 12 * kSideStep + 70));
    EXPECT_EQ(right->handSheet()->getParent(), layer);
    EXPECT_EQ(right->handSheet()->getZOrder(), 2);
}

struct GangCase {
    const char* name;
    std::vector<std::uint8_t> melds;
    std::vector<std::uint8_t> hand;
    bool open;
    std::uint8_t drawn;
    std::vector<std::uint8_t> expected;
};

// In the first case the draw 0x15 extends the laid pung and 0x21 is held four times, so the answer
// is 0x15, then 0x21. Four tiles already laid give nothing. An opened hand answers with the drawn
// tile alone, whether or not a pung matches it.
TEST_F(SeatHandTest, KongCandidatesComeFromPungsFirstThenFromTheHand) {
    const GangCase cases[] = {
        {"pung plus draw, then a concealed four",
         {0x15, 0x15, 0x15},
         {0x21, 0x21, 0x21, 0x21, 0x11, 0x12, 0x13, 0x14, 0x16, 0x17},
         false,
         0x15,
         {0x15, 0x21}},
        {"a kong already laid does not count", {0x15, 0x15, 0x15, 0x15}, {0x11}, false, 0x15, {}},
        {"drawn tile completes four in the hand",
         {},
         {0x19, 0x19, 0x19, 0x11},
         false,
         0x19,
         {0x19}},
        {"opened hand without a matching pung: the drawn tile",
         {0x16, 0x16, 0x16},
         {},
         true,
         0x24,
         {0x24}},
        {"opened hand stops at the first pung", {0x16, 0x16, 0x16}, {}, true, 0x16, {0x16}},
    };
    for (const GangCase& c : cases) {
        SCOPED_TRACE(c.name);
        SparrowCardControl* own = layer->ownDisplay();
        own->clearCardControl();
        // The melds go straight into the sheet, so their slot indexes are set by hand, and the
        // hand limit and offset keep their start values.
        for (std::size_t i = 0; i < c.melds.size(); ++i) {
            CardSprite* tile = CardSprite::spriteWithCard(c.melds[i], own->meldSheet(), false);
            tile->setSlotIndex(static_cast<int>(i));
            own->meldSheet()->addChild(tile);
        }
        own->displayHandCard(c.hand.data(), static_cast<int>(c.hand.size()), 0, false);
        own->setHandOpen(c.open);
        std::uint8_t out[4] = {};
        int count = 0;
        own->getGangCard(out, count, c.drawn);
        EXPECT_EQ(std::vector<std::uint8_t>(out, out + count), c.expected);
    }
}

// Limit, offset and open flag are moved off their start values first, so the checks prove that
// clearing restores them. The start offset differs by seat: 70 right, 40 left, 1 own.
TEST_F(SeatHandTest, ClearingEmptiesEverySheetAndRestoresTheStartValues) {
    SparrowCardControl* right = layer->rightDisplay();
    draw(right, std::vector<std::uint8_t>(5, 0));
    right->setHandLimit(8);
    right->setHandOffset(200);
    right->setHandOpen(true);
    right->clearCardControl();
    EXPECT_EQ(right->handSheet()->getChildrenCount(), 0u);
    EXPECT_EQ(right->handSheet()->getParent(), layer);
    EXPECT_EQ(right->handLimit(), 14);
    EXPECT_EQ(right->handOffset(), 70);
    EXPECT_FALSE(right->isHandOpen());
    EXPECT_EQ(layer->leftDisplay()->handOffset(), 40);
    EXPECT_EQ(layer->ownDisplay()->handOffset(), 1);
}

}  // namespace
