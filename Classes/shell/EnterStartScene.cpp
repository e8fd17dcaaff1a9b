#include "Classes/shell/EnterStartScene.h"

#include "Classes/shell/MainSysMenu.h"
#include "Classes/shell/SoundEffectList.h"
#include "Classes/widgets/GetScaleX.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/core/Create.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/scenes/Director.h"

tw::Scene* EnterStartScene::scene() {
    tw::Scene* scene = tw::Scene::create();
    EnterStartScene* layer = node();
    if (layer != nullptr) scene->addChild(layer);
    return scene;
}

EnterStartScene* EnterStartScene::node() {
    return tw::create<EnterStartScene>(&EnterStartScene::init);
}

bool EnterStartScene::init() {
    const tw::Size win = tw::Director::getInstance()->getWinSize();
    auto* picture = tw::Sprite::create(kStartPicture);
    picture->setScaleX(GetScaleX());
    picture->setPosition(win.width / 2, win.height / 2);
    addChild(picture, 0);
    scheduleUpdate();
    return true;
}

void EnterStartScene::update(float /*dt*/) {
    // The first update runs before the first frame is drawn; load once the picture shows.
    if (++m_nUpdates < 2) return;
    if (!m_pMenu) {
        preloadEffect();
        m_pMenu = MainSysMenu::scene();
    }
    // The backend may still be loading effects in the background: the menu waits for them.
    if (tw::SimpleAudioEngine::getInstance()->pendingEffectLoads() > 0) return;
    unscheduleUpdate();
    tw::Director::getInstance()->replaceScene(m_pMenu.get(), false);
}

void EnterStartScene::preloadEffect() {
    tw::SimpleAudioEngine* audio = tw::SimpleAudioEngine::getInstance();
    for (const std::string& name : SoundEffectList::allEffects()) audio->preloadEffect(name);
}
