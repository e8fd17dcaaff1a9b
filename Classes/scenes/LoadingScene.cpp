/*
 * Builds the waiting screen and, half a second after it is made, starts the one job its target
 * names. The offline game is started here, while the login and room jobs are further methods of
 * the same class. The screen is left either by a replacing scene or by leave(), which pops it.
 * m_bLeaving is shared by leave() and the two online jobs, so that only the first of them changes
 * the scene.
 */
#include "Classes/scenes/LoadingScene.h"
#include "Classes/scenes/HandHistoryLayer.h"

#include <vector>

#include "Classes/platform/GameServerInfo.h"
#include "Classes/platform/PlazaClientRequest.h"
#include "Classes/platform/RoomClientRequest.h"
#include "Classes/platform/UserDictionary.h"
#include "Classes/plaza/UserLoginScene.h"
#include "Classes/scenes/LocalGameProcessCenter.h"
#include "Classes/shell/MainSysMenu.h"
#include "Classes/widgets/AlertView.h"
#include "Classes/widgets/GetScaleX.h"
#include "engine/actions/Actions.h"
#include "engine/core/Create.h"
#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"
#include "engine/nodes/Animation.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/nodes/TextureCache.h"
#include "engine/scenes/Director.h"

namespace {

tw::Size winSize() { return tw::Director::getInstance()->getWinSize(); }

}  // namespace

// The menu is handed functions, not scenes, so no scene is built until it calls them.
void LoadingScene::installAsLocalGameEntry() {
    MainSysMenu::setLocalGameScene([] { return sceneWithTargetScene(TargetLocalGame); });
    MainSysMenu::setHistoryScene([] { return HandHistoryLayer::scene(); });
}

void LoadingScene::installAsNetworkGameEntry() {
    MainSysMenu::setNetworkGameScene([] { return UserLoginScene::scene(); });
    LoadingSceneLink::install(&LoadingScene::sceneWithJob);
}

tw::Scene* LoadingScene::sceneWithTargetScene(TargetScenes target) {
    return sceneWithJob(LoadingSceneLink::Job{target, false, nullptr});
}

// The flag and the server are set after init has already scheduled the job. That works only
// because updateUserFace waits kJobDelay: a job started inside init would see m_bRegister false
// and no server.
tw::Scene* LoadingScene::sceneWithJob(const LoadingSceneLink::Job& job) {
    LoadingScene* layer = layerWithTargetScene(job.target);
    if (!layer) return nullptr;
    layer->setRegister(job.isRegister);
    layer->setServerInfo(job.server);
    tw::Scene* scene = tw::Scene::create();
    scene->addChild(layer);
    return scene;
}

LoadingScene* LoadingScene::layerWithTargetScene(TargetScenes target) {
    return tw::create<LoadingScene>(&LoadingScene::initWithTargetScene, target);
}

// The delegate is cleared only while it still points here. The client can outlive this screen in
// the online game's hands, and a listener set since then must stay.
LoadingScene::~LoadingScene() {
    removePlazaListener();
    removeRoomEventLister();
    if (m_roomClient && m_roomClient->getDelegate() == this) m_roomClient->setDelegate(nullptr);
    m_plazaClient.reset();
    m_roomClient.reset();
    m_userDictionary.reset();
    tw::TextureCache::getInstance()->removeUnusedTextures();
}

void LoadingScene::setServerInfo(GameServerInfo* server) {
    m_server = tw::RefPtr<GameServerInfo>(server);
}

bool LoadingScene::initWithTargetScene(TargetScenes target) {
    m_target = target;
    addBackground();
    addAnimation();
    addCancelButton();
    tw::performSelector(this, kJobDelay, [this] { updateUserFace(); });
    return true;
}

void LoadingScene::addBackground() {
    const tw::Size win = winSize();
    tw::Sprite* background = tw::Sprite::create("loading_back.png");
    background->setScaleX(GetScaleX());
    background->setPosition(win.width / 2, win.height / 2);
    addChild(background, -1);
}

