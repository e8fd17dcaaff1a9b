// The own player's keys at the table: choosing, raising and discarding a tile, the claim
// prompt's keys, auto-play, chat and the key help that keeps every key while it is open.
#include "Classes/view/CardSprite.h"
#include "Classes/view/KeyHelpLayer.h"
#include "Classes/view/OperateNofifyControl.h"
#include "Classes/view/SparrowCardControl.h"
#include "Classes/view/SparrowCardLayer.h"
#include "engine/nodes/SpriteBatchNode.h"
#include "tests/view/OwnTableTest.h"

namespace {

using Hand = std::vector<std::uint8_t>;
using tw::KeyCode;

// Ready after discarding 0x37 or 0x29.
const Hand kHand = {0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x21,
                    0x22, 0x23, 0x27, 0x28, 0x35, 0x35, 0x37};

// Plays the table through key presses and judges each one by the focused tile, the raised tiles
// and the commands recorded in sink.sent. Choosing, raising and discarding are separate steps: the
// arrows move the focus, Up raises the focused tile, and Return or Space sends it if it is raised
// and the player has the turn. Claims need a prompt opened with offer first, and the key help is
// looked up on the scene, not on the table layer.
class TableKeysTest : public OwnTableTest {
  protected:
    // The tile and the turn are set before the prompt is shown with its mask, so it opens with
    // both in place; 0.3 s then pass before the caller presses a key.
    void offer(std::uint8_t mask, std::uint8_t card, bool ownTurn) {
        OperateNofifyControl* prompt = layer->operateControl();
        prompt->setOperateCard(card);
        prompt->setOwnTurn(ownTurn);
        prompt->setHidden(false, mask);
        harness.advance(0.3);
    }
    void press(std::initializer_list<KeyCode> keys) {
        for (KeyCode key : keys) harness.pressKey(key);
    }

