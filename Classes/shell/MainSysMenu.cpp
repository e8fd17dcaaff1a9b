/*
 * Shows the main menu and opens the scene behind each item. The game and history scenes come from
 * maker functions handed in through the static setters, so this code needs no knowledge of those
 * screens; with no maker, or one that returns null, the player gets a notice instead. Opened
 * scenes are pushed above the menu. The first update attempts the device registration, and the
 * destructor unloads the sound effects that the start scene preloaded.
 */
#include "Classes/shell/MainSysMenu.h"

#include "Classes/shell/DeviceRegistration.h"
#include "Classes/shell/GameApplication.h"
#include "Classes/shell/GameSettingsLayer.h"
#include "Classes/shell/SoundEffectList.h"
#include "Classes/widgets/AlertView.h"
#include "Classes/widgets/GetScaleX.h"
#include "device/SystemVibrate.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/core/Create.h"
#include "engine/core/Log.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/scenes/Director.h"

namespace {

struct ItemPictures {
    const char* normal;
    const char* selected;
};

// Indexed together with the callbacks in addMenu, so a new or moved item must change at the same
// place in both lists.
constexpr ItemPictures kItemPictures[MainSysMenu::kItemCount] = {
    {"network_menu_icon.png", "network_menu_select.png"},
    {"localgame_menu_icon.png", "localgame_menu_select.png"},
    {"history_menu_icon.png", "history_menu_select.png"},
    {"settings_menu_icon.png", "settings_menu_select.png"},
    {"back_menu_icon.png", "back_menu_select.png"},
};

void showNotice(const char* message) {
    AlertView* alert = AlertView::alertView("提示", message, nullptr, nullptr, nullptr);
    if (alert != nullptr) alert->show();
}

}  // namespace

tw::Scene* MainSysMenu::scene() {
    tw::Scene* scene = tw::Scene::create();
    MainSysMenu* layer = node();
    if (layer != nullptr) scene->addChild(layer);
    return scene;
}

MainSysMenu* MainSysMenu::node() { return tw::create<MainSysMenu>(&MainSysMenu::init); }

// Takes the item names from the same array as addMenu, so a changed picture is reported here
// without a second edit. GameApplication::picturesShownFirst passes the list on.
std::vector<std::string> MainSysMenu::pictureNames() {
    std::vector<std::string> names{kBackground};
    for (const ItemPictures& item : kItemPictures) {
        names.insert(names.end(), {item.normal, item.selected});
    }
    return names;
}

// The effects are tied to the menu object's life, not to its being on screen, so covering the menu
// with another scene does not unload them.
MainSysMenu::~MainSysMenu() { unloadEffect(); }

bool MainSysMenu::init() {
    const tw::Size win = tw::Director::getInstance()->getWinSize();
    auto* background = tw::Sprite::create(kBackground);
    background->setScaleX(GetScaleX());
    background->setPosition(win.width / 2, win.height / 2);
    addChild(background, 0);
    addMenu(win.width);
    addVersionLabel();
    scheduleUpdate();
    return true;
}

// Gives the left edge of the items. A quarter of the width beyond kDesignWidth goes to the right
// margin: at the design width the margin is 42, and in a window 80 units wider it is 62, so the
// items move right by 60.
float MainSysMenu::itemX(float winWidth, float itemWidth) {
    const float margin = (winWidth - kDesignWidth) / 4 + 42;
    return winWidth - itemWidth - margin;
}

// The items go into the menu in their screen order, which is the keys' order too.
void MainSysMenu::addMenu(float winWidth) {
    // The handlers capture this, which holds because the menu that keeps them is a child of this
    // layer.
    const tw::MenuItem::Callback callbacks[kItemCount] = {
        [this](tw::Ref* sender) { networkGameCallback(sender); },
        [this](tw::Ref* sender) { LocalGameCallback(sender); },
        [this](tw::Ref* sender) { historyCallback(sender); },
        [this](tw::Ref* sender) { SettingsCallback(sender); },
        [this](tw::Ref* sender) { menuCloseCallback(sender); },
    };
    tw::Menu* menu = tw::Menu::create();
    for (int i = 0; i < kItemCount; ++i) {
        m_pItems[i] = tw::MenuItemImage::create(kItemPictures[i].normal, kItemPictures[i].selected,
                                                callbacks[i]);
        m_pItems[i]->setAnchorPoint(tw::Point(0, 0.5f));
        menu->addChild(m_pItems[i]);
    }
    // One x, taken from the first item's width, serves all the items; with their anchors on the
    // left edge they line up there even if the widths differ.
    const float x = itemX(winWidth, m_pItems[0]->getContentSize().width);
    for (int i = 0; i < kItemCount; ++i) m_pItems[i]->setPosition(x, kTopItemY - i * kItemSpacing);
    menu->setPosition(0, 0);
    menu->setKeyboardEnabled(true);
    addChild(menu, 1);
}

