// Keys from the backend to the delegates: names, the order of delivery, removal while a key
// is delivered, text fields keeping their typed keys, and the headless backend's record and
// replay of what was pressed.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/input/KeyDispatcher.h"
#include "engine/nodes/Scene.h"
#include "engine/testing/HeadlessTestHarness.h"
#include "engine/ui/TextField.h"

namespace tw {
namespace {

// Writes down the keys it is offered, under its name, and uses those it is told to.
class Listener : public KeyDelegate {
  public:
    Listener(std::string name, std::vector<std::string>& log, bool uses = true)
        : m_name(std::move(name)), m_log(log), m_uses(uses) {}
    bool keyPressed(const KeyEvent& key) override {
        m_log.push_back(m_name + ":" + nameOfKey(key));
        // The key is logged before the hook runs, so a hook that changes the dispatcher cannot
        // lose the line for this delivery.
        if (onKey) onKey();
        return m_uses;
    }
    std::function<void()> onKey;

  private:
    std::string m_name;
    // Listeners of one test write to the same log, which is how the order between them becomes
    // visible. The log must outlive them.
    std::vector<std::string>& m_log;
    bool m_uses;
};

TEST(KeyNames, ReadAndWrittenTheSameWay) {
    struct Case {
        const char* text;
        KeyCode code;
        bool shift;
        const char* written;
    };
    // Case in a single letter carries no shift: "p" and "Z" both read as unshifted and are written
    // as capitals. A name that cannot be read gives Unknown with shift off, even "Shift+", where
    // the modifier is there but the key is not.
    const Case cases[] = {
        {"Left", KeyCode::Left, false, "Left"},
        {"Return", KeyCode::Return, false, "Return"},
        {"Space", KeyCode::Space, false, "Space"},
        {"Escape", KeyCode::Escape, false, "Escape"},
        {"Shift+Tab", KeyCode::Tab, true, "Shift+Tab"},
        {"F1", KeyCode::F1, false, "F1"},
        {"p", KeyCode::P, false, "P"},
        {"Z", KeyCode::Z, false, "Z"},
        {"Enter", KeyCode::Unknown, false, "Unknown"},
        {"Shift+", KeyCode::Unknown, false, "Unknown"},
        {"PP", KeyCode::Unknown, false, "Unknown"},
        {"", KeyCode::Unknown, false, "Unknown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const KeyEvent key = keyFromName(c.text);
        EXPECT_EQ(key.code, c.code);
        EXPECT_EQ(key.shift, c.shift);
        EXPECT_EQ(nameOfKey(key), c.written);
    }
}

TEST(KeyDispatcher, LowerPriorityFirstThenTheNewestAndTheFirstUserEndsDelivery) {
    std::vector<std::string> log;
    Listener table("table", log, false);
    Listener menu("menu", log, false);
    Listener dialog("dialog", log);
    Listener newerMenu("newer", log, false);
    KeyDispatcher keys;
    keys.addDelegate(&table, 0);
    keys.addDelegate(&menu, -128);
    keys.addDelegate(&newerMenu, -128);
    // Nobody uses the key, so it passes all three and the result is false. The two at -128 come
    // before the table at 0, and the one added later goes first.
    EXPECT_FALSE(keys.handle(KeyEvent{KeyCode::Return}));
    EXPECT_EQ(log, (std::vector<std::string>{"newer:Return", "menu:Return", "table:Return"}));
    log.clear();
    keys.addDelegate(&dialog, -129);
    // The dialog at -129 is asked first and uses the key, so the other three are not offered it.
    EXPECT_TRUE(keys.handle(KeyEvent{KeyCode::Escape}));
    EXPECT_EQ(log, std::vector<std::string>{"dialog:Escape"});
    log.clear();
    keys.addDelegate(&dialog, -129);  // once only
    keys.removeDelegate(&dialog);
    keys.handle(KeyEvent{KeyCode::T});
    // If the repeated add had made a second entry, one removal would leave the dialog in front. It
    // would use the key and the log would hold 1 line instead of 3.
    EXPECT_EQ(log.size(), 3u);
}

TEST(KeyDispatcher, ADelegateRemovedWhileAKeyIsDeliveredIsNotCalled) {
    std::vector<std::string> log;
    Listener first("first", log, false);
    Listener second("second", log, false);
    KeyDispatcher keys;
    keys.addDelegate(&second, 0);
    keys.addDelegate(&first, -1);
    // The removal happens inside handle, after delivery has begun and before the second listener's
    // turn, so the dispatcher must check that a delegate is still registered before calling it.
    first.onKey = [&] { keys.removeDelegate(&second); };
    keys.handle(KeyEvent{KeyCode::Up});
    EXPECT_EQ(log, std::vector<std::string>{"first:Up"});
}

class HeadlessKeys : public ::testing::Test {
  protected:
    void SetUp() override {
        harness.runWithScene(Scene::create());
        harness.director().getKeyDispatcher()->addDelegate(&listener, 0);
    }
    // Members are destroyed in reverse order, so the listener goes before the harness that owns
    // the dispatcher. Without this removal the dispatcher would be left with a pointer to a dead
    // listener.
    void TearDown() override { harness.director().getKeyDispatcher()->removeDelegate(&listener); }

    HeadlessTestHarness harness;
    std::vector<std::string> log;
    // The listener binds to the log, so the log has to be declared above it.
    Listener listener{"l", log};
};

TEST_F(HeadlessKeys, RecordedKeysReplayAtTheirTimes) {
    harness.pressKey(KeyCode::Right);
    harness.advance(0.5);
    harness.pressKey(KeyCode::Tab, true);
    const std::vector<HeadlessBackend::KeyRecord> recorded = harness.backend().recordedKeys();
    ASSERT_EQ(recorded.size(), 2u);
    // The gap is the half second of advance plus one frame, because a press moves the harness's
    // clock as well.
    EXPECT_NEAR(recorded[1].time - recorded[0].time, 0.5 + HeadlessTestHarness::kFrame, 1e-6);
    EXPECT_EQ(log, (std::vector<std::string>{"l:Right", "l:Shift+Tab"}));

    log.clear();
    std::vector<HeadlessBackend::KeyRecord> replay = recorded;
    const double base = harness.time() + 1;
    // Shifts the whole record so that the first key falls on base and the gaps stay as they were.
    // Keys recorded at 2.0 and 2.6 with a base of 5.0 would replay at 5.0 and 5.6.
    for (auto& record : replay) record.time += base - recorded[0].time;
    harness.backend().replayKeys(replay);
    // The keys are due 1 second and a little over 1.5 seconds from now. The three advances stop at
    // 0.9, 1.1 and 1.6, so they land before both, between them and after both.
    harness.advance(0.9);
    EXPECT_TRUE(log.empty()) << "nothing before its time";
    harness.advance(0.2);
    EXPECT_EQ(log, std::vector<std::string>{"l:Right"});
    harness.advance(0.5);
    EXPECT_EQ(log, (std::vector<std::string>{"l:Right", "l:Shift+Tab"}));
}

TEST_F(HeadlessKeys, AFocusedTextFieldKeepsTheKeysThatTypeButNotTheOthers) {
    TextField* field = TextField::create("", "Helvetica", 12, Size(100, 20));
    harness.director().getRunningScene()->addChild(field);
    harness.frame();
    ASSERT_TRUE(field->attachWithIME());
    // P, Space and Return are kept by the field as typing, while Tab, Escape and Down go on to the
    // listener in the order pressed.
    for (KeyCode code : {KeyCode::P, KeyCode::Space, KeyCode::Return, KeyCode::Tab, KeyCode::Escape,
                         KeyCode::Down}) {
        harness.pressKey(code);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"l:Tab", "l:Escape", "l:Down"}));
    field->detachWithIME();
    // The same key that the field kept now arrives, so it was the focus that held it back and not
    // the key code.
    harness.pressKey(KeyCode::P);
    EXPECT_EQ(log.back(), "l:P");
}

}  // namespace
}  // namespace tw
