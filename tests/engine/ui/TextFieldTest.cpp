/*
 * Types into a TextField through the headless harness and checks its string, the text it displays
 * and the calls its delegate gets. The string holds committed characters only. The displayed text
 * is derived from it: the placeholder when there is nothing to show, stars in a secure field, or
 * the string followed by an input method's unfinished composition. Typing reaches a field only
 * while it is attached, by a tap or by attachWithIME().
 */
#include <gtest/gtest.h>

#include "engine/nodes/Scene.h"
#include "engine/testing/HeadlessTestHarness.h"
#include "engine/ui/TextField.h"

namespace tw {
namespace {

// Counts the calls instead of setting flags, so a notification sent twice would fail a test.
class KeyboardWatcher : public TextFieldDelegate {
  public:
    void textFieldKeyboardWillShow(TextField*, const Rect& keyboard) override {
        ++shown;
        rect = keyboard;
    }
    void textFieldKeyboardWillHide(TextField*, const Rect&) override { ++hidden; }
    void textFieldDidReturn(TextField*) override { ++returned; }
    int shown = 0;
    int hidden = 0;
    int returned = 0;
    Rect rect;
};

class TextFieldBasics : public ::testing::Test {
  protected:
    void SetUp() override {
        Scene* scene = Scene::create();
        field = TextField::create("账号", "Helvetica", 14, Size(160, 30));
        field->setPosition(Point(240, 200));  // centred: 160..320 x 185..215
        field->setDelegate(&watcher);
        scene->addChild(field);
        harness.runWithScene(scene);
    }
    KeyboardWatcher watcher;  // outlives the harness, whose reset takes the keyboard away
    HeadlessTestHarness harness;
    TextField* field = nullptr;
};

TEST_F(TextFieldBasics, ATapGivesItTheKeyboardAndATapElsewhereTakesItAway) {
    EXPECT_TRUE(harness.isTextShown("账号"));
    harness.tap(200, 200);
    EXPECT_TRUE(field->isAttached());
    EXPECT_TRUE(harness.backend().isTextInputActive());
    EXPECT_EQ(watcher.shown, 1);
    EXPECT_EQ(watcher.rect, TextField::keyboardRect());
    harness.typeText("ab中");
    harness.frame();
    EXPECT_EQ(field->getString(), "ab中");
    EXPECT_TRUE(harness.isTextShown("ab中"));
    harness.tap(20, 20);
    EXPECT_FALSE(field->isAttached());
    EXPECT_EQ(watcher.hidden, 1);
    // With no field attached the typed text goes nowhere.
    harness.typeText("x");
    EXPECT_EQ(field->getString(), "ab中");
}

// Lengths are in characters, not UTF-8 bytes: "中文ab" is 8 bytes but fills the limit of 4, so "cd"
// is refused. Three backspaces then take b, a and the whole of 文. setString is cut to the same
// limit.
TEST_F(TextFieldBasics, MaximumLengthCountsCharactersAndBackspaceRemovesOne) {
    field->setMaxLength(4);
    field->attachWithIME();
    harness.typeText("中文ab");
    harness.typeText("cd");
    EXPECT_EQ(field->getString(), "中文ab");
    harness.pressBackspace();
    harness.pressBackspace();
    harness.pressBackspace();
    EXPECT_EQ(field->getString(), "中");
    field->setString("123456");
    EXPECT_EQ(field->getString(), "1234");
}

TEST_F(TextFieldBasics, SecureEntryShowsOneStarPerCharacter) {
    field->setSecureTextEntry(true);
    field->setString("密码12");
    harness.frame();
    EXPECT_EQ(field->displayedText(), "****");
    EXPECT_FALSE(harness.isTextShown("密码12"));
    field->setString("");
    // An empty secure field shows its placeholder in clear, not as stars.
    EXPECT_EQ(field->displayedText(), "账号");
}

TEST_F(TextFieldBasics, AnInputMethodsCompositionShowsButCountsOnlyOnceCommitted) {
    // The five letters of "zhong" show in spite of the limit of 3, as a composition is not
    // counted. The commit is: after "a" there is room for two, so 中文 goes in and 字 is dropped.
    field->setMaxLength(3);
    field->setTextColor(Color3B{0, 0, 0});
    field->attachWithIME();
    harness.typeText("a");
    field->setComposition("zhong");
    harness.frame();
    EXPECT_TRUE(harness.isTextShown("azhong"));
    EXPECT_EQ(field->getString(), "a");
    field->setComposition("");
    harness.typeText("中文字");
    EXPECT_EQ(field->getString(), "a中文");
    EXPECT_EQ(field->displayedText(), "a中文");
    // Detaching throws an unfinished composition away; it does not commit it.
    field->setComposition("x");
    field->detachWithIME();
    EXPECT_EQ(field->getComposition(), "");
    EXPECT_EQ(field->displayedText(), "a中文");
}

TEST_F(TextFieldBasics, ASecureFieldNeverShowsAComposition) {
    field->setSecureTextEntry(true);
    field->attachWithIME();
    field->setComposition("mi");
    // The composition is not even shown as stars; the field looks empty until a character is
    // committed.
    EXPECT_EQ(field->displayedText(), "账号");
    harness.typeText("密");
    EXPECT_EQ(field->displayedText(), "*");
}

TEST_F(TextFieldBasics, ReturnEndsTheInput) {
    field->attachWithIME();
    // The line end is taken as the return key: it is reported to the delegate, takes the keyboard
    // away and is not stored in the string.
    harness.typeText("abc\n");
    EXPECT_EQ(field->getString(), "abc");
    EXPECT_EQ(watcher.returned, 1);
    EXPECT_FALSE(field->isAttached());
}

TEST_F(TextFieldBasics, OnlyOneFieldHasTheKeyboard) {
    TextField* other = TextField::create("密码", "Helvetica", 14, Size(160, 30));
    other->setPosition(Point(240, 100));
    harness.director().getRunningScene()->addChild(other);
    field->attachWithIME();
    other->attachWithIME();
    EXPECT_FALSE(field->isAttached());
    EXPECT_EQ(TextField::focused(), other);
    // Leaving the scene must also clear the shared focus, or focused() would go on naming a field
    // that may be gone.
    other->removeFromParent();
    EXPECT_EQ(TextField::focused(), nullptr);
}

}  // namespace
}  // namespace tw
