/*
 * Builds the settings panel and carries its values from the stored settings to the screen and
 * back. initWithOver reads the stored values into member fields, drawSettingsView makes the
 * controls from those fields, and the click and slider handlers change the fields. Only
 * saveSettings writes them back, when an overlay closes or the layer leaves the stage. An overlay
 * also runs a grow and shrink animation and claims touches; the form inside the settings scene
 * does neither on opening and lets touches pass.
 */
#include "Classes/shell/SettingsLayer.h"

#include "Classes/shell/GameApplication.h"
#include "Classes/widgets/GetScaleX.h"
#include "Classes/widgets/SettingKeys.h"
#include "Classes/widgets/Slider.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseIn.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/core/Create.h"
#include "engine/core/NotificationCenter.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Sprite.h"
#include "engine/scenes/Director.h"
#include "engine/storage/UserDefault.h"

namespace {

constexpr const char* kTickedPicture = "check_select.png";
constexpr const char* kUntickedPicture = "check_btn.png";
constexpr float kEaseRate = 2;

// A ticked box shows "check_select.png" and "check_btn.png" pressed; an unticked one the reverse.
void showTick(tw::MenuItemSprite* item, bool ticked) {
    // Both pictures change together, so a pressed box previews the state that the click will give
    // it.
    item->setNormalImage(tw::Sprite::create(ticked ? kTickedPicture : kUntickedPicture));
    item->setSelectedImage(tw::Sprite::create(ticked ? kUntickedPicture : kTickedPicture));
}

// The controls are placed at fixed x values of a layout kDesignWidth wide; this shift centres that
// layout. A window 88 units wider than kDesignWidth gives 44. Heights get no such shift.
float designOffsetX() {
    return (tw::Director::getInstance()->getWinSize().width - kDesignWidth) / 2;
}

}  // namespace

SettingsLayer* SettingsLayer::settingWithOver(bool isOverlay) {
    return tw::create<SettingsLayer>(&SettingsLayer::initWithOver, isOverlay);
}

// The order matters: the fields are read first because drawSettingsView picks the tick pictures
// from them, and setIsVisible comes last because it uses the check menu and the sliders drawn
// there.
bool SettingsLayer::initWithOver(bool isOverlay) {
    m_bIsOverlay = isOverlay;
    setTouchEnabled(true);
    const tw::UserDefault& settings = tw::UserDefault::shared();
    m_bIsPower = settings.getBoolForKey(SettingKeys::kIsPower, false);
    m_bIsLooken = settings.getBoolForKey(SettingKeys::kIsLooken, false);
    m_bIsChinese = settings.getBoolForKey(SettingKeys::kIsChinese, false);
    m_bIsStrongComputer = settings.getBoolForKey(SettingKeys::kIsStrongComputer, false);
    // The stored key has the opposite sense, "hide", so a player who never saved it gets false
    // there and sees the hints. saveSettings negates it again on the way out.
    m_bIsWaitHints = !settings.getBoolForKey(SettingKeys::kIsHideWaitHints, false);
    m_fMusicVolume = settings.getFloatForKey(SettingKeys::kMusicVolume, 0);
    m_fEffectsVolume = settings.getFloatForKey(SettingKeys::kEffectsVolume, 0);
    drawSettingsView();
    if (m_bIsOverlay) {
        // Starts from nothing so that the grow action of setIsVisible has a size to grow from.
        setScale(0);
        setIsVisible(true);
    }
    return true;
}

