// The own player's hand on the table: tapping and sliding, discarding, the kong choice, the
// ready-hand declaration with kept-back triplets, and what auto-play does for the player.
#include "Classes/rules/ActionCodes.h"
#include "Classes/table/GameListenCard.h"
#include "Classes/table/GameSendCard.h"
#include "Classes/view/OperateNofifyControl.h"
#include "Classes/view/SparrowCardControl.h"
#include "Classes/view/SparrowCardLayer.h"
#include "engine/core/Precondition.h"
#include "engine/nodes/Scene.h"
#include "engine/testing/HeadlessTestHarness.h"
#include "tests/view/OwnTableTest.h"

namespace {

using Hand = std::vector<std::uint8_t>;

// Ready after discarding the fourth 0x11 (waits on 0x26 and 0x29); the triplets of 0x11 and
// 0x15 may each be kept back.
const Hand kKouHand = {0x11, 0x11, 0x11, 0x11, 0x15, 0x15, 0x15,
                       0x21, 0x22, 0x23, 0x27, 0x28, 0x35, 0x35};
// Ready after discarding 0x37 or 0x29; nothing to keep back.
const Hand kPlainReadyHand = {0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x21,
                              0x22, 0x23, 0x27, 0x28, 0x35, 0x35, 0x37};

// Plays the own hand by touch and checks what is raised, what is sent and which selection is open.
// Taps go through the harness at tile centres, while server messages, the prompt and auto-play are
// driven by calling the layer directly. A declaration moves through phases: picking triplets to
// keep back, if there are any, then awaiting a discard that leaves the hand ready, then the open
// hand. A kong with several candidates opens a similar choice. Both choices cover the tiles that
// may not be tapped with mask layers, which must be gone when the choice ends.
class TableTouchTest : public OwnTableTest {
  protected:
    // Looks the slot up anew on each call, so after a discard the same number can name another
    // tile; at() throws if the slot is past the end.
    CardSprite* tileAt(int slot) const { return hand().at(slot); }
    CardSprite* firstTileOf(std::uint8_t card) const { return ownTile(card); }

