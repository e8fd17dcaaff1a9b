/*
 * Plays whole table events into the layer and checks what the player sees and when. Each test
 * fills a record, such as a start, a draw, a claim, an end or a reconnect status, hands it to the
 * layer and moves the harness clock. The layer passes the work to the seat displays, the wall
 * panel and the prompt for claims. The own chair is 0, so chair 1 sits on the left (view seat 0)
 * and chair 2 on the right (view seat 2). Many checks come in pairs just before and just after a
 * moment, which pins the timing down.
 */
#include <gtest/gtest.h>

#include "Classes/platform/GameStatusPlay.h"
#include "Classes/table/GameEndInfo.h"
#include "Classes/table/GameOperateNotify.h"
#include "Classes/table/GameOperateResult.h"
#include "Classes/table/GameOutCard.h"
#include "Classes/table/GameSendCard.h"
#include "Classes/table/GameStartInfo.h"
#include "Classes/view/OperateNofifyControl.h"
#include "engine/core/Random.h"
#include "engine/core/RefPtr.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/TextureCache.h"
#include "engine/storage/UserDefault.h"
#include "tests/view/TableTestFixture.h"

namespace {

template <class T>
tw::RefPtr<T> make() {
    // adopt takes over the reference that the new object starts with, so the record goes away with
    // its last RefPtr.
    return tw::RefPtr<T>::adopt(new T());
}

class TableLayerTest : public TableTest {
  protected:
    void SetUp() override {
        TableTest::SetUp();
        // A fixed seed, set before the layer exists, makes the random parts of a deal repeat from
        // run to run.
        tw::seedRandom(7);
        layer = addTableLayer();
    }

    // Runs the clock to `at` seconds after `start`.
    void runTo(double start, double at) { harness.advance(start + at - harness.time()); }

    // The banker also has the first turn. The tiles are copied as given, so the list must fit
    // cbCardData. Bytes it does not cover keep the value the record was built with.
    tw::RefPtr<GameStartInfo> start(WORD banker, std::vector<std::uint8_t> cards, BYTE action) {
        auto record = make<GameStartInfo>();
        record->wBankerUser = banker;
        record->wCurrentUser = banker;
        record->cbUserAction = action;
        std::copy(cards.begin(), cards.end(), record->cbCardData);
        return record;
    }

    // A missing label gives an empty string, so a test fails on the comparison instead of on a
    // null pointer.
    std::string heapLabel() const {
        auto* label = dynamic_cast<tw::Label*>(
            layer->heapPanel()->getChildByTag(SparrowCardLayer::kTagHeapLabel));
        return label ? label->getString() : "";
    }

    tw::Rect heapIconRect() const {
        auto* icon = dynamic_cast<tw::Sprite*>(
            layer->heapPanel()->getChildByTag(SparrowCardLayer::kTagHeapIcon));
        return icon ? icon->getTextureRect() : tw::Rect();
    }

    void fillHand(SparrowCardControl* display, const std::vector<std::uint8_t>& cards) {
        display->displayHandCard(cards.data(), static_cast<int>(cards.size()), 0, false);
    }

    // Counts the hand sheet only. Opened tiles lie in another sheet, so this is 0 once a hand has
    // been opened.
    std::size_t handCount(int seat) const {
        return layer->displayOfViewSeat(seat)->handSheet()->getChildrenCount();
    }