void SettingsLayer::drawSettingsView() {
    const tw::Size win = tw::Director::getInstance()->getWinSize();
    const float ox = designOffsetX();
    if (m_bIsOverlay) {
        auto* back = tw::Sprite::create("settings_back.png");
        back->setPosition(win.width / 2, win.height / 2 - 10);
        addChild(back, 0);
    }
    addLabel("音乐", ox + 110, 210);
    m_pMusicSlider = addSlider(ox + 260, 220, true);
    addLabel("音效", ox + 110, 170);
    m_pEffectsSlider = addSlider(ox + 260, 180, false);

    tw::Menu* menu = tw::Menu::create();
    // With the menu at the origin, check boxes and labels share the layer's coordinates.
    // m_pCheckMenu has to be set before the first addCheckBox, which adds its item to it.
    menu->setPosition(0, 0);
    addChild(menu, 1);
    m_pCheckMenu = menu;
    addLabel("钢琴音效", ox + 110, 120);
    m_pPowerItem = addCheckBox(ox + 180, 115, m_bIsPower, &SettingsLayer::checkPowerClick);
    addLabel("开启震动", ox + 110, 80);
    m_pLookenItem = addCheckBox(ox + 180, 75, m_bIsLooken, &SettingsLayer::checkLookenClick);
    addLabel("普通话", ox + 260, 120);
    m_pPuTongItem = addCheckBox(ox + 320, 115, m_bIsChinese, &SettingsLayer::checkPuTongClick);
    addLabel("襄阳话", ox + 260, 80);
    m_pXiangYangItem =
        addCheckBox(ox + 320, 75, !m_bIsChinese, &SettingsLayer::checkXiangYangClick);
    addLabel("电脑难度", ox + 110, 143);
    addLabel("普通", ox + 190, 143);
    m_pNormalComputerItem =
        addCheckBox(ox + 225, 140, !m_bIsStrongComputer, &SettingsLayer::checkStrongClick);
    addLabel("高手", ox + 285, 143);
    m_pStrongComputerItem =
        addCheckBox(ox + 320, 140, m_bIsStrongComputer, &SettingsLayer::checkStrongClick);
    addLabel("听牌提示", ox + 110, 40);
    m_pWaitHintsItem =
        addCheckBox(ox + 180, 35, m_bIsWaitHints, &SettingsLayer::checkWaitHintsClick);
    // Has to come before setKeyboardEnabled, which is handed m_pCloseItem; in the settings scene
    // that pointer stays null.
    if (m_bIsOverlay) addCloseButton();
    // Tab or the arrows move over the boxes, Return ticks one; over a table Escape closes.
    // An open overlay goes before the table's own menus and keeps every key.
    if (m_bIsOverlay) m_pCheckMenu->setKeyPriority(kKeyPriority);
    m_pCheckMenu->setKeyboardEnabled(true, m_pCloseItem, m_bIsOverlay);
}

// A close mark in the panel picture's upper right corner, for players who do not think of
// touching outside the panel; it closes and saves as such a touch does.
void SettingsLayer::addCloseButton() {
    const tw::Size win = tw::Director::getInstance()->getWinSize();
    auto* mark = tw::Label::create("×", "Helvetica", 22);
    mark->setColor(tw::kColorWhite);
    m_pCloseItem = tw::MenuItemLabel::create(mark, [this](tw::Ref*) { closeOverlay(); });
    // The mark's centre is 176 right of the window's centre, while getRect reaches only 161 (322 /
    // 2). A touch beside the mark that misses it therefore counts as outside the panel and closes
    // it too.
    m_pCloseItem->setPosition(win.width / 2 + kCloseOffsetX, win.height / 2 + kCloseOffsetY);
    m_pCheckMenu->addChild(m_pCloseItem);
}

void SettingsLayer::closeOverlay() {
    setIsVisible(false);
    saveSettings();
}

void SettingsLayer::addLabel(const char* text, float x, float y) {
    auto* label = tw::Label::create(text, "Thonburi", 16);
    label->setColor(tw::kColorWhite);
    label->setAnchorPoint(tw::Point(0, 0));
    label->setPosition(x, y);
    addChild(label, 1);
}

