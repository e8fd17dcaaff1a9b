/*
 * Checks the bar that offers pung, kong, ready hand and win: its buttons, its slide and the
 * commands it sends. Bits 0x08, 0x10, 0x20 and 0x40 stand for these four in that order. A test
 * usually calls offer(), which sets the prompt up and waits out the slide, then press(), which
 * taps a button by its screen position. Results are read from the prompt's state and from the
 * recording sink.
 */
#include <gtest/gtest.h>

#include "Classes/view/OperateNofifyControl.h"
#include "engine/nodes/MenuItem.h"
#include "tests/view/TableTestFixture.h"

namespace {

// The bar's background is 300 x 58 points; the window 480 x 320.
class ClaimPromptTest : public TableTest {
  protected:
    void SetUp() override {
        TableTest::SetUp();
        layer = addTableLayer();
        prompt = layer->operateControl();
    }

    // Hiding first matters: a bar shown twice in a row slides one more width to the left. The
    // quarter second lets the slide finish, so that press() finds the buttons at rest.
    void offer(std::uint8_t mask, std::uint8_t card, bool ownTurn, bool gangChoice = false) {
        prompt->setHidden(true, 0);
        prompt->setOperateCard(card);
        prompt->setOwnTurn(ownTurn);
        prompt->setGangChoice(gangChoice);
        prompt->setHidden(false, mask);
        harness.advance(0.25);
    }

    // Taps the middle of the button of `bit` (0 for cancel) where it stands on screen.
    void press(std::uint8_t bit) {
        tw::Node* item = bit ? static_cast<tw::Node*>(prompt->buttonOfAction(bit)) : cancelButton();
        const tw::Size size = item->getContentSize();
        const tw::Point centre =
            item->convertToWorldSpace(tw::Point(size.width / 2, size.height / 2));
        harness.tap(centre.x, centre.y);
        harness.frame();
    }

    // Cancel has no action bit, so it is found as the menu item that is none of the four action
    // buttons.
    tw::Node* cancelButton() const {
        tw::Node* menu = prompt->getChildByTag(OperateNofifyControl::kTagMenu);
        std::vector<tw::Node*> items = menu->getChildren();
        for (tw::Node* item : items) {
            bool action = false;
            for (std::uint8_t bit : {0x08, 0x10, 0x20, 0x40})
                action |= item == prompt->buttonOfAction(bit);
            if (!action) return item;
        }
        return nullptr;
    }

