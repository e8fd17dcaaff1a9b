// The login job of the waiting screen: log in or register at the login server, then go on
// to the room list.
#include "Classes/net/TextObject.h"
#include "Classes/platform/PlatformEvents.h"
#include "Classes/platform/PlazaClientRequest.h"
#include "Classes/platform/WireText.h"
#include "Classes/plaza/GamePlazaScene.h"
#include "Classes/scenes/LoadingScene.h"
#include "engine/core/NotificationCenter.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Scene.h"
#include "engine/scenes/Director.h"

namespace {
constexpr std::size_t kMaxErrorText = 255;
}  // namespace

// The notifications come first, so that a host that does not resolve is reported here.
void LoadingScene::startLogin() {
    showMessage("正在登录，请稍候...");
    addPlazaListener();
    m_plazaClient = tw::RefPtr<PlazaClientRequest>::adopt(new PlazaClientRequest());
    if (m_bRegister) {
        m_plazaClient->sendUserRegisterPacker();
    } else {
        m_plazaClient->sendUserLoginPacker();
    }
}

void LoadingScene::addPlazaListener() {
    tw::NotificationCenter& center = tw::NotificationCenter::shared();
    center.addObserver(this, EVENT_LIST_FINISH, [this](tw::Ref* list) { updateServerList(list); });
    center.addObserver(this, EVENT_SERVER_SUCCESS, [this](tw::Ref*) { loginServerSuccess(); });
    center.addObserver(this, EVENT_SERVER_ERROR, [this](tw::Ref* object) {
        auto* text = dynamic_cast<TextObject*>(object);
        loginServerError(text ? text->getCString() : "");
    });
}

void LoadingScene::removePlazaListener() {
    tw::NotificationCenter& center = tw::NotificationCenter::shared();
    center.removeObserver(this, EVENT_LIST_FINISH);
    center.removeObserver(this, EVENT_SERVER_SUCCESS);
    center.removeObserver(this, EVENT_SERVER_ERROR);
}

void LoadingScene::loginServerSuccess() {
    m_cancelItem->setEnabled(false);
    showMessage("登录成功，准备进入大厅...");
}

void LoadingScene::updateServerList(tw::Ref* list) {
    if (m_bLeaving) return;
    GamePlazaScene* plaza = GamePlazaScene::gameWithServerList(dynamic_cast<GameServerList*>(list));
    if (!plaza) return;
    m_bLeaving = true;
    removePlazaListener();
    tw::Scene* scene = tw::Scene::create();
    scene->addChild(plaza);
    tw::Director::getInstance()->replaceScene(scene);
}

// A refusal without a text leaves the status as it is; the cancel button still pops back.
void LoadingScene::loginServerError(const char* text) {
    if (m_bLeaving || !text || !*text) return;
    m_cancelItem->setEnabled(false);
    const std::string message(text);
    showAlert("登陆失败", message.substr(0, utf8FitLength(message, kMaxErrorText)), 0, false);
}