    SparrowCardLayer* layer = nullptr;
};

// Fourteen tiles in rising order with two concealed fours, 0x12 and 0x27, so the deal can be
// checked for both its final order and its choice of kong.
const std::vector<std::uint8_t> kBankerHand = {0x12, 0x12, 0x12, 0x12, 0x13, 0x14, 0x15,
                                               0x27, 0x27, 0x27, 0x27, 0x35, 0x36, 0x37};

// The packets of four start at 2.0 s for the banker, 2.4 s for the right seat and 2.8 s for the
// left, and the dice go between 2.34 and 2.37 s. By 7.25 s, 14 + 13 + 13 = 40 tiles are out, which
// leaves 84 - 40 = 44. The offer follows at about 8.0 s and touches at about 8.8 s, so there is a
// short time when the prompt is visible but the table does not react yet.
TEST_F(TableLayerTest, BankerDealRunsDiceTilesShuffleOfferAndTouches) {
    const double t0 = harness.time();
    layer->gameStartByInfo(start(0, kBankerHand, 0x10).get());
    harness.frame();
    EXPECT_EQ(countEffect("DRAW_SICE.wav"), 1);
    for (int tag : {100, 101, 102}) EXPECT_NE(layer->getChildByTag(tag), nullptr) << tag;
    EXPECT_TRUE(layer->heapPanel()->isVisible());
    EXPECT_EQ(heapLabel(), "剩:84");
    EXPECT_TRUE(harness.isTextShown("剩:84"));

    runTo(t0, 1.98);
    EXPECT_EQ(handCount(1), 0u);
    runTo(t0, 2.02);
    EXPECT_EQ(handCount(1), 4u) << "the banker's first four fly together";
    EXPECT_EQ(handCount(0) + handCount(2), 0u);
    runTo(t0, 2.34);
    EXPECT_NE(layer->getChildByTag(100), nullptr);
    runTo(t0, 2.37);
    for (int tag : {100, 101, 102}) EXPECT_EQ(layer->getChildByTag(tag), nullptr) << tag;
    EXPECT_FALSE(layer->heapBackIcon()->isVisible());
    EXPECT_EQ(handCount(2), 0u);
    runTo(t0, 2.42);
    EXPECT_EQ(handCount(2), 4u) << "the right seat follows the banker";
    EXPECT_EQ(handCount(0), 0u);
    runTo(t0, 2.82);
    EXPECT_EQ(handCount(0), 4u);

    runTo(t0, 7.25);
    std::vector<std::uint8_t> shown = valuesBySlot(layer->ownDisplay()->handSheet());
    // The deal shows the tiles unsorted, so a sorted copy is compared. The shuffle puts the real
    // row in order later.
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, kBankerHand) << "the deal shows the dealt tiles, in some order";
    EXPECT_EQ(handCount(1), 14u);
    EXPECT_EQ(handCount(0), 13u);
    EXPECT_EQ(handCount(2), 13u);
    EXPECT_EQ(layer->heapCount(), 44);
    EXPECT_EQ(heapLabel(), "剩:44");

    runTo(t0, 7.95);
    EXPECT_TRUE(layer->operateControl()->isHidden());
    runTo(t0, 8.02);
    EXPECT_FALSE(layer->operateControl()->isHidden());
    EXPECT_EQ(layer->operateControl()->operateCard(), 0x27) << "the kong of the higher index";
    EXPECT_TRUE(layer->operateControl()->isOwnTurn());
    EXPECT_TRUE(layer->operateControl()->actionMask() & 0x10);
    EXPECT_FALSE(layer->isTouchEnabled());
    runTo(t0, 8.82);
    EXPECT_TRUE(layer->isTouchEnabled());
    EXPECT_TRUE(layer->ownDisplay()->canDiscard());

    runTo(t0, 9.0);
    EXPECT_EQ(valuesBySlot(layer->ownDisplay()->handSheet()), kBankerHand)
        << "the shuffle ends in the dealt order";
    const std::vector<CardSprite*> tiles = tilesBySlot(layer->ownDisplay()->handSheet());
    // The last tile, 0x37, has its face in column 2 of the third picture row.
    EXPECT_EQ(tiles[13]->getTextureRect(), tw::Rect(2 * 30.f, 2 * 45.f, 30, 45));
    EXPECT_EQ(tiles[13]->getPosition().x, 13 * 30.f + 1 + 10);
}

// Tile faces lie in the texture rows above y = 135 and the shuffle pictures in the row that starts
// there, so the row alone tells whether the shuffle has begun.
TEST_F(TableLayerTest, ShuffleShowsItsFramesAtSevenAndAHalfSeconds) {
    const double t0 = harness.time();
    layer->gameStartByInfo(start(0, kBankerHand, 0).get());
    runTo(t0, 7.45);
    for (CardSprite* tile : tilesBySlot(layer->ownDisplay()->handSheet())) {
        EXPECT_LT(tile->getTextureRect().origin.y, 3 * 45.f);
    }
    runTo(t0, 7.55);
    EXPECT_EQ(tilesBySlot(layer->ownDisplay()->handSheet())[0]->getTextureRect().origin.y,
              3 * 45.f);
}