    long raisedCount() const {
        const std::vector<CardSprite*> tiles = hand();
        return std::count_if(tiles.begin(), tiles.end(), [](auto* t) { return t->isActive(); });
    }
    // Gives null when the scene has no child with the help's tag, which is how the tests recognise
    // a closed help.
    KeyHelpLayer* help() const {
        return dynamic_cast<KeyHelpLayer*>(scene->getChildByTag(KeyHelpLayer::kTag));
    }
};

TEST_F(TableKeysTest, ArrowsChooseUpRaisesAndReturnOrSpaceDiscardsTheRaisedTile) {
    dealHand(kHand);
    ASSERT_EQ(hand().size(), 14u);
    press({KeyCode::Right});
    ASSERT_EQ(hand().size(), 14u);
    ASSERT_NE(layer->keyFocusedTile(), nullptr);
    EXPECT_EQ(layer->keyFocusedTile(), hand().back()) << "the first choice is the drawn tile";
    // The focus starts on slot 13 of 0 to 13, so three steps left reach slot 10, which holds 0x28,
    // the tile discarded below.
    press({KeyCode::Left, KeyCode::Left, KeyCode::Left});
    ASSERT_EQ(layer->keyFocusedTile(), hand().at(10));
    EXPECT_TRUE(sink.sent.empty());
    EXPECT_EQ(raisedCount(), 0) << "choosing does not raise";
    press({KeyCode::Up});
    EXPECT_TRUE(hand().at(10)->isActive());
    press({KeyCode::Up});
    EXPECT_TRUE(sink.sent.empty()) << "Up on a raised tile does not discard it";
    press({KeyCode::Return});
    EXPECT_EQ(sink.sent, std::vector<std::string>{"out 0x28"});
    EXPECT_EQ(hand().size(), 13u);

    sink.sent.clear();
    dealHand(kHand);
    press({KeyCode::Space});
    EXPECT_TRUE(sink.sent.empty()) << "nothing raised: nothing discarded";
    // Twenty presses are more than the 14 tiles, so the focus is on the last slot, 0x37, wherever
    // it started.
    for (int i = 0; i < 20; ++i) harness.pressKey(KeyCode::Right);
    press({KeyCode::Up, KeyCode::Space});
    EXPECT_EQ(sink.sent, std::vector<std::string>{"out 0x37"});
}

TEST_F(TableKeysTest, ArrowsStopAtTheEndsOfTheHandAndWaitForTouches) {
    dealHand(kHand, false);
    // The qualified name calls the base class version directly, past any override in the table
    // layer.
    layer->tw::Layer::setTouchEnabled(false);
    press({KeyCode::Right, KeyCode::Up});
    EXPECT_EQ(raisedCount(), 0) << "keys act only while the hand takes touches";
    layer->tw::Layer::setTouchEnabled(true);
    for (int i = 0; i < 20; ++i) harness.pressKey(KeyCode::Left);
    EXPECT_EQ(layer->keyFocusedTile(), hand().front());
    for (int i = 0; i < 20; ++i) harness.pressKey(KeyCode::Right);
    EXPECT_EQ(layer->keyFocusedTile(), hand().back());
    // Up may raise the tile, but the hand was dealt without the turn, so Return has to send
    // nothing.
    press({KeyCode::Up, KeyCode::Return});
    EXPECT_TRUE(sink.sent.empty()) << "not the own turn: the raised tile stays";
}

TEST_F(TableKeysTest, PromptKeysAnswerTheClaimAndEscapePasses) {
    struct Case {
        const char* name;
        std::uint8_t mask;
        bool ownTurn;
        KeyCode key;
        std::vector<std::string> sent;
        bool hidden;
    };
    // Mask 0x18 offers 0x08 and 0x10 together, so P and G must each pick their own bit. Declaring
    // sends "listen" instead of an operate command, and passing answers with code 0x00.
    const Case cases[] = {
        {"P pungs", 0x18, false, KeyCode::P, {"operate 0x15 0x08"}, true},
        {"G kongs", 0x18, false, KeyCode::G, {"operate 0x15 0x10"}, true},
        {"H wins", 0x40, true, KeyCode::H, {"operate 0x15 0x40"}, true},
        {"M declares", 0x20, true, KeyCode::M, {"listen"}, true},
        {"Escape passes", 0x08, false, KeyCode::Escape, {"operate 0x15 0x00"}, true},
        {"a button not offered does nothing", 0x08, false, KeyCode::H, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sink.sent.clear();
        dealHand(kHand);
        offer(c.mask, 0x15, c.ownTurn);
        harness.pressKey(c.key);
        EXPECT_EQ(sink.sent, c.sent);
        EXPECT_EQ(layer->operateControl()->isHidden(), c.hidden);
        // Closes the prompt also when the key did not answer it, as in the last case.
        layer->operateControl()->setHidden(true, 0);
    }
}

TEST_F(TableKeysTest, AutoPlayChatAndTheHelpThatKeepsEveryKeyUntilClosed) {
    press({KeyCode::T});
    EXPECT_EQ(sink.sent, std::vector<std::string>{"trustee"});
    press({KeyCode::C});
    EXPECT_EQ(sink.sent, (std::vector<std::string>{"trustee", "chat"}));
    press({KeyCode::F1});
    ASSERT_NE(help(), nullptr);
    EXPECT_TRUE(harness.isDrawn("keyhelp_back.png"));
    EXPECT_TRUE(harness.isTextShown("托管"));
    // T and C would each add a command if they reached the table; the count stays at the two sent
    // before the help opened.
    press({KeyCode::T, KeyCode::C, KeyCode::F1});
    EXPECT_EQ(sink.sent.size(), 2u) << "the open help keeps the keys from the table";
    EXPECT_EQ(help(), nullptr) << "F1 closes it again";
    press({KeyCode::F1, KeyCode::Escape});
    EXPECT_EQ(help(), nullptr);
    press({KeyCode::F1});
    harness.tap(20, 20);
    harness.frame();
    EXPECT_EQ(help(), nullptr) << "a touch closes it";
    EXPECT_EQ(sink.sent.size(), 2u);
}

}  // namespace