void MainSysMenu::addVersionLabel() {
    const char* version = SystemVibrate::getAppVersion();
    // A null version leaves the prefix alone; adding a null pointer to a std::string would be
    // undefined.
    const std::string text = std::string("版本号:") + (version != nullptr ? version : "");
    auto* label = tw::Label::create(text, "Helvetica", 14);
    label->setColor(tw::kColorWhite);
    label->setAnchorPoint(tw::Point(0, 0));
    label->setPosition(10, 5);
    addChild(label);
}

void MainSysMenu::onEnter() {
    tw::Layer::onEnter();
    // Entering happens again whenever the player comes back from a pushed scene, and the start-up
    // time must be logged for the first showing only.
    if (m_bShownOnce) return;
    m_bShownOnce = true;
    // Logged once the menu's first frame has gone to the screen; start-up timing reads it.
    tw::Director::getInstance()->callAfterFrameShown([] {
        const GameApplication* app = GameApplication::shared();
        tw::log("main menu shown %.0f ms after start",
                app != nullptr ? app->secondsSinceStart() * 1000 : 0.0);
    });
}

void MainSysMenu::update(float /*dt*/) {
    // Unscheduling first makes this a one-time step: each menu object tries the registration once,
    // after it has begun to run, and not in init.
    unscheduleUpdate();
    DeviceRegistration::sendIfNeeded();
}

void MainSysMenu::onHttpRequestCompleted(tw::HttpClient* sender, tw::HttpResponse* response) {
    DeviceRegistration::handleResponse(sender, response);
}

void MainSysMenu::networkGameCallback(tw::Ref* /*sender*/) {
    // The flag is set before the scene is made, so the maker and the scene's own set-up already
    // see the right mode.
    if (GameApplication* app = GameApplication::shared()) app->isNetworkGame = true;
    openNetworkGame();
}

void MainSysMenu::LocalGameCallback(tw::Ref* /*sender*/) {
    if (GameApplication* app = GameApplication::shared()) app->isNetworkGame = false;
    openLocalGame();
}

void MainSysMenu::SettingsCallback(tw::Ref* /*sender*/) {
    tw::Director::getInstance()->pushScene(GameSettingsLayer::scene(), true);
}

void MainSysMenu::menuCloseCallback(tw::Ref* /*sender*/) { tw::Director::getInstance()->end(); }

namespace {
// Each maker lives in a function-local static, created on first use, so a setter may be called
// even during static initialisation. Until one is set the maker is empty and tests false.
MainSysMenu::SceneMaker& localGameScene() {
    static MainSysMenu::SceneMaker maker;
    return maker;
}
MainSysMenu::SceneMaker& networkGameScene() {
    static MainSysMenu::SceneMaker maker;
    return maker;
}
MainSysMenu::SceneMaker& historyScene() {
    static MainSysMenu::SceneMaker maker;
    return maker;
}
}  // namespace

void MainSysMenu::setLocalGameScene(SceneMaker maker) { localGameScene() = std::move(maker); }

void MainSysMenu::setNetworkGameScene(SceneMaker maker) { networkGameScene() = std::move(maker); }

void MainSysMenu::setHistoryScene(SceneMaker maker) { historyScene() = std::move(maker); }

// The replayed hands play on the offline table screen.
void MainSysMenu::historyCallback(tw::Ref* /*sender*/) {
    // The first pair of brackets fetches the stored maker and the second runs it; the test before
    // it keeps an empty maker from being called.
    tw::Scene* history = historyScene() ? historyScene()() : nullptr;
    if (history == nullptr) {
        showNotice("牌局回放暂未开放");
        return;
    }
    // Changed only once there is a scene to show, so a refused replay leaves the play mode as it
    // was.
    if (GameApplication* app = GameApplication::shared()) app->isNetworkGame = false;
    tw::Director::getInstance()->pushScene(history);
}

void MainSysMenu::openNetworkGame() {
    tw::Scene* login = networkGameScene() ? networkGameScene()() : nullptr;
    if (login == nullptr) {
        showNotice("网络游戏暂未开放");
        return;
    }
    tw::Director::getInstance()->pushScene(login);
}

void MainSysMenu::openLocalGame() {
    tw::Scene* loading = localGameScene() ? localGameScene()() : nullptr;
    if (loading == nullptr) {
        showNotice("本地游戏暂未开放");
        return;
    }
    tw::Director::getInstance()->pushScene(loading);
}

// Goes through the same list as EnterStartScene::preloadEffect, so an effect added to
// SoundEffectList is both loaded and unloaded without a change here.
void MainSysMenu::unloadEffect() {
    tw::SimpleAudioEngine* audio = tw::SimpleAudioEngine::getInstance();
    for (const std::string& name : SoundEffectList::allEffects()) audio->unloadEffect(name);
}
