/*
 * Draws a fixed help panel from two tables of keys and meanings and closes it on the first touch
 * or closing key. init turns each table row into key caps and a text through addRow. onEnter and
 * onExit add and remove the panel as a key delegate, so it receives keys just while it is on the
 * scene. Touches and keys both end in close, which takes the panel off its parent.
 */
#include "Classes/view/KeyHelpLayer.h"

#include <algorithm>
#include <string>

#include "engine/core/Create.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/scenes/Director.h"

namespace {

constexpr float kKeyGap = 4;
// From 78 above the middle, the seven rows on the right reach down to 78 - 6 * 27 = -84; a further
// row has to fit the background picture.
constexpr float kRowHeight = 27;
// The right column starts this far right of the middle, clear of the left column's widest
// row (two caps and "打出提起的牌").
constexpr float kRightColumnX = 25;
const tw::Color3B kTitleColor{252, 251, 175};
const tw::Color3B kKeyColor{40, 40, 40};

// keyCount tells how many of the three places are filled. The rest are null and must not be read,
// as addRow builds a std::string from each key it takes.
struct HelpRow {
    const char* keys[3];
    int keyCount;
    const char* meaning;
};

// Two columns: the table on the left, the claim prompt and the menus on the right.
const HelpRow kLeftRows[] = {
    {{"←", "→"}, 2, "选择手牌"}, {{"↑"}, 1, "提起选中的牌"}, {{"Enter", "空格"}, 2, "打出提起的牌"},
    {{"T"}, 1, "托管"},          {{"C"}, 1, "聊天"},         {{"F1"}, 1, "本帮助"},
};
const HelpRow kRightRows[] = {
    {{"P"}, 1, "碰"},
    {{"G"}, 1, "杠"},
    {{"H"}, 1, "胡"},
    {{"M"}, 1, "明牌"},
    {{"Esc"}, 1, "过（菜单里返回）"},
    {{"Tab", "↑↓"}, 2, "菜单里移动"},
    {{"Enter"}, 1, "菜单里按下"},
};

// Names of more than three letters (Enter) take the wide cap; two CJK characters or arrows
// fit the narrow one.
bool isWide(const std::string& key) {
    // Where char is signed, the bytes of non-ASCII UTF-8 characters are negative. Without this
    // test "空格", six bytes long, would count as more than three letters.
    const bool ascii = std::all_of(key.begin(), key.end(), [](char c) { return c > 0; });
    return ascii && key.size() > 3;
}

}  // namespace

KeyHelpLayer* KeyHelpLayer::create() { return tw::create<KeyHelpLayer>(&KeyHelpLayer::init); }

bool KeyHelpLayer::init() {
    const tw::Size win = tw::Director::getInstance()->getWinSize();
    setTouchEnabled(true);
    auto* back = tw::Sprite::create("keyhelp_back.png");
    back->setPosition(win.width / 2, win.height / 2);
    addChild(back, 0);
    auto* title = tw::Label::create("键盘操作", "Thonburi", 18);
    title->setColor(kTitleColor);
    title->setPosition(win.width / 2, win.height / 2 + 110);
    addChild(title, 1);
    const float top = win.height / 2 + 78;
    const float left = win.width / 2 - 185;
    float y = top;
    for (const HelpRow& row : kLeftRows) {
        addRow(row.keys, row.keyCount, row.meaning, left, y);
        y -= kRowHeight;
    }
    y = top;
    for (const HelpRow& row : kRightRows) {
        addRow(row.keys, row.keyCount, row.meaning, win.width / 2 + kRightColumnX, y);
        y -= kRowHeight;
    }
    return true;
}

void KeyHelpLayer::addRow(const char* const* keys, int keyCount, const char* meaning, float x,
                          float y) {
    for (int i = 0; i < keyCount; ++i) {
        const std::string name = keys[i];
        auto* cap = tw::Sprite::create(isWide(name) ? "keycap_wide.png" : "keycap_icon.png");
        cap->setAnchorPoint(tw::Point{0, 0.5f});
        cap->setPosition(x, y);
        addChild(cap, 1);
        auto* label = tw::Label::create(name, "Helvetica", 12);
        label->setColor(kKeyColor);
        label->setPosition(x + cap->getContentSize().width / 2, y + 1);
        addChild(label, 2);
        // x serves as a cursor: it moves past each cap, so wide and narrow caps can be mixed and
        // the meaning follows the last one.
        x += cap->getContentSize().width + kKeyGap;
    }
    auto* text = tw::Label::create(meaning, "Thonburi", 14);
    text->setAnchorPoint(tw::Point{0, 0.5f});
    // The loop has already left one gap after the last cap, so the meaning stands 8 points from
    // it.
    text->setPosition(x + kKeyGap, y);
    addChild(text, 1);
}

void KeyHelpLayer::onEnter() {
    tw::Layer::onEnter();
    tw::Director::getInstance()->getKeyDispatcher()->addDelegate(this, kPriority);
}

void KeyHelpLayer::onExit() {
    // Undoes onEnter in reverse order: the delegate goes first, so no key is sent to a panel that
    // has left the scene.
    tw::Director::getInstance()->getKeyDispatcher()->removeDelegate(this);
    tw::Layer::onExit();
}

void KeyHelpLayer::registerWithTouchDispatcher() {
    tw::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kPriority, true);
}

bool KeyHelpLayer::touchBegan(tw::Touch*) {
    close();
    return true;
}

bool KeyHelpLayer::keyPressed(const tw::KeyEvent& key) {
    if (key.code == tw::KeyCode::Escape || key.code == tw::KeyCode::F1 ||
        key.code == tw::KeyCode::Return) {
        close();
    }
    // Keys without a meaning here are claimed too, so that T or an arrow does not act on the table
    // behind the panel.
    return true;
}

void KeyHelpLayer::close() {
    // Without a parent a second call does nothing. Removal may destroy the panel, so callers must
    // not use its members afterwards; touchBegan and keyPressed just return.
    if (getParent()) removeFromParentAndCleanup(true);
}