// With chair 2 as banker the right seat is dealt first and gets 14 tiles. Touches come on as
// usual, but the own seat holds 13 tiles and has nothing to throw. Its first draw gives it the
// right to discard and lowers the wall count from 44 to 43.
TEST_F(TableLayerTest, NonBankerGetsThirteenNoOfferAndMayNotDiscardUntilItDraws) {
    const double t0 = harness.time();
    std::vector<std::uint8_t> hand(kBankerHand.begin(), kBankerHand.begin() + 13);
    // The zero fills the fourteenth place, because only the banker has a tile there.
    hand.push_back(0);
    layer->gameStartByInfo(start(2, hand, 0).get());
    runTo(t0, 2.02);
    EXPECT_EQ(handCount(2), 4u) << "the right seat (chair 2) deals first";
    EXPECT_EQ(handCount(1), 0u);
    runTo(t0, 8.1);
    EXPECT_EQ(handCount(1), 13u);
    EXPECT_EQ(handCount(2), 14u);
    EXPECT_EQ(handCount(0), 13u);
    EXPECT_TRUE(layer->operateControl()->isHidden());
    runTo(t0, 8.85);
    EXPECT_TRUE(layer->isTouchEnabled());
    EXPECT_FALSE(layer->ownDisplay()->canDiscard());

    auto draw = make<GameSendCard>();
    draw->cbCardData = 0x29;
    draw->wCurrentUser = 0;
    layer->gameSendCard(nullptr, draw.get());
    harness.advance(1.0);
    EXPECT_EQ(handCount(1), 14u);
    EXPECT_TRUE(layer->ownDisplay()->canDiscard());
    EXPECT_EQ(layer->heapCount(), 43);
}

// The icon strip has pictures 0 to 5, each 30 wide. Picture 5 stands for five tiles or more, so
// the rectangle stays at x = 150 until four are left and then follows the count down to 0.
TEST_F(TableLayerTest, WallIconChangesPictureOnlyFromFourTilesDown) {
    layer->initHeapCardSprite();
    const float frame = 30;
    for (int left = 83; left >= 0; --left) {
        layer->changeHeapCount();
        const int shown = left < 5 ? left : 5;
        ASSERT_EQ(heapIconRect(), tw::Rect(shown * frame, 0, frame, 20)) << left;
    }
    EXPECT_EQ(heapLabel(), "剩:0");
}

// The server's `mask` and the hand decide together: `offer` says whether the prompt appears,
// `card` which tile it names, and `multiGang` whether the player must choose between kongs.
struct DrawOfferCase {
    const char* name;
    std::vector<std::uint8_t> hand;
    std::uint8_t drawn;
    std::uint8_t mask;
    bool offer;
    std::uint8_t card;
    bool multiGang;
};

// With one possible kong the prompt names its tile. Drawing 0x12 beside three of its kind, with
// four 0x27 already held, makes two, so the prompt names tile 0 and asks for a choice. A win names
// the drawn tile. The prompt may carry further actions, so the mask is tested by its bits and not
// for equality.
TEST_F(TableLayerTest, OwnDrawOffersWhatTheDrawAllows) {
    const std::vector<std::uint8_t> scattered = {0x11, 0x14, 0x17, 0x21, 0x24, 0x27, 0x12,
                                                 0x15, 0x18, 0x22, 0x25, 0x28, 0x35};
    const DrawOfferCase cases[] = {
        {"nothing to do", scattered, 0x36, 0, false, 0, false},
        {"one kong",
         {0x19, 0x19, 0x19, 0x11, 0x14, 0x17, 0x21, 0x24, 0x27, 0x12, 0x22, 0x25, 0x35},
         0x19,
         0x10,
         true,
         0x19,
         false},
        {"two kongs: the player picks",
         {0x12, 0x12, 0x12, 0x27, 0x27, 0x27, 0x27, 0x11, 0x14, 0x17, 0x21, 0x24, 0x35},
         0x12,
         0x10,
         true,
         0,
         true},
        {"a win", scattered, 0x36, 0x40, true, 0x36, false},
    };
    for (const DrawOfferCase& c : cases) {
        SCOPED_TRACE(c.name);
        layer->clearCardLayer();
        // The prompt of the case before must be hidden by hand, or the check before the draw
        // appears would find it open.
        layer->operateControl()->setHidden(true, 0);
        fillHand(layer->ownDisplay(), c.hand);
        auto draw = make<GameSendCard>();
        draw->cbCardData = c.drawn;
        draw->cbActionMask = c.mask;
        draw->wCurrentUser = 0;
        const std::size_t before = handCount(1);
        layer->gameSendCard(nullptr, draw.get());
        // The draw and its prompt appear about 0.5 s after the record arrives. This stops just
        // short of it, and the next 0.1 s goes past it.
        harness.advance(0.45);
        EXPECT_EQ(handCount(1), before);
        EXPECT_TRUE(layer->operateControl()->isHidden());
        harness.advance(0.1);
        EXPECT_EQ(handCount(1), before + 1);
        EXPECT_EQ(layer->operateControl()->isHidden(), !c.offer);
        EXPECT_EQ(draw->cbActionMask, c.mask) << "the record stays as sent";
        if (!c.offer) continue;
        EXPECT_EQ(layer->operateControl()->operateCard(), c.card);
        EXPECT_EQ(layer->operateControl()->hasGangChoice(), c.multiGang);
        EXPECT_TRUE(layer->operateControl()->isOwnTurn());
        EXPECT_TRUE(layer->operateControl()->actionMask() & c.mask);
    }
}

