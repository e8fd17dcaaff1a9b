// The login screens' text inputs: taps open and close the keyboard, a drag does neither,
// the keyboard lifts a field it would cover (once) and lets it down again.
#include "Classes/plaza/SPTextFieldTTF.h"
#include "engine/ui/TextField.h"
#include "tests/plaza/PlazaTestSupport.h"

namespace {

// Two text fields share a scene, one low enough for the on-screen keyboard to cover it and one
// above its reach. Touches and typed text go in through the harness; the tests then check which
// field holds the keyboard, what it contains and how far its text was lifted. Only one field is
// attached at a time, so tapping one lets go of the other.
class TextInputTest : public PlazaSceneTest {
  protected:
    void SetUp() override {
        PlazaSceneTest::SetUp();
        tw::Scene* scene = tw::Scene::create();
        low = SPTextFieldTTF::textFieldWithPlaceHolder("<请输入密码>", tw::Size(200, 30),
                                                       tw::TextAlignment::Left, "Thonburi", 16);
        low->setPosition(140, 152);  // the keyboard's top is at 162
        high = SPTextFieldTTF::textFieldWithPlaceHolder("<请输入帐号>", tw::Size(200, 30),
                                                        tw::TextAlignment::Left, "Thonburi", 16);
        high->setPosition(140, 202);
        scene->addChild(low);
        scene->addChild(high);
        show(scene);
    }
    SPTextFieldTTF* low = nullptr;
    SPTextFieldTTF* high = nullptr;
};

TEST_F(TextInputTest, ATapOpensTheKeyboardForThatFieldAndATapElsewhereClosesIt) {
    harness.tap(150, 215);
    EXPECT_TRUE(high->textField()->isAttached());
    EXPECT_TRUE(harness.backend().isTextInputActive());
    harness.typeText("玩家");
    EXPECT_EQ(high->getString(), "玩家");
    harness.tap(150, 160);
    EXPECT_TRUE(low->textField()->isAttached());
    // This point lies in neither field.
    harness.tap(20, 20);
    EXPECT_EQ(tw::TextField::focused(), nullptr);
    EXPECT_FALSE(harness.backend().isTextInputActive());
}

TEST_F(TextInputTest, ATouchThatMovesMoreThanFivePointsNeitherOpensNorClosesTheKeyboard) {
    struct Case {
        float dx, dy;
        bool opens;
    };
    // The limit holds for each axis by itself: 5 and 5 make about 7 points along the diagonal and
    // still count as a tap.
    for (const Case& c : {Case{6, 0, false}, Case{0, -6, false}, Case{5, 5, true}}) {
        // Each case starts with the keyboard closed, so an attached field is the work of this
        // touch.
        high->detachWithIME();
        harness.touchDown(150, 210);
        harness.touchMove(150 + c.dx, 210 + c.dy);
        harness.touchUp(150 + c.dx, 210 + c.dy);
        EXPECT_EQ(high->textField()->isAttached(), c.opens) << c.dx << "," << c.dy;
    }
    // This part needs the keyboard that the last case left open.
    harness.touchDown(20, 20);
    harness.touchUp(40, 20);
    EXPECT_TRUE(high->textField()->isAttached()) << "a drag elsewhere keeps the keyboard";
}

TEST_F(TextInputTest, TheKeyboardLiftsACoveredFieldOnceAndLetsItDownAgain) {
    tw::Node* text = low->textField();
    harness.tap(150, 160);
    // The lift is what the keyboard covers: its top at 162 less the field's 152.
    EXPECT_FLOAT_EQ(low->keyboardShift(), 10);
    EXPECT_FLOAT_EQ(text->getPositionY(), 10);
    low->detachWithIME();
    EXPECT_FLOAT_EQ(text->getPositionY(), 0);
    harness.tap(150, 160);
    // Calls the handler again while the field is already lifted; adding the shift a second time
    // would give 20.
    low->textFieldKeyboardWillShow(low->textField(), tw::TextField::keyboardRect());
    EXPECT_FLOAT_EQ(text->getPositionY(), 10) << "a second show does not lift it further";
    harness.tap(150, 215);
    EXPECT_FLOAT_EQ(high->keyboardShift(), 0) << "the keyboard does not reach this field";
    EXPECT_FLOAT_EQ(text->getPositionY(), 0);
}

TEST_F(TextInputTest, TypingStopsAtTheMaximumButASetTextIsKeptWhole) {
    low->setMaxCount(25);
    low->setSecureTextEntry(true);
    const std::string digest(32, 'a');
    // The 32 characters are more than the maximum of 25. A remembered digest reaches the field in
    // this way, and cutting it would spoil the password.
    low->setString(digest);
    EXPECT_EQ(low->getString(), digest);
    // Typing is held to the maximum, so the digest must go before any key can be accepted.
    low->setString("");
    low->attachWithIME();
    harness.typeText(std::string(30, 'x'));
    EXPECT_EQ(low->getString(), std::string(25, 'x'));
    EXPECT_EQ(low->textField()->displayedText(), std::string(25, '*'));
    harness.pressBackspace();
    EXPECT_EQ(low->getString().size(), 24u);
}

}  // namespace
