#include "Classes/scenes/LoadingScene.h"

#include <vector>

#include "Classes/scenes/LocalGameProcessCenter.h"
#include "Classes/shell/MainSysMenu.h"
#include "Classes/widgets/GetScaleX.h"
#include "engine/actions/Actions.h"
#include "engine/core/Create.h"
#include "engine/core/Log.h"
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

void LoadingScene::installAsLocalGameEntry() {
    MainSysMenu::setLocalGameScene([] { return sceneWithTargetScene(TargetLocalGame); });
}

tw::Scene* LoadingScene::sceneWithTargetScene(TargetScenes target) {
    LoadingScene* layer = layerWithTargetScene(target);
    if (!layer) return nullptr;
    tw::Scene* scene = tw::Scene::create();
    scene->addChild(layer);
    return scene;
}

LoadingScene* LoadingScene::layerWithTargetScene(TargetScenes target) {
    return tw::create<LoadingScene>(&LoadingScene::initWithTargetScene, target);
}

LoadingScene::~LoadingScene() { tw::TextureCache::getInstance()->removeUnusedTextures(); }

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
    std::vector<tw::SpriteFrame*> frames;
    for (int r = 0; r < kFrameRows; ++r) {
        for (int c = 0; c < kFrameColumns; ++c) {
            frames.push_back(tw::SpriteFrame::create(
                m_loadingTexture.get(),
                tw::Rect{{kFrameWidth * c, kFrameHeight * r}, {kFrameWidth, kFrameHeight}}));
        }
    }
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
    m_cancelItem->setEnabled(false);
    tw::Menu* menu = tw::Menu::create({m_cancelItem});
    menu->setPosition(winSize().width / 2, 40);
    addChild(menu, 1);
}

void LoadingScene::showMessage(const char* text) {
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
    m_cancelItem->setEnabled(true);
    switch (m_target) {
        case TargetLocalGame:
            startLocalGame();
            break;
        case TargetLoginServer:
        case TargetRoomServer:
            tw::log("LoadingScene: target %d has no job in this build", static_cast<int>(m_target));
            showMessage("网络游戏暂未开放");
            break;
    }
}

void LoadingScene::startLocalGame() {
    showMessage("正在进入游戏，请稍候...");
    LocalGameProcessCenter* game = LocalGameProcessCenter::gameProcess();
    if (!game) {
        tw::log("LoadingScene: the offline game could not be created");
        return;
    }
    m_cancelItem->setEnabled(false);
    tw::Scene* scene = tw::Scene::create();
    scene->addChild(game);
    tw::Director::getInstance()->replaceScene(scene);
}

void LoadingScene::backItemCallback(tw::Ref*) { leave(); }

void LoadingScene::alertViewOKClickokMenuItemCallback(AlertView*) {}

void LoadingScene::alertViewCancelMenuItemCallback(AlertView*) { leave(); }

void LoadingScene::leave() {
    m_cancelItem->setEnabled(false);
    tw::Director::getInstance()->popScene();
}