// A side seat shows a back even though the record carries a tile value. The event for the own
// discard must leave hand and pile alone, because the own tile is thrown through
// displayCurrentOutCardWithCard and would otherwise go twice. The same record with chair 1 does
// reach the left seat's pile.
TEST_F(TableLayerTest, SideDrawsAndDiscardsGoToTheirSeatsAndTheOwnDiscardEventChangesNothing) {
    auto draw = make<GameSendCard>();
    draw->wCurrentUser = 2;
    draw->cbCardData = 0x33;
    layer->gameSendCard(nullptr, draw.get());
    harness.advance(1.0);
    EXPECT_EQ(handCount(2), 1u);
    EXPECT_TRUE(tilesBySlot(layer->rightDisplay()->handSheet())[0]->isSideView());
    EXPECT_TRUE(layer->operateControl()->isHidden());

    auto discard = make<GameOutCard>();
    discard->wOutCardUser = 0;
    discard->cbOutCardData = 0x15;
    fillHand(layer->ownDisplay(), {0x15, 0x16});
    layer->gameOutCard(nullptr, discard.get());
    harness.advance(1.0);
    for (int seat = 0; seat < 3; ++seat) {
        EXPECT_EQ(layer->displayOfViewSeat(seat)->discardSheet()->getChildrenCount(), 0u);
    }
    EXPECT_EQ(handCount(1), 2u);

    discard->wOutCardUser = 1;
    layer->gameOutCard(nullptr, discard.get());
    harness.advance(1.0);
    EXPECT_EQ(valuesBySlot(layer->leftDisplay()->discardSheet()), std::vector<std::uint8_t>{0x15});
}

// Mask 0x18 joins 0x08 for a pung and 0x10 for a kong of the same tile. The claim is on another
// seat's tile, so neither the own-turn flag nor the kong choice is set. After sliding in, the
// prompt rests at x = 480 - 364 = 116.
TEST_F(TableLayerTest, OfferCopiesItsFlagsIntoThePromptAndSlidesItIn) {
    auto offer = make<GameOperateNotify>();
    offer->cbActionMask = 0x18;
    offer->cbActionCard = 0x26;
    layer->gameOperateNotify(nullptr, offer.get());
    harness.advance(0.3);
    OperateNofifyControl* prompt = layer->operateControl();
    EXPECT_FALSE(prompt->isHidden());
    EXPECT_EQ(prompt->operateCard(), 0x26);
    EXPECT_FALSE(prompt->isOwnTurn());
    EXPECT_FALSE(prompt->hasGangChoice());
    EXPECT_EQ(prompt->getPosition(), tw::Point(480 - 364, 60));
}

