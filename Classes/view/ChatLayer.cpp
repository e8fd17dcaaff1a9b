/*
 * Builds the phrase panel, animates it open and closed, and passes a picked phrase on. The list
 * view asks this class for its rows, and the answers come from whichever phrase list m_bMandarin
 * selects, so changing that flag has to be followed by a reload. Opening and closing both go
 * through setIsVisible, which switches input at once while the animation runs on. A picked row is
 * said first and then closes the panel.
 */
#include "Classes/view/ChatLayer.h"

#include "Classes/view/TableAppFacts.h"
#include "Classes/view/UserFaceInfo.h"
#include "engine/actions/Actions.h"
#include "engine/core/Create.h"
#include "engine/core/Log.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Sprite.h"
#include "engine/scenes/Director.h"

namespace {

// The preset phrases are split in half: the first half fills the dialect list, the second the
// Mandarin list.
constexpr int kPhrasesPerList = UserFaceInfo::kPhraseCount / 2;
constexpr int kVisibleRows = 5;
constexpr int kTagFirstPanel = 101;
constexpr float kEaseRate = 2;
constexpr const char* kDialectIcon = "xiangfan_icon.png";
constexpr const char* kDialectPressed = "xiangfan_select.png";
constexpr const char* kMandarinIcon = "putong_icon.png";
constexpr const char* kMandarinPressed = "putong_select.png";

}  // namespace

ChatLayer* ChatLayer::node() { return tw::create<ChatLayer>(&ChatLayer::init); }

bool ChatLayer::init() {
    const tw::Size win = tw::Director::getInstance()->getWinSize();
    // Left edge of a 480-wide layout centred in the window: a width of 800 gives 160, which puts
    // the dialect button at 252.
    const float x0 = (win.width - 480) / 2;
    tw::Sprite* background = tw::Sprite::create("settings_back.png");
    background->setPosition(win.width / 2, win.height / 2 - 10);
    addChild(background, 0);

    m_dialectButton = tw::MenuItemImage::create(
        kDialectIcon, kDialectPressed, [this](tw::Ref* item) { xyLanguageButtonClick(item); });
    m_dialectButton->setAnchorPoint(tw::Point{0, 0});
    m_dialectButton->setPosition(x0 + 92, 215);
    m_mandarinButton = tw::MenuItemImage::create(
        kMandarinIcon, kMandarinPressed, [this](tw::Ref* item) { ptLanguageButtonClick(item); });
    m_mandarinButton->setAnchorPoint(tw::Point{0, 0});
    m_mandarinButton->setPosition(x0 + 245, 215);
    // Needs both buttons to exist, since it sets a picture on each.
    showSelectedTab();
    m_menu = tw::Menu::create({m_dialectButton, m_mandarinButton});
    m_menu->setPosition(0, 0);
    addChild(m_menu, 1);

    for (int i = 0; i < kPhrasesPerList; ++i) {
        m_dialectPhrases.push_back(UserFaceInfo::presetPhrase(i));
        m_mandarinPhrases.push_back(UserFaceInfo::presetPhrase(i + kPhrasesPerList));
    }
    m_listView =
        tw::ListView::create(tw::Size{kListWidth, kListHeight}, kListHeight / kVisibleRows, this);
    m_listView->setPosition(x0 + 90, 65);
    // Served before this panel, which claims every touch.
    m_listView->setTouchPriority(tw::Menu::kHandlerPriority);
    addChild(m_listView, 2);
    // Comes after the phrase lists are filled, because the row count and cells are read from them.
    m_listView->reloadData();

    setTouchEnabled(true);
    // Starting from scale 0 lets the next call grow the panel, so a new panel opens by itself.
    // That call uses m_listView and m_menu, so it has to stay behind their creation.
    setScale(0);
    setIsVisible(true);
    return true;
}

const std::vector<std::string>& ChatLayer::shownPhrases() const {
    return m_bMandarin ? m_mandarinPhrases : m_dialectPhrases;
}

void ChatLayer::setIsVisible(bool visible) {
    // Drops a close still in progress; otherwise its final call would hide a panel that has just
    // been reopened.
    stopAllActions();
    m_bOpen = visible;
    // Only an open panel answers: while it shrinks its rows and buttons sit in new places.
    m_listView->setTouchEnabled(visible);
    m_menu->setEnabled(visible);
    if (visible) {
        setVisible(true);
        runAction(tw::EaseIn::create(tw::ScaleTo::create(kAnimation, 1), kEaseRate));
        return;
    }
    // Shrinking takes 0.25 s and the pause another 0.25 s before the node turns invisible. Until
    // then touchBegan still claims touches, although m_bOpen is already false.
    runAction(tw::Sequence::create(
        {tw::EaseIn::create(tw::ScaleTo::create(kAnimation, 0), kEaseRate),
         tw::DelayTime::create(kAnimation), tw::CallFunc::create([this] { onCallFuncND(); })}));
}

