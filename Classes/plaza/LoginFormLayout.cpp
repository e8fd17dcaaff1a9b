/*
 * Builds the shared parts of the account forms straight onto the screen node it is given. The
 * form's left edge is worked out from the current window size at each call, and callers pass the
 * other positions in the screen's coordinates. Draw order comes from fixed levels: the picture at
 * 0, labels and field backgrounds at 1, input fields at 2.
 */
#include "Classes/plaza/LoginFormLayout.h"

#include "Classes/plaza/SPTextFieldTTF.h"
#include "Classes/widgets/GetScaleX.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/scenes/Director.h"

namespace LoginFormLayout {

namespace {
constexpr const char* kLabelFont = "Thonburi";
constexpr float kLabelSize = 16;
tw::Size winSize() { return tw::Director::getInstance()->getWinSize(); }
}  // namespace

// Half of what the window leaves beside the form: a window 480 wide gives (480 - 400) / 2 = 40,
// and one narrower than 400 gives a negative edge.
float x0() { return (winSize().width - kFormWidth) / 2; }

void addBackgroundAndTitle(tw::Node* screen, const std::string& title) {
    const tw::Size win = winSize();
    tw::Sprite* background = tw::Sprite::create("register_back.png");
    background->setScaleX(GetScaleX());
    background->setPosition(win.width / 2, win.height / 2);
    screen->addChild(background, 0);
    tw::Label* label = tw::Label::create(title, "Helvetica", 20);
    label->setColor(tw::kColorWhite);
    // Anchored at the middle of its top edge, the title hangs from 10 points below the window's
    // top whatever its own height.
    label->setAnchorPoint(tw::Point(0.5f, 1));
    label->setPosition(win.width / 2, win.height - 10);
    screen->addChild(label, 1);
}

void addLabel(tw::Node* screen, const std::string& text, tw::Point at) {
    tw::Label* label = tw::Label::create(text, kLabelFont, kLabelSize);
    label->setColor(tw::kColorWhite);
    label->setAnchorPoint(tw::Point(0, 0));
    label->setPosition(at);
    screen->addChild(label, 1);
}

void addFieldBackground(tw::Node* screen, tw::Point at) {
    tw::Sprite* back = tw::Sprite::create("textfield_back.png");
    back->setAnchorPoint(tw::Point(0, 0));
    back->setScale(1.6f, 1.3f);
    back->setPosition(at);
    screen->addChild(back, 1);
}

SPTextFieldTTF* addField(tw::Node* screen, const std::string& placeholder, tw::Point at,
                         bool masked) {
    SPTextFieldTTF* field =
        SPTextFieldTTF::textFieldWithPlaceHolder(placeholder, tw::Size(kFieldWidth, kFieldHeight),
                                                 tw::TextAlignment::Left, kLabelFont, kLabelSize);
    field->setMaxCount(kMaxTyped);
    field->setSecureTextEntry(masked);
    field->setPosition(at);
    screen->addChild(field, 2);
    return field;
}

}  // namespace LoginFormLayout