    // A tile's position is its lower left corner, so half its size is added to reach the middle.
    static tw::Point centreOf(CardSprite* tile) {
        const tw::Size size = tile->tileSize();
        return tile->getPosition() + tw::Point{size.width / 2, size.height / 2};
    }
    void tapTile(CardSprite* tile) {
        const tw::Point p = centreOf(tile);
        harness.tap(p.x, p.y);
    }
    int raisedCount() const {
        int n = 0;
        for (CardSprite* tile : hand()) n += tile->isActive() ? 1 : 0;
        return n;
    }
    // A missing hint, a child that is not a sprite and a sprite without a texture all count as not
    // shown, so a false result alone does not tell which it was.
    bool hintShown(const char* picture) const {
        auto* hint =
            dynamic_cast<tw::Sprite*>(layer->getChildByTag(SparrowCardLayer::kTagListenNotify));
        return hint && hint->getTexture() && hint->getTexture()->name() == picture;
    }
    // Plays the declaration message for chair 0, the own seat. The record is created with one
    // reference held here, which is given back after the call.
    void declareOwnReadyHand() {
        auto* record = new GameListenCard();
        record->wChairID = 0;
        layer->stratListenCard(record);
        record->release();
        harness.frame();
    }
    // The mask goes in last, with the call that shows the prompt, so tile, turn and kong choice
    // are already set when it opens.
    void showPrompt(std::uint8_t mask, std::uint8_t card, bool ownTurn, bool gangChoice = false) {
        OperateNofifyControl* prompt = layer->operateControl();
        prompt->setOperateCard(card);
        prompt->setOwnTurn(ownTurn);
        prompt->setGangChoice(gangChoice);
        prompt->setHidden(false, mask);
    }
};

// ---- tapping and sliding ----------------------------------------------------------------

TEST_F(TableTouchTest, FirstTapRaisesSecondTapDiscards) {
    dealHand(kPlainReadyHand);
    CardSprite* tile = tileAt(4);
    // The value is read before the second tap, because that tap takes the tile out of the hand.
    const std::uint8_t card = tile->cardValue();
    tapTile(tile);
    EXPECT_TRUE(tile->isActive());
    EXPECT_TRUE(sink.sent.empty());
    tapTile(tile);
    EXPECT_EQ(sink.sent, std::vector<std::string>{"out 0x15"});
    EXPECT_EQ(card, 0x15);
    EXPECT_EQ(hand().size(), 13u);
    // The discard also uses up the turn, which is what stops a further tap from sending another
    // tile.
    EXPECT_FALSE(own()->canDiscard());
    EXPECT_EQ(own()->discardSheet()->getChildrenCount(), 1u);
}

// Taps faster than frames: once the raised tile is discarded, the next taps land where it
// stood (on its neighbour, or on nothing for the drawn tile) and discard nothing more.
TEST_F(TableTouchTest, TapsFasterThanFramesDiscardOnceAndTouchNoTileThatIsGone) {
    for (int slot : {4, 13}) {
        dealHand(kPlainReadyHand);
        sink.sent.clear();
        tapTile(tileAt(slot));
        // The point is taken after the raise, so the following taps aim at the tile where it now
        // stands.
        const tw::Point raised = centreOf(tileAt(slot));
        // The first of these taps discards. The other two hit the same point with the tile gone
        // and the turn spent, so the count of commands must stay at one.
        for (int n = 0; n < 3; ++n) harness.tap(raised.x, raised.y);
        EXPECT_EQ(sink.sent.size(), 1u) << "slot " << slot;
        EXPECT_EQ(hand().size(), 13u) << "slot " << slot;
        harness.frame();
    }
}

TEST_F(TableTouchTest, TappingAnotherTileMovesTheRaise) {
    dealHand(kPlainReadyHand);
    tapTile(tileAt(2));
    tapTile(tileAt(6));
    EXPECT_FALSE(tileAt(2)->isActive());
    EXPECT_TRUE(tileAt(6)->isActive());
    EXPECT_EQ(raisedCount(), 1);
    EXPECT_TRUE(sink.sent.empty());
}

TEST_F(TableTouchTest, SlideRaisesOnlyBeyondThreePoints) {
    struct Case {
        float dy;
        bool raises;
    };
    // 3.0 does not raise and 3.5 does, so the distance has to exceed three points, not just reach
    // them.
    const Case cases[] = {{1.0f, false}, {3.0f, false}, {3.5f, true}, {12.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dy);
        dealHand(kPlainReadyHand);
        // Just under the tile's lower edge: the touch begins on no tile, and every move
        // tested ends on the tile.
        const float x = centreOf(tileAt(3)).x;
        // Starting half a point below the edge, a move of 1.0 ends 0.5 inside the tile and a move
        // of 12.0 ends 11.5 inside, so only the distance differs between the cases.
        const float y = tileAt(3)->getPosition().y - 0.5f;
        harness.touchDown(x, y);
        ASSERT_EQ(raisedCount(), 0);
        harness.touchMove(x, y + c.dy);
        EXPECT_EQ(tileAt(3)->isActive(), c.raises);
        harness.touchUp(x, y + c.dy);
        EXPECT_TRUE(sink.sent.empty()) << "releasing never discards";
    }
}

TEST_F(TableTouchTest, SlidingAlongTheHandRaisesTheTileUnderTheFinger) {
    dealHand(kPlainReadyHand);
    const tw::Point a = centreOf(tileAt(1));
    const tw::Point b = centreOf(tileAt(5));
    harness.touchDown(a.x, a.y);
    // The finger jumps from slot 1 to slot 5 in one move; whatever happened at slot 1, only the
    // tile under the last position may be up.
    harness.touchMove(b.x, b.y);
    harness.touchUp(b.x, b.y);
    EXPECT_TRUE(tileAt(5)->isActive());
    EXPECT_EQ(raisedCount(), 1);
    EXPECT_TRUE(sink.sent.empty());
}

TEST_F(TableTouchTest, TapOnRaisedTileWithoutTurnLowersAndSendsNothing) {
    // Dealt without the turn, so the second tap cannot discard and lowers the tile instead.
    dealHand(kPlainReadyHand, false);
    tapTile(tileAt(4));
    ASSERT_TRUE(tileAt(4)->isActive());
    tapTile(tileAt(4));
    EXPECT_EQ(raisedCount(), 0);
    EXPECT_EQ(hand().size(), 14u);
    EXPECT_TRUE(sink.sent.empty());
}

TEST_F(TableTouchTest, TapBesideTheHandLowersEverything) {
    dealHand(kPlainReadyHand);
    tapTile(tileAt(4));
    harness.tap(240, 200);
    EXPECT_EQ(raisedCount(), 0);
}

TEST_F(TableTouchTest, DiscardWhileThePromptShowsHidesItWithoutAnswer) {
    dealHand(kPlainReadyHand);
    // The player holds the turn while a pung of 0x35 is offered. Discarding must close the offer,
    // and the single "out" command shows that no "operate" answer went with it.
    showPrompt(WIK_PENG, 0x35, false);
    ASSERT_FALSE(layer->operateControl()->isHidden());
    tapTile(tileAt(0));
    tapTile(tileAt(0));
    EXPECT_TRUE(layer->operateControl()->isHidden());
    EXPECT_EQ(sink.sent, std::vector<std::string>{"out 0x11"});
}

TEST_F(TableTouchTest, OnlineTapDiscardLeavesHalfASecondLater) {
    facts.network = true;
    TableCommandSink::install(true, &sink);
    dealHand(kPlainReadyHand);
    tapTile(tileAt(0));
    tapTile(tileAt(0));
    EXPECT_TRUE(sink.sent.empty());
    // Nothing is sent at 0.45 s and the command is there at 0.55 s, which brackets the half
    // second. Auto-play online does not wait like this, as a later test shows.
    harness.advance(0.45);
    EXPECT_TRUE(sink.sent.empty());
    harness.advance(0.1);
    EXPECT_EQ(sink.sent, std::vector<std::string>{"out 0x11"});
}

// ---- kong choice ------------------------------------------------------------------------

class KongChoiceTest : public TableTouchTest {
  protected:
    // Four 0x11 standing and three 0x22; the draw of the fourth 0x22 allows two kongs.
    void drawSecondKong() {
        dealHand({0x11, 0x11, 0x11, 0x11, 0x22, 0x22, 0x22, 0x25, 0x26, 0x27, 0x35, 0x35, 0x36},
                 false);
        auto* draw = new GameSendCard();
        draw->cbCardData = 0x22;
        draw->cbActionMask = WIK_GANG;
        draw->wCurrentUser = 0;
        draw->wSendCardUser = 0;
        layer->gameSendCard(nullptr, draw);
        draw->release();
        // By now the prompt is up, which takes 0.5 s, and the drawn tile has landed, which the
        // test of the draw in flight expects by 1.15 s.
        harness.advance(1.2);
    }
};

TEST_F(KongChoiceTest, TheDrawOffersAChoiceOfTwoKongs) {
    drawSecondKong();
    EXPECT_FALSE(layer->operateControl()->isHidden());
    EXPECT_TRUE(layer->operateControl()->hasGangChoice());
    // With two candidates no single tile can be named yet, so the prompt carries 0 until the
    // player chooses.
    EXPECT_EQ(layer->operateControl()->operateCard(), 0);
}

TEST_F(KongChoiceTest, OtherTilesAreDimmedAndFirstTapRaisesAllCopiesSecondDeclares) {
    drawSecondKong();
    layer->operateControl()->gangCallback(nullptr);
    harness.frame();
    EXPECT_TRUE(layer->isGangSelecting());
    EXPECT_TRUE(hintShown("selectgang_icon.png"));
    EXPECT_EQ(layer->maskLayers().size(), 6u) << "0x25 0x26 0x27 0x35 0x35 0x36 are covered";

    tapTile(firstTileOf(0x25));
    EXPECT_EQ(raisedCount(), 0) << "a covered tile cannot be tapped";

    // The tap lands on one copy of 0x22, yet all four must rise. Since the total is also four, no
    // 0x11 and no other tile is up.
    tapTile(firstTileOf(0x22));
    int raisedKongTiles = 0;
    for (CardSprite* tile : hand()) {
        if (tile->cardValue() == 0x22) raisedKongTiles += tile->isActive() ? 1 : 0;
    }
    EXPECT_EQ(raisedKongTiles, 4);
    EXPECT_EQ(raisedCount(), 4);
    EXPECT_TRUE(sink.sent.empty());

    tapTile(firstTileOf(0x22));
    EXPECT_EQ(sink.sent, std::vector<std::string>{"operate 0x22 0x10"});
    EXPECT_FALSE(layer->isGangSelecting());
    EXPECT_TRUE(layer->maskLayers().empty());
    EXPECT_EQ(layer->getChildByTag(SparrowCardLayer::kTagListenNotify), nullptr);
}

TEST_F(KongChoiceTest, TheMaskOfADrawStillInFlightFollowsItHome) {
    // Both kongs, 0x11 and 0x22, already stand in the 13 tiles, so the drawn 0x29 is no candidate
    // and has to be covered.
    dealHand({0x11, 0x11, 0x11, 0x11, 0x22, 0x22, 0x22, 0x22, 0x26, 0x27, 0x35, 0x35, 0x36}, false);
    auto* draw = new GameSendCard();
    draw->cbCardData = 0x29;
    draw->cbActionMask = WIK_GANG;
    layer->gameSendCard(nullptr, draw);
    draw->release();
    harness.advance(0.55);  // the prompt is up, the drawn tile has just left the wall
    ASSERT_TRUE(layer->operateControl()->hasGangChoice());
    layer->operateControl()->gangCallback(nullptr);
    // At 1.15 s the tile has reached its slot. Exactly one mask must have the same position; one
    // left behind where the flight began would leave the tile open to taps.
    harness.advance(0.6);
    CardSprite* drawn = firstTileOf(0x29);
    ASSERT_NE(drawn, nullptr);
    int covering = 0;
    for (tw::Layer* mask : layer->maskLayers()) {
        covering += mask->getPosition() == drawn->getPosition() ? 1 : 0;
    }
    EXPECT_EQ(covering, 1);
    tapTile(drawn);
    EXPECT_FALSE(drawn->isActive());
}

TEST_F(KongChoiceTest, AutoPlayDeclaresTheFirstCandidateTwoSecondsAfterPressingKong) {
    sink.trustee = true;
    drawSecondKong();
    // The prompt came 0.5 s after the draw; its auto-play call 2.0 s later presses kong and
    // opens the choice (at 2.5 s), which ends 2.0 s after that (4.5 s).
    harness.advance(1.5);
    // This is 2.7 s after the draw: 1.2 s inside drawSecondKong and 1.5 s here, so the choice has
    // been open for about 0.2 s.
    ASSERT_TRUE(layer->isGangSelecting());
    EXPECT_TRUE(sink.sent.empty());
    // Brings the time to 4.4 s, just short of the end at 4.5 s; the next step goes to 4.6 s.
    harness.advance(1.7);
    EXPECT_TRUE(sink.sent.empty());
    harness.advance(0.2);
    // The kong goes to 0x11, the first candidate in the hand, not to the 0x22 that was just drawn.
    EXPECT_EQ(sink.sent, std::vector<std::string>{"operate 0x11 0x10"});
    EXPECT_FALSE(layer->isGangSelecting());
    EXPECT_TRUE(layer->maskLayers().empty());
}

// ---- ready-hand declaration -------------------------------------------------------------

TEST_F(TableTouchTest, DeclarationWithKeptBackTripletsDimsTheFourthCopy) {
    dealHand(kKouHand);
    declareOwnReadyHand();
    ASSERT_TRUE(layer->isKouSelecting());
    // The candidates are triplets, not tiles: one of 0x11 and one of 0x15, although 0x11 is held
    // four times.
    EXPECT_EQ(layer->kouCandidateCount(), 2);
    EXPECT_TRUE(hintShown("koucard_notify.png"));
    EXPECT_NE(layer->getChildByTag(SparrowCardLayer::kTagKouMenu), nullptr);
    // Candidates: three 0x11 and three 0x15; all others, the fourth 0x11 among them, covered.
    EXPECT_EQ(layer->maskLayers().size(), 8u);

    tapTile(firstTileOf(0x11));
    // The three picked copies now read 0x38 and keep slots 0 to 2, so the fourth 0x11 is still at
    // slot 3, where the next tap goes.
    EXPECT_EQ(valuesBySlot(own()->handSheet()), (Hand{0x38, 0x38, 0x38, 0x11, 0x15, 0x15, 0x15,
                                                      0x21, 0x22, 0x23, 0x27, 0x28, 0x35, 0x35}));
    EXPECT_TRUE(sink.sent.empty()) << "one more triplet may be picked";

    tapTile(tileAt(3));
    EXPECT_TRUE(sink.sent.empty()) << "the dimmed fourth copy cannot be picked";

    // This was the last candidate, so the choice ends by itself: both triplets go out in one
    // command without a press on the confirm item.
    tapTile(firstTileOf(0x15));
    EXPECT_EQ(sink.sent, std::vector<std::string>{"kou 0x11 0x15"});
    EXPECT_FALSE(layer->isKouSelecting());
    EXPECT_TRUE(layer->isListenDiscarding());
    EXPECT_TRUE(hintShown("hukou_notify.png"));
    EXPECT_EQ(layer->getChildByTag(SparrowCardLayer::kTagKouMenu), nullptr);
    EXPECT_TRUE(layer->maskLayers().empty());
}

TEST_F(TableTouchTest, ConfirmWithNothingPickedSendsNoKouAndAwaitsTheDiscard) {
    dealHand(kKouHand);
    declareOwnReadyHand();
    ASSERT_TRUE(layer->isKouSelecting());
    // Calls the confirm item's handler directly. With nothing picked no "kou" command is sent, but
    // the declaration still moves on to its discard.
    layer->kouCardItem(nullptr);
    EXPECT_TRUE(sink.sent.empty());
    EXPECT_FALSE(layer->isKouSelecting());
    EXPECT_TRUE(layer->isListenDiscarding());
    EXPECT_TRUE(hintShown("hukou_notify.png"));
    EXPECT_TRUE(layer->maskLayers().empty());
    EXPECT_EQ(layer->getChildByTag(SparrowCardLayer::kTagKouMenu), nullptr);
}

TEST_F(TableTouchTest, DeclaringDiscardThatBreaksTheHandIsRefused) {
    dealHand(kPlainReadyHand);
    declareOwnReadyHand();
    // This hand has no triplet to keep back, so the picking phase is skipped and the discard is
    // awaited at once.
    ASSERT_TRUE(layer->isListenDiscarding());
    EXPECT_TRUE(hintShown("hukou_notify.png"));
    // Without 0x11 the run 0x11 to 0x16 no longer splits into two sequences, so the hand would not
    // be ready.
    CardSprite* breaking = firstTileOf(0x11);
    tapTile(breaking);
    tapTile(breaking);
    EXPECT_TRUE(hintShown("hukou_erro.png"));
    EXPECT_TRUE(sink.sent.empty());
    EXPECT_TRUE(breaking->isActive()) << "the refused tile stays raised";

    // Without 0x37 there remain three sequences, the pair of 0x35 and 0x27 0x28, which wait on
    // 0x26 or 0x29. The earlier refusal must not block this second attempt.
    CardSprite* keeping = firstTileOf(0x37);
    tapTile(keeping);
    tapTile(keeping);
    EXPECT_EQ(sink.sent, std::vector<std::string>{"out 0x37"});
    EXPECT_FALSE(layer->isListenDiscarding());
    EXPECT_EQ(layer->getChildByTag(SparrowCardLayer::kTagListenNotify), nullptr);
    EXPECT_EQ(own()->openHandSheet()->getChildrenCount(), 13u) << "the hand lies open";
    EXPECT_EQ(own()->handSheet()->getChildrenCount(), 0u);
}

// While the declaring discard is awaited only the tiles that keep the hand ready stay bright;
// the discard lifts the tint.
TEST_F(TableTouchTest, DeclaringDiscardDimsTheTilesThatWouldBreakTheHand) {
    struct Case {
        const char* name;
        Hand hand;
        std::uint8_t keepsReady;
    };
    const Case cases[] = {
        {"plain", kPlainReadyHand, 0x37},
        {"after keeping nothing back", kKouHand, 0x11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dealHand(c.hand);
        declareOwnReadyHand();
        // The second hand first asks for triplets; confirming with none brings both cases to the
        // same phase.
        if (layer->isKouSelecting()) layer->kouCardItem(nullptr);
        ASSERT_TRUE(layer->isListenDiscarding());
        for (CardSprite* tile : hand()) {
            // Brightness goes by value, so in the second case all four copies of 0x11 stay bright.
            const bool bright = tile->cardValue() == c.keepsReady;
            EXPECT_EQ(tile->getColor(), bright ? tw::kColorWhite : (tw::Color3B{120, 120, 120}))
                << std::hex << int(tile->cardValue());
        }
        tapTile(firstTileOf(c.keepsReady));
        tapTile(firstTileOf(c.keepsReady));
        ASSERT_FALSE(layer->isListenDiscarding());
        const std::vector<CardSprite*> open = tilesBySlot(own()->openHandSheet());
        // The tiles are counted over both sheets, so the check holds whichever sheet they lie on
        // after the discard.
        EXPECT_EQ(open.size() + hand().size(), 13u);
        for (CardSprite* tile : open) EXPECT_EQ(tile->getColor(), tw::kColorWhite);
        for (CardSprite* tile : hand()) EXPECT_EQ(tile->getColor(), tw::kColorWhite);
        // Clears the declared hand away so that the next case can declare afresh.
        layer->clearCardLayer();
        sink.sent.clear();
    }
}

TEST_F(TableTouchTest, ReadyTestsOfDiscards) {
    dealHand(kPlainReadyHand);
    struct Case {
        std::uint8_t discard;
        bool ready;
        std::uint8_t choice;
    };
    // The last column is the tile put forward in place of the one asked about: 0x37 is kept
    // because it leaves the hand ready, and the others give way to 0x37. The hand holds no 0x29,
    // which is refused too.
    const Case cases[] = {
        {0x37, true, 0x37}, {0x29, false, 0x37}, {0x11, false, 0x37}, {0x35, false, 0x37}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.discard);
        EXPECT_EQ(layer->verdictOutCard(c.discard), c.ready);
        EXPECT_EQ(layer->verdictHuKouCard(c.discard), c.choice);
    }
}

TEST_F(TableTouchTest, AnotherSeatsDeclarationOpensOnlyThatSeat) {
    dealHand(kPlainReadyHand);
    auto* record = new GameListenCard();
    // Chair 1 is shown on the left display, so that hand must open while chair 0 enters neither
    // phase of a declaration.
    record->wChairID = 1;
    layer->stratListenCard(record);
    record->release();
    EXPECT_TRUE(layer->leftDisplay()->isHandOpen());
    EXPECT_FALSE(own()->isHandOpen());
    EXPECT_FALSE(layer->isKouSelecting());
    EXPECT_FALSE(layer->isListenDiscarding());
    EXPECT_TRUE(layer->actionSprite()->isVisible());
    EXPECT_EQ(layer->actionSprite()->getPosition(), (tw::Point{90, 170}));
}

TEST_F(TableTouchTest, ClearingTheTableEndsAnOpenSelection) {
    dealHand(kKouHand);
    declareOwnReadyHand();
    // Makes sure there are masks to remove; otherwise the empty check after clearing would prove
    // nothing.
    ASSERT_FALSE(layer->maskLayers().empty());
    layer->clearCardLayer();
    EXPECT_FALSE(layer->isKouSelecting());
    EXPECT_FALSE(layer->isListenDiscarding());
    EXPECT_TRUE(layer->maskLayers().empty());
    EXPECT_EQ(layer->getChildByTag(SparrowCardLayer::kTagKouMenu), nullptr);
}

// ---- auto-play --------------------------------------------------------------------------

TEST_F(TableTouchTest, AutoPlayAnswersWinOverKongOverCancel) {
    struct Case {
        std::uint8_t mask;
        std::string answer;
    };
    // Each row drops the strongest offer of the row before. A pung alone is not taken: auto-play
    // passes with code 0x00.
    const Case cases[] = {
        {WIK_CHI_HU | WIK_GANG | WIK_PENG, "operate 0x35 0x40"},
        {WIK_GANG | WIK_PENG, "operate 0x35 0x10"},
        {WIK_PENG, "operate 0x35 0x00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        sink.sent.clear();
        sink.trustee = true;
        // Without the turn there is nothing to discard, so the single command must be the answer
        // to the prompt.
        dealHand(kPlainReadyHand, false);
        showPrompt(c.mask, 0x35, false);
        layer->stusteeStatusSendCard(nullptr, nullptr);
        EXPECT_EQ(sink.sent, std::vector<std::string>{c.answer});
        EXPECT_TRUE(layer->operateControl()->isHidden());
    }
}

TEST_F(TableTouchTest, DeclaredHandAnswersOffersWithoutAutoPlay) {
    dealHand(kPlainReadyHand, false);
    // An open hand alone is enough for the win on 0x26 to be taken; sink.trustee is not set here.
    own()->setHandOpen(true);
    showPrompt(WIK_CHI_HU, 0x26, false);
    layer->stusteeStatusSendCard(nullptr, nullptr);
    EXPECT_EQ(sink.sent, std::vector<std::string>{"operate 0x26 0x40"});
}

TEST_F(TableTouchTest, PromptIsLeftToThePlayerWithoutAutoPlay) {
    dealHand(kPlainReadyHand);
    showPrompt(WIK_PENG, 0x35, false);
    // With neither auto-play nor a declared hand, the same call must leave both the prompt and the
    // 14 tiles alone.
    layer->stusteeStatusSendCard(nullptr, nullptr);
    EXPECT_TRUE(sink.sent.empty());
    EXPECT_FALSE(layer->operateControl()->isHidden());
    EXPECT_EQ(hand().size(), 14u);
}

TEST_F(TableTouchTest, AutoPlayDiscardsTheTileInTheHighestSlot) {
    sink.trustee = true;
    dealHand(kPlainReadyHand);
    layer->stusteeStatusSendCard(nullptr, nullptr);
    EXPECT_EQ(sink.sent, std::vector<std::string>{"out 0x37"});
    EXPECT_EQ(hand().size(), 13u);
    EXPECT_FALSE(own()->canDiscard());
    // The first call used up the turn, so a repeated call finds nothing to play.
    layer->stusteeStatusSendCard(nullptr, nullptr);
    EXPECT_EQ(sink.sent.size(), 1u) << "nothing more without a turn";
}

TEST_F(TableTouchTest, OnlineAutoPlayDiscardLeavesAtOnce) {
    facts.network = true;
    TableCommandSink::install(true, &sink);
    sink.trustee = true;
    dealHand(kPlainReadyHand);
    // No time is advanced before the check, so the half second that an online tap waits does not
    // apply here.
    layer->stusteeStatusSendCard(nullptr, nullptr);
    EXPECT_EQ(sink.sent, std::vector<std::string>{"out 0x37"});
}

TEST_F(TableTouchTest, AutoPlayCompletesAPendingDeclarationWithAReadyDiscard) {
    sink.trustee = true;
    dealHand(kKouHand);
    declareOwnReadyHand();
    ASSERT_TRUE(layer->isKouSelecting());
    // One call has to finish both phases: it drops the picking without a "kou" command and then
    // makes the declaring discard.
    layer->stusteeStatusSendCard(nullptr, nullptr);
    // The highest tile 0x35 would break the hand; the fourth 0x11 keeps it ready.
    EXPECT_EQ(sink.sent, std::vector<std::string>{"out 0x11"});
    EXPECT_FALSE(layer->isKouSelecting());
    EXPECT_FALSE(layer->isListenDiscarding());
    EXPECT_TRUE(layer->maskLayers().empty());
    EXPECT_EQ(own()->openHandSheet()->getChildrenCount(), 13u);
    harness.advance(1.1);
    EXPECT_EQ(layer->getChildByTag(SparrowCardLayer::kTagListenNotify), nullptr);
}

TEST_F(TableTouchTest, NoPreconditionReportsWhileTouching) {
    // Created before the deal, so it records reports from every step that follows.
    tw::PreconditionCapture capture;
    dealHand(kKouHand);
    declareOwnReadyHand();
    tapTile(firstTileOf(0x15));
    layer->kouCardItem(nullptr);
    // One triplet is kept back and one is not. Discarding 0x35 would split the pair, so these taps
    // also pass through the refusal of a breaking discard.
    tapTile(firstTileOf(0x35));
    tapTile(firstTileOf(0x35));
    EXPECT_TRUE(capture.reports().empty());
}

}  // namespace