// Chair 1 claims from chair 0, so the tile leaves the own pile and two backs leave the left hand:
// 13 - 2 = 11. The action picture appears at (90, 170), the place the left seat also uses for its
// discard bubble. One vibration is expected with the isLooken setting switched on.
TEST_F(TableLayerTest, ClaimResultShowsTheAnimationAndMovesTheTileIntoTheMeld) {
    tw::UserDefault::shared().setBoolForKey("isLooken", true);
    const std::uint8_t pile[] = {0x15};
    layer->ownDisplay()->displayDiscardCard(pile, 1);
    fillHand(layer->leftDisplay(), std::vector<std::uint8_t>(13, 0));
    auto result = make<GameOperateResult>();
    result->wOperateUser = 1;
    result->wProvideUser = 0;
    result->cbOperateCode = 0x08;
    result->cbOperateCard[0] = 0x15;
    layer->gameOperateResult(nullptr, result.get());
    harness.advance(0.3);
    EXPECT_EQ(facts.vibrations, 1);
    EXPECT_EQ(layer->ownDisplay()->discardSheet()->getChildrenCount(), 0u);
    EXPECT_EQ(valuesBySlot(layer->leftDisplay()->meldSheet()), std::vector<std::uint8_t>(3, 0x15));
    EXPECT_EQ(handCount(0), 11u);
    tw::Sprite* action = layer->actionSprite();
    EXPECT_TRUE(action->isVisible());
    EXPECT_EQ(action->getPosition(), tw::Point(90, 170));
    EXPECT_EQ(action->getTexture()->name(), "peng_action.png");
    harness.advance(0.6);
    // Pictures are 128 wide, so by 0.9 s the animation has reached the eighth.
    EXPECT_EQ(action->getTextureRect(), tw::Rect(7 * 128.f, 0, 128, 128));
    EXPECT_TRUE(harness.isDrawn("peng_action.png"));
}

// The pung takes both 0x29 and leaves three runs plus 0x35 and 0x36. Throwing either of the two
// leaves a single tile that waits for its pair, so the hand can be declared ready. The layer works
// this out itself, since the record sets no such action, and offers 0x20 with no tile after about
// 0.5 s.
TEST_F(TableLayerTest, OwnPungThatLeavesAReadyHandOffersTheDeclaration) {
    fillHand(layer->ownDisplay(),
             {0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x21, 0x22, 0x23, 0x29, 0x29, 0x35, 0x36});
    const std::uint8_t pile[] = {0x29};
    layer->rightDisplay()->displayDiscardCard(pile, 1);
    auto result = make<GameOperateResult>();
    result->wOperateUser = 0;
    result->wProvideUser = 2;
    result->cbOperateCode = 0x08;
    result->cbOperateCard[0] = 0x29;
    layer->gameOperateResult(nullptr, result.get());
    harness.advance(0.45);
    EXPECT_TRUE(layer->operateControl()->isHidden());
    harness.advance(0.1);
    EXPECT_FALSE(layer->operateControl()->isHidden());
    EXPECT_EQ(layer->operateControl()->actionMask(), 0x20);
    EXPECT_EQ(layer->operateControl()->operateCard(), 0);
    EXPECT_EQ(layer->actionSprite()->getPosition(), tw::Point(240, 110));
}

// Chair 0 wins with 0x25 from chair 1, and its 14 tiles include that one. One of the three 0x25
// has to leave the sorted row and go last: slot 12 is at 60 + 264 = 324 and slot 13 at 60 + 286 +
// 10 = 356. The side seats turn from backs to real values.
TEST_F(TableLayerTest, HandEndOpensEveryHandAndSetsTheWinningTileApart) {
    fillHand(layer->ownDisplay(),
             {0x11, 0x12, 0x13, 0x15, 0x16, 0x17, 0x21, 0x22, 0x23, 0x25, 0x25, 0x35, 0x35});
    fillHand(layer->leftDisplay(), std::vector<std::uint8_t>(13, 0));
    fillHand(layer->rightDisplay(), std::vector<std::uint8_t>(13, 0));
    auto end = make<GameEndInfo>();
    end->wProvideUser = 1;
    end->cbProvideCard = 0x25;
    end->dwChiHuKind[0] = 0x40;
    end->dwChiHuRight[0] = 1;
    const std::uint8_t own[14] = {0x11, 0x12, 0x13, 0x15, 0x16, 0x17, 0x21,
                                  0x22, 0x23, 0x25, 0x25, 0x25, 0x35, 0x35};
    std::copy(own, own + 14, end->cbCardData[0]);
    end->cbCardCount[0] = 14;
    for (int chair : {1, 2}) {
        for (int i = 0; i < 13; ++i) end->cbCardData[chair][i] = 0x21 + (i % 9);
        end->cbCardCount[chair] = 13;
    }
    layer->showUserCardAfterGameEnd(nullptr, end.get());
    SparrowCardControl* ownDisplay = layer->ownDisplay();
    EXPECT_EQ(ownDisplay->handOffset(), 60);
    for (int seat = 0; seat < 3; ++seat) EXPECT_EQ(handCount(seat), 0u);
    const std::vector<std::uint8_t> values = valuesBySlot(ownDisplay->openHandSheet());
    ASSERT_EQ(values.size(), 14u);
    EXPECT_EQ(std::count(values.begin(), values.begin() + 13, 0x25), 2);
    EXPECT_EQ(values.back(), 0x25);
    const std::vector<float> xs = xsBySlot(ownDisplay->openHandSheet());
    EXPECT_EQ(xs[12], 60 + 12 * 22.f);
    EXPECT_EQ(xs[13], 60 + 13 * 22.f + 10);
    EXPECT_EQ(layer->leftDisplay()->openHandSheet()->getChildrenCount(), 13u);
    EXPECT_EQ(valuesBySlot(layer->rightDisplay()->openHandSheet())[0], 0x21);
}