// Makes one volume slider with the range 0 to 1. Returns null when the slider cannot be made;
// setIsVisible and isOnSlider check for that, and so must new code that uses the slider fields.
Slider* SettingsLayer::addSlider(float x, float y, bool music) {
    Slider::Listener listener =
        music ? Slider::Listener([this](Slider* s) { musicSliderChanged(s); })
              : Slider::Listener([this](Slider* s) { effectsSliderChanged(s); });
    Slider* slider = Slider::SliderWithFiles("mintrack_icon.png", "thumb_icon.png", listener);
    if (slider == nullptr) return nullptr;
    slider->SetHorizontalPadding(0);
    slider->SetTrackTouchOutsideContent(true);
    slider->SetEvaluateFirstTouch(true);
    slider->SetMinValue(0);
    slider->SetMaxValue(1);
    slider->SetEnabled(true);
    tw::SimpleAudioEngine* audio = tw::SimpleAudioEngine::getInstance();
    // The slider starts at the engine's live volume, not at the stored one. The flag keeps a
    // listener call during SetValue from overwriting the kept volume: with 0.4 stored and 1 live,
    // the slider shows 1, and a save without a player's change writes 0.4 back.
    m_bBuilding = true;
    slider->SetValue(music ? audio->getBackgroundMusicVolume() : audio->getEffectsVolume());
    m_bBuilding = false;
    slider->setPosition(x, y);
    addChild(slider, 1);
    return slider;
}

// The position is the box's lower left corner, because the anchor is (0, 0). The picture pair must
// match the one in showTick, which replaces it after a click.
tw::MenuItemSprite* SettingsLayer::addCheckBox(float x, float y, bool ticked,
                                               void (SettingsLayer::*click)(tw::Ref*)) {
    auto* item = tw::MenuItemImage::create(
        ticked ? kTickedPicture : kUntickedPicture, ticked ? kUntickedPicture : kTickedPicture,
        [this, click](tw::Ref* sender) { (this->*click)(sender); });
    item->setAnchorPoint(tw::Point(0, 0));
    item->setPosition(x, y);
    m_pCheckMenu->addChild(item);
    return item;
}

// The live volume follows the slider on each call; the kept one, which saveSettings stores,
// changes only outside the set-up in addSlider.
void SettingsLayer::musicSliderChanged(Slider* slider) {
    tw::SimpleAudioEngine::getInstance()->setBackgroundMusicVolume(slider->GetValue());
    if (!m_bBuilding) m_fMusicVolume = slider->GetValue();
}

void SettingsLayer::effectsSliderChanged(Slider* slider) {
    tw::SimpleAudioEngine::getInstance()->setEffectsVolume(slider->GetValue());
    if (!m_bBuilding) m_fEffectsVolume = slider->GetValue();
}

// Like the other check handlers, this changes only the field and the picture. The new state
// reaches the stored settings and the application with the next saveSettings.
void SettingsLayer::checkPowerClick(tw::Ref* /*item*/) {
    m_bIsPower = !m_bIsPower;
    showTick(m_pPowerItem, m_bIsPower);
}

void SettingsLayer::checkLookenClick(tw::Ref* /*item*/) {
    m_bIsLooken = !m_bIsLooken;
    showTick(m_pLookenItem, m_bIsLooken);
}

// Two boxes show one flag, so they must be redrawn together. If m_bIsChinese was false, a click on
// either box ticks m_pPuTongItem and unticks m_pXiangYangItem; a click on the box already ticked
// switches as well.
void SettingsLayer::checkPuTongClick(tw::Ref* /*item*/) {
    m_bIsChinese = !m_bIsChinese;
    showTick(m_pPuTongItem, m_bIsChinese);
    showTick(m_pXiangYangItem, !m_bIsChinese);
}

void SettingsLayer::checkXiangYangClick(tw::Ref* item) { checkPuTongClick(item); }

// Either box switches between the two levels, so exactly one stays ticked.
void SettingsLayer::checkStrongClick(tw::Ref* /*item*/) {
    m_bIsStrongComputer = !m_bIsStrongComputer;
    showTick(m_pNormalComputerItem, !m_bIsStrongComputer);
    showTick(m_pStrongComputerItem, m_bIsStrongComputer);
}

void SettingsLayer::checkWaitHintsClick(tw::Ref* /*item*/) {
    m_bIsWaitHints = !m_bIsWaitHints;
    showTick(m_pWaitHintsItem, m_bIsWaitHints);
}

