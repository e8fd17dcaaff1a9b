/*
 * Puts together the settings scene and handles its two buttons. scene() wraps the layer from
 * node(), whose init adds the background, title, menu and panel in turn. The panel does the actual
 * editing of settings; this layer only hosts it and keeps a plain pointer to it, valid while the
 * panel remains its child. Logging out writes straight to the stored settings and leaves the
 * player on this scene.
 */
#include "Classes/shell/GameSettingsLayer.h"

#include "Classes/shell/SettingsLayer.h"
#include "Classes/widgets/AlertView.h"
#include "Classes/widgets/GetScaleX.h"
#include "Classes/widgets/SettingKeys.h"
#include "engine/core/Create.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/scenes/Director.h"
#include "engine/storage/UserDefault.h"

tw::Scene* GameSettingsLayer::scene() {
    tw::Scene* scene = tw::Scene::create();
    GameSettingsLayer* layer = node();
    if (layer != nullptr) scene->addChild(layer);
    return scene;
}

GameSettingsLayer* GameSettingsLayer::node() {
    return tw::create<GameSettingsLayer>(&GameSettingsLayer::init);
}

bool GameSettingsLayer::init() {
    const tw::Size win = tw::Director::getInstance()->getWinSize();
    auto* background = tw::Sprite::create("register_back.png");
    background->setScaleX(GetScaleX());
    background->setPosition(win.width / 2, win.height / 2);
    addChild(background, -1);

    auto* title = tw::Label::create("游戏设置", "Helvetica", 20);
    title->setAnchorPoint(tw::Point(0.5f, 1));
    title->setPosition(win.width / 2, win.height - 10);
    addChild(title, 1);

    addMenu(win.width, win.height);
    m_pSettingsLayer = SettingsLayer::settingWithOver(false);
    // Without its panel the layer counts as failed, although the other children are already in
    // place.
    if (m_pSettingsLayer == nullptr) return false;
    addChild(m_pSettingsLayer, 2);
    return true;
}

void GameSettingsLayer::addMenu(float winWidth, float winHeight) {
    auto* back = tw::MenuItemImage::create("backmeun_icon.png", "backmeun_select.png",
                                           [this](tw::Ref* sender) { backCallback(sender); });
    back->setAnchorPoint(tw::Point(0, 1));
    back->setPosition(10, winHeight - 7);
    auto* logout = tw::MenuItemImage::create("logout_icon.png", "logout_select.png",
                                             [this](tw::Ref* sender) { logoutCallback(sender); });
    logout->setAnchorPoint(tw::Point(0, 1));
    // The anchor is the top left corner, so the button's own width is taken off to leave 10 units
    // on the right, as the back button has on the left. A window 480 wide and a button 60 wide
    // give x = 410.
    logout->setPosition(winWidth - logout->getContentSize().width - 10, winHeight - 7);
    tw::Menu* menu = tw::Menu::create({back, logout});
    // With the menu at the origin, the item positions above are window coordinates.
    menu->setPosition(0, 0);
    menu->setKeyboardEnabled(true, back);
    addChild(menu, 1);
}

void GameSettingsLayer::backCallback(tw::Ref* /*sender*/) { tw::Director::getInstance()->popScene(); }

void GameSettingsLayer::logoutCallback(tw::Ref* /*sender*/) {
    // These are the four keys from which GameApplication::loadStoredSettings fills the account
    // name, password and login flags.
    tw::UserDefault& settings = tw::UserDefault::shared();
    settings.setBoolForKey(SettingKeys::kIsAutoLogin, false);
    settings.setBoolForKey(SettingKeys::kIsForgetPass, false);
    settings.setStringForKey(SettingKeys::kUsername, "");
    settings.setStringForKey(SettingKeys::kPassword, "");
    AlertView* alert =
        AlertView::alertView("提示", "用户信息已经被清空!", nullptr, nullptr, nullptr);
    if (alert != nullptr) alert->show();
}