void ChatLayer::onCallFuncND() { setVisible(false); }

// Closes without animation: the pending hide call is cancelled, so its result is set directly, and
// scale 0 lets a later opening grow from nothing again.
void ChatLayer::onExit() {
    tw::Director::getInstance()->getKeyDispatcher()->removeDelegate(this);
    stopAllActions();
    m_bOpen = false;
    m_listView->setTouchEnabled(false);
    m_menu->setEnabled(false);
    setScale(0);
    setVisible(false);
    tw::Layer::onExit();
}

void ChatLayer::xyLanguageButtonClick(tw::Ref*) { showList(false); }

void ChatLayer::ptLanguageButtonClick(tw::Ref*) { showList(true); }

void ChatLayer::showList(bool mandarin) {
    if (m_bMandarin == mandarin) return;
    // Set before the two calls below, which both read it to choose the pictures and the rows.
    m_bMandarin = mandarin;
    showSelectedTab();
    m_listView->reloadData();
    markChosenRow();
}

// The button of the shown list keeps its pressed picture, so the open tab can be told apart.
void ChatLayer::showSelectedTab() {
    m_dialectButton->setNormalImage(
        tw::Sprite::create(m_bMandarin ? kDialectIcon : kDialectPressed));
    m_mandarinButton->setNormalImage(
        tw::Sprite::create(m_bMandarin ? kMandarinPressed : kMandarinIcon));
}

unsigned ChatLayer::numberOfRowsInListView(tw::ListView*) {
    return static_cast<unsigned>(shownPhrases().size());
}

tw::Node* ChatLayer::listViewCellForRow(tw::ListView*, unsigned row) {
    tw::Node* cell = tw::Node::create();
    cell->setContentSize(tw::Size{kListWidth, kListHeight / kVisibleRows});
    const std::vector<std::string>& phrases = shownPhrases();
    // A row past the end gets an empty cell of normal size instead of reading outside the list.
    if (row >= phrases.size()) return cell;
    tw::Label* label = tw::Label::create(phrases[row], "Thonburi", 16);
    label->setColor(tw::Color3B{255, 255, 255});
    label->setAnchorPoint(tw::Point{0, 0});
    label->setPosition(0, 0);
    cell->addChild(label, 0, kTagPhraseLabel);
    return cell;
}

void ChatLayer::listViewDidClickRow(tw::ListView*, unsigned row) {
    const std::vector<std::string>& phrases = shownPhrases();
    if (row >= phrases.size()) return;
    sayPhrase(phrases[row]);
    setIsVisible(false);
}

// An installed handler takes the phrase alone; the player's own panel is used only without one.
void ChatLayer::sayPhrase(const std::string& phrase) {
    if (m_phraseHandler) {
        m_phraseHandler(phrase);
        return;
    }
    tw::Node* parent = getParent();
    // Panels are tagged by chair from 101 up, so chair 2 is looked up under 103. A missing parent,
    // a missing child or a child of another type ends in the same log line, and the phrase is
    // dropped.
    const int tag = kTagFirstPanel + TableAppFacts::ownUserChair();
    auto* panel = parent ? dynamic_cast<UserFaceInfo*>(parent->getChildByTag(tag)) : nullptr;
    if (!panel) {
        tw::log("chat: no panel for the own player");
        return;
    }
    panel->showUserChat(phrase);
}

// The final true makes a touch claimed by touchBegan stop here instead of reaching targets of
// later priority.
void ChatLayer::registerWithTouchDispatcher() {
    tw::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority,
                                                                           true);
}

// Computed from the window and not from the current scale, so the full area counts as inside even
// while the panel is still growing.
tw::Rect ChatLayer::panelRect() const {
    const tw::Size win = tw::Director::getInstance()->getWinSize();
    return tw::Rect{{(win.width - kPanelWidth) / 2, (win.height - kPanelHeight) / 2},
                    {kPanelWidth, kPanelHeight}};
}

bool ChatLayer::touchBegan(tw::Touch* touch) {
    // An invisible panel must refuse touches, or it would block the table beneath it.
    if (!isVisible()) return false;
    // The touch that closes the panel is still claimed, so it does not also act on what lies
    // below.
    if (!panelRect().containsPoint(touch->getLocation())) setIsVisible(false);
    return true;
}