void LoadingScene::addAnimation() {
    m_loadingTexture =
        tw::RefPtr<tw::Texture2D>(tw::TextureCache::getInstance()->addImage("loading_icon.png"));
    // Cuts the texture row by row into 2 x 6 = 12 cells; row 1, column 1 starts at (234, 45). One
    // pass takes 12 x 0.125 = 1.5 seconds, and with the rest of one second the loop repeats every
    // 2.5 seconds.
    std::vector<tw::SpriteFrame*> frames;
    for (int r = 0; r < kFrameRows; ++r) {
        for (int c = 0; c < kFrameColumns; ++c) {
            frames.push_back(tw::SpriteFrame::create(
                m_loadingTexture.get(),
                tw::Rect{{kFrameWidth * c, kFrameHeight * r}, {kFrameWidth, kFrameHeight}}));
        }
    }
    // The sprite is created with the last cell, column 1 of row 5, whose corner is (234, 225).
    tw::Sprite* sprite = tw::Sprite::createWithTexture(
        m_loadingTexture.get(),
        tw::Rect{{kFrameWidth, kFrameHeight * (kFrameRows - 1)}, {kFrameWidth, kFrameHeight}});
    sprite->setPosition(winSize().width / 2, 120);
    addChild(sprite, 0);
    sprite->runAction(tw::RepeatForever::create(
        tw::Sequence::create({tw::Animate::create(tw::Animation::create(frames, kFrameDelay)),
                              tw::DelayTime::create(kAnimationRest)})));
}

void LoadingScene::addCancelButton() {
    m_cancelItem = tw::MenuItemImage::create("loadcancle_icon.png", "loadcancle_select.png",
                                             [this](tw::Ref* sender) { backItemCallback(sender); });
    // Disabled until updateUserFace runs, so the screen can't be cancelled before its job has
    // begun.
    m_cancelItem->setEnabled(false);
    tw::Menu* menu = tw::Menu::create({m_cancelItem});
    menu->setPosition(winSize().width / 2, 40);
    menu->setKeyboardEnabled(true, m_cancelItem);
    addChild(menu, 1);
}

void LoadingScene::showMessage(const char* text) {
    // The old label goes first, so one label at most carries kTagStatus and statusText() finds the
    // latest message.
    removeChildByTag(kTagStatus);
    tw::Label* label = tw::Label::create(text ? text : "", "Helvetica", 14, tw::Size{300, 20},
                                         tw::TextAlignment::Center);
    label->setColor(tw::kColorWhite);
    label->setPosition(winSize().width / 2, 75);
    addChild(label, 2, kTagStatus);
}

std::string LoadingScene::statusText() const {
    auto* label = dynamic_cast<tw::Label*>(getChildByTag(kTagStatus));
    return label ? label->getString() : std::string();
}

void LoadingScene::updateUserFace() {
    // Enabled before the job starts, not after: startLocalGame disables the item again once it has
    // a game, and enabling it later would undo that.
    m_cancelItem->setEnabled(true);
    switch (m_target) {
        case TargetLocalGame:
            startLocalGame();
            break;
        case TargetLoginServer:
            startLogin();
            break;
        case TargetRoomServer:
            startRoom();
            break;
    }
}

void LoadingScene::startLocalGame() {
    showMessage("正在进入游戏，请稍候...");
    LocalGameProcessCenter* game = LocalGameProcessCenter::gameProcess();
    // On failure the screen stays up with the cancel item still enabled, which is the player's way
    // back.
    if (!game) {
        tw::log("LoadingScene: the offline game could not be created");
        return;
    }
    m_cancelItem->setEnabled(false);
    tw::Scene* scene = tw::Scene::create();
    scene->addChild(game);
    tw::Director::getInstance()->replaceScene(scene);
}

void LoadingScene::showAlert(const char* title, const std::string& text, int tag, bool withCancel) {
    AlertView* alert =
        AlertView::alertView(title, text, this, "确定", withCancel ? "取消" : nullptr);
    if (!alert) return;
    // alertViewOKClickokMenuItemCallback picks its action by this tag; 0 stands for no action
    // there.
    alert->setTag(tag);
    alert->show();
}

void LoadingScene::backItemCallback(tw::Ref*) { leave(); }

void LoadingScene::alertViewCancelMenuItemCallback(AlertView*) { leave(); }

// Pops back once: a second alert answered, or cancel pressed, while the pop is on its way
// must not take the scene under this one too.
void LoadingScene::leave() {
    m_cancelItem->setEnabled(false);
    // The flag is also set by updateServerList and goOnToGame, so a cancel that comes after the
    // next scene was chosen pops nothing.
    if (m_bLeaving) return;
    m_bLeaving = true;
    // The observers go now and not only in the destructor, so a notification that comes before the
    // pop is done is no longer handled here.
    removePlazaListener();
    removeRoomEventLister();
    tw::Director::getInstance()->popScene();
}