// INVALID_CHAIR as provider means that nobody won on a tile, so none is set apart and the two
// opened tiles stay 22 apart. The meld shifts from x = 0 to 60, which puts the hand at 60 + 76 =
// 136.
TEST_F(TableLayerTest, HandEndMovesOwnMeldsRightToMakeRoomForTheOpenedHand) {
    const std::uint8_t pile[] = {0x19};
    layer->leftDisplay()->displayDiscardCard(pile, 1);
    fillHand(layer->ownDisplay(), {0x19, 0x19, 0x11, 0x12});
    layer->ownDisplay()->displayOperateResultWithProvider(layer->leftDisplay()->discardSheet(),
                                                          0x08, 0x19);
    harness.advance(0.3);
    auto end = make<GameEndInfo>();
    end->wProvideUser = INVALID_CHAIR;
    end->wLeftUser = INVALID_CHAIR;
    end->cbCardData[0][0] = 0x11;
    end->cbCardData[0][1] = 0x12;
    end->cbCardCount[0] = 2;
    layer->showUserCardAfterGameEnd(nullptr, end.get());
    EXPECT_EQ(xsBySlot(layer->ownDisplay()->meldSheet()), (std::vector<float>{60, 82, 104}));
    EXPECT_EQ(layer->ownDisplay()->handOffset(), 76 + 60);
    EXPECT_EQ(xsBySlot(layer->ownDisplay()->openHandSheet()), (std::vector<float>{136, 158}));
}

// Hand sizes of the side seats are worked out, not sent. The left seat has one meld and shows 13 -
// 3 = 10 backs under a limit of 11. The right seat has the turn and shows 13 + 1 = 14. The own
// seat may not discard, since it is not its turn.
TEST_F(TableLayerTest, ReconnectRebuildsTheTableFromTheStatusRecord) {
    auto status = make<GameStatusPlay>();
    status->wCurrentUser = 2;
    status->cbLeftCardCount = 30;
    status->wOutCardUser = INVALID_CHAIR;
    status->cbCardCount = 13;
    for (int i = 0; i < 13; ++i) status->cbCardData[i] = 0x11 + (i % 9);
    status->cbWeaveCount[1] = 1;
    status->WeaveItemArray[1][0].cbWeaveKind = 0x08;
    status->WeaveItemArray[1][0].cbCardData[0] = 0x36;
    status->cbDiscardCount[0] = 2;
    status->cbDiscardCard[0][0] = 0x29;
    status->cbDiscardCard[0][1] = 0x28;
    status->cbDiscardCount[2] = 1;
    status->cbDiscardCard[2][0] = 0x35;
    // Both are made visible first, so the later checks prove that a status without a last discard
    // hides them.
    layer->outCardMarker()->setVisible(true);
    layer->outCardBubble()->setVisible(true);
    layer->recoverySceneUnderUserOffLine(status.get());
    harness.frame();
    EXPECT_EQ(handCount(1), 13u);
    EXPECT_EQ(handCount(0), 10u);
    EXPECT_EQ(handCount(2), 14u) << "the seat whose turn it is shows one tile more";
    EXPECT_EQ(layer->leftDisplay()->handLimit(), 11);
    EXPECT_EQ(layer->leftDisplay()->meldSheet()->getChildrenCount(), 3u);
    EXPECT_EQ(valuesBySlot(layer->ownDisplay()->discardSheet()),
              (std::vector<std::uint8_t>{0x29, 0x28}));
    EXPECT_EQ(layer->rightDisplay()->discardSheet()->getChildrenCount(), 1u);
    EXPECT_FALSE(layer->outCardMarker()->isVisible());
    EXPECT_FALSE(layer->outCardBubble()->isVisible());
    EXPECT_TRUE(layer->isTouchEnabled());
    EXPECT_FALSE(layer->heapBackIcon()->isVisible());
    EXPECT_EQ(heapLabel(), "剩:30");
    EXPECT_FALSE(layer->ownDisplay()->canDiscard());
}