// Can run twice for one overlay, on closing and again in onExit; each run writes the fields as
// they stand then.
void SettingsLayer::saveSettings() {
    tw::UserDefault& settings = tw::UserDefault::shared();
    settings.setBoolForKey(SettingKeys::kIsPower, m_bIsPower);
    settings.setBoolForKey(SettingKeys::kIsLooken, m_bIsLooken);
    settings.setBoolForKey(SettingKeys::kIsChinese, m_bIsChinese);
    settings.setBoolForKey(SettingKeys::kIsStrongComputer, m_bIsStrongComputer);
    settings.setBoolForKey(SettingKeys::kIsHideWaitHints, !m_bIsWaitHints);
    settings.setFloatForKey(SettingKeys::kMusicVolume, m_fMusicVolume);
    settings.setFloatForKey(SettingKeys::kEffectsVolume, m_fEffectsVolume);
    // shared() may give null, and then only the stored values are updated.
    if (GameApplication* app = GameApplication::shared()) {
        app->isChinese = m_bIsChinese;
        app->isPower = m_bIsPower;
    }
    // Posted last, so that an observer reading the stored settings or the application's copies
    // finds the new values.
    tw::NotificationCenter::shared().postNotification(SettingKeys::kSettingsSavedNotification);
}

// Depends on the window size alone, not on the layer's current scale. A 480 x 320 window gives the
// origin (79, 55.5).
tw::Rect SettingsLayer::getRect() const {
    const tw::Size win = tw::Director::getInstance()->getWinSize();
    return tw::Rect((win.width - kPanelWidth) / 2, (win.height - kPanelHeight) / 2, kPanelWidth,
                    kPanelHeight);
}

// Unlike setVisible, this animates. Hiding takes 0.25 s to shrink plus a delay of 0.25 s, so
// isVisible() stays true for about half a second and touchBegan goes on claiming touches for that
// time.
void SettingsLayer::setIsVisible(bool visible) {
    // A new request replaces one still running, so a late hide never hides a shown panel.
    stopAllActions();
    // Only an open panel answers: while it shrinks its boxes and sliders sit in new places.
    m_pCheckMenu->setEnabled(visible);
    for (Slider* slider : {m_pMusicSlider, m_pEffectsSlider}) {
        if (slider != nullptr) slider->SetEnabled(visible);
    }
    if (visible) {
        setVisible(true);
        runAction(tw::EaseIn::create(tw::ScaleTo::create(kGrowSeconds, 1), kEaseRate));
        return;
    }
    runAction(tw::Sequence::create({
        tw::EaseIn::create(tw::ScaleTo::create(kGrowSeconds, 0), kEaseRate),
        tw::DelayTime::create(kGrowSeconds),
        tw::CallFunc::create([this] { setVisible(false); }),
    }));
}

// The last argument asks for claimed touches to be swallowed; the true results of touchBegan rely
// on it to keep a touch from the table.
void SettingsLayer::registerWithTouchDispatcher() {
    tw::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority,
                                                                           true);
}

// A disabled slider does not count, so while the panel shrinks a touch on one is kept by the panel
// instead of being passed on.
bool SettingsLayer::isOnSlider(tw::Touch* touch) const {
    for (const Slider* slider : {m_pMusicSlider, m_pEffectsSlider}) {
        if (slider != nullptr && slider->IsEnabled() &&
            slider->containsPoint(slider->getTouchPoint(touch))) {
            return true;
        }
    }
    return false;
}

bool SettingsLayer::touchBegan(tw::Touch* touch) {
    // Inside the settings scene the layer claims nothing, so a touch there never closes it.
    if (!m_bIsOverlay || !isVisible()) return false;
    if (getRect().containsPoint(touch->getLocation())) {
        // Inside the panel the sliders (asked after this layer) take their touches; the rest
        // of the panel keeps the touch from the table under it.
        return !isOnSlider(touch);
    }
    // The touch that closes the panel is claimed as well, so it does not also act on the table
    // below.
    closeOverlay();
    return true;
}

void SettingsLayer::onExit() {
    // For the form in the settings scene this is the only save made here, since closeOverlay is
    // reached only by an overlay.
    saveSettings();
    setIsVisible(false);
    tw::Layer::onExit();
}