    SparrowCardLayer* layer = nullptr;
    OperateNofifyControl* prompt = nullptr;
};

// 0x18 is 0x08 | 0x10. Buttons not offered stay on the bar, disabled and with their "none"
// picture.
TEST_F(ClaimPromptTest, OfferedBitsEnableExactlyTheirButtons) {
    offer(0x18, 0x15, false);
    EXPECT_TRUE(prompt->buttonOfAction(0x08)->isEnabled());
    EXPECT_TRUE(prompt->buttonOfAction(0x10)->isEnabled());
    EXPECT_FALSE(prompt->buttonOfAction(0x20)->isEnabled());
    EXPECT_FALSE(prompt->buttonOfAction(0x40)->isEnabled());
    for (const char* shown : {"peng_icon.png", "gang_icon.png", "ming_none.png", "hu_none.png",
                              "cancle_icon.png", "pengcard_back.png"}) {
        EXPECT_TRUE(harness.isDrawn(shown)) << shown;
    }
    for (const char* hidden : {"peng_none.png", "gang_none.png", "ming_icon.png", "hu_icon.png"}) {
        EXPECT_FALSE(harness.isDrawn(hidden)) << hidden;
    }
}

// Showing moves the bar left by its own width from where it stands: 480 - 364 = 116, and a second
// show without hiding gives 116 - 364 = -248. The slide is still under way after 0.1 seconds and
// done after 0.25.
TEST_F(ClaimPromptTest, BarSlidesInByItsWidthAndOutToTheRightEdge) {
    EXPECT_TRUE(prompt->isHidden());
    EXPECT_EQ(prompt->getPosition(), tw::Point(480, 60));
    EXPECT_EQ(prompt->backgroundSize(), tw::Size(364, 58));
    prompt->setHidden(false, 0x08);
    harness.advance(0.1);
    EXPECT_GT(prompt->getPosition().x, 116.f);
    harness.advance(0.15);
    EXPECT_EQ(prompt->getPosition(), tw::Point(116, 60));
    prompt->setHidden(false, 0x08);
    harness.advance(0.25);
    EXPECT_EQ(prompt->getPosition(), tw::Point(-248, 60)) << "shown again: one width further";
    offer(0x40, 0x11, true);
    EXPECT_EQ(prompt->getPosition(), tw::Point(116, 60)) << "a new offer comes in from the edge";
    prompt->setHidden(true, 0);
    harness.advance(0.25);
    EXPECT_EQ(prompt->getPosition(), tw::Point(480, 60));
    for (std::uint8_t bit : {0x08, 0x10, 0x20, 0x40}) {
        EXPECT_FALSE(prompt->buttonOfAction(bit)->isEnabled());
    }
}

struct ButtonCase {
    const char* name;
    std::uint8_t mask;
    bool ownTurn;
    std::uint8_t pressed;
    std::vector<std::string> sent;
    // Set to true before each press, so false means that the answer took the right to discard
    // away.
    bool canDiscard;
    std::uint8_t maskAfter;
};

// Cancel sends a pass (0x00) only when another player's discard was claimable; on the own turn, or
// with just the ready hand offered, nothing is sent. The ready hand is also the one answer that
// keeps its bit in the mask.
TEST_F(ClaimPromptTest, EachButtonSendsItsAnswerAndHidesTheBar) {
    const ButtonCase cases[] = {
        {"pung", 0x18, false, 0x08, {"operate 0x15 0x08"}, true, 0},
        {"kong", 0x18, false, 0x10, {"operate 0x15 0x10"}, false, 0},
        {"win", 0x40, true, 0x40, {"operate 0x15 0x40"}, false, 0},
        {"ready hand", 0x20, true, 0x20, {"listen"}, true, 0x20},
        {"cancel on a discard passes", 0x08, false, 0, {"operate 0x15 0x00"}, true, 0},
        {"cancel on the own turn sends nothing", 0x50, true, 0, {}, true, 0},
        {"cancel of the ready hand alone sends nothing", 0x20, false, 0, {}, true, 0},
    };
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.name);
        sink.sent.clear();
        layer->ownDisplay()->setCanDiscard(true);
        offer(c.mask, 0x15, c.ownTurn);
        press(c.pressed);
        EXPECT_EQ(sink.sent, c.sent);
        EXPECT_TRUE(prompt->isHidden());
        EXPECT_EQ(prompt->actionMask(), c.maskAfter);
        EXPECT_EQ(layer->ownDisplay()->canDiscard(), c.canDiscard);
    }
}

// The prompt was made in SetUp while the game was offline, so switching the facts to network
// afterwards must not redirect its answer.
TEST_F(ClaimPromptTest, AnswersGoToTheGameOfTheModeThePromptWasMadeIn) {
    RecordingCommandSink online;
    TableCommandSink::install(true, &online);
    EXPECT_FALSE(prompt->isNetworkGame());
    facts.network = true;
    offer(0x08, 0x15, false);
    press(0x08);
    EXPECT_EQ(sink.sent, std::vector<std::string>{"operate 0x15 0x08"});
    EXPECT_TRUE(online.sent.empty());
    // The local sink dies with this test, so the network slot must stop pointing to it.
    TableCommandSink::install(true, &sink);
}

TEST_F(ClaimPromptTest, DisabledButtonsIgnoreTaps) {
    offer(0x08, 0x15, false);
    press(0x40);
    EXPECT_TRUE(sink.sent.empty());
    EXPECT_FALSE(prompt->isHidden());
}

// With the choice flag set, the kong button only hides the bar; without it, the same button sends
// "operate" with the card, as in the kong case above.
TEST_F(ClaimPromptTest, KongWithAChoiceLeavesThePickToTheTable) {
    offer(0x10, 0, true, true);
    press(0x10);
    EXPECT_TRUE(sink.sent.empty());
    EXPECT_TRUE(prompt->isHidden());
}

}  // namespace