// Here the last discard came from chair 1, so the marker returns and the bubble stands at the left
// seat's place. The own turn with 14 tiles gives the right to discard without a new draw.
TEST_F(TableLayerTest, ReconnectMarksTheLastDiscardAndGivesTheOwnTurnBack) {
    auto status = make<GameStatusPlay>();
    status->wCurrentUser = 0;
    status->wOutCardUser = 1;
    status->cbOutCardData = 0x17;
    status->cbDiscardCount[1] = 1;
    status->cbDiscardCard[1][0] = 0x17;
    status->cbCardCount = 14;
    for (int i = 0; i < 14; ++i) status->cbCardData[i] = 0x21 + (i % 9);
    layer->recoverySceneUnderUserOffLine(status.get());
    EXPECT_TRUE(layer->ownDisplay()->canDiscard());
    EXPECT_TRUE(layer->outCardMarker()->isVisible());
    EXPECT_EQ(layer->outCardBubble()->getPosition(), tw::Point(90, 170));
}

// The table is removed at its worst moment, in the middle of a deal and 0.2 s into a draw that
// needs about 0.5 s to appear. A step still waiting that kept hold of the table or the record
// would leave the counts above their starting values.
TEST_F(TableLayerTest, ARemovedTableLeavesNothingBehind) {
    layer->removeFromParent();
    harness.frame();
    // Textures that nothing uses any more would stay in the cache and count as live objects, so
    // they are dropped before both counts.
    tw::TextureCache::getInstance()->removeUnusedTextures();
    const long nodes = harness.liveNodes();
    const long objects = tw::Ref::liveCount();
    SparrowCardLayer* table = addTableLayer();
    table->gameStartByInfo(start(0, kBankerHand, 0x10).get());
    harness.advance(5);
    auto draw = make<GameSendCard>();
    draw->wCurrentUser = 1;
    table->gameSendCard(nullptr, draw.get());
    harness.advance(0.2);
    table->removeFromParent();
    // The test's own reference to the record has to go too, or it would be counted as left over.
    draw.reset();
    harness.frame();
    tw::TextureCache::getInstance()->removeUnusedTextures();
    EXPECT_EQ(harness.liveNodes(), nodes);
    EXPECT_EQ(tw::Ref::liveCount(), objects);
}

// Ten seconds run past the whole deal, so a full table gets cleared. The last two checks ask what
// the frame really drew, which also catches tiles that are still on screen although the hand
// sheets are empty.
TEST_F(TableLayerTest, ClearingEmptiesTheTableForTheNextHand) {
    layer->gameStartByInfo(start(0, kBankerHand, 0).get());
    harness.advance(10);
    layer->clearCardLayer();
    harness.frame();
    EXPECT_EQ(layer->heapCount(), 84);
    EXPECT_FALSE(layer->heapPanel()->isVisible());
    EXPECT_TRUE(layer->heapBackIcon()->isVisible());
    EXPECT_FALSE(layer->actionSprite()->isVisible());
    for (int seat = 0; seat < 3; ++seat) EXPECT_EQ(handCount(seat), 0u);
    EXPECT_TRUE(harness.isDrawn("heapcardback_icon.png"));
    EXPECT_FALSE(harness.isDrawn("sparrow_front.png"));
}

}  // namespace
