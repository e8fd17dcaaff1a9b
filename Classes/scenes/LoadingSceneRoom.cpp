// The room job of the waiting screen: enter the chosen room, find a seat, then go on to the
// online game, which takes over the room client and the room's users.
#include "Classes/net/TextObject.h"
#include "Classes/platform/GameMessage.h"
#include "Classes/platform/GameServerInfo.h"
#include "Classes/platform/GameSitFailed.h"
#include "Classes/platform/PlatformCommands.h"
#include "Classes/platform/PlatformEvents.h"
#include "Classes/platform/RoomClientRequest.h"
#include "Classes/platform/UserDictionary.h"
#include "Classes/platform/WireText.h"
#include "Classes/scenes/LoadingScene.h"
#include "Classes/scenes/NetwrokProcessCenter.h"
#include "Classes/shell/GameApplication.h"
#include "Classes/widgets/AlertView.h"
#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Scene.h"
#include "engine/scenes/Director.h"
#include "engine/storage/UserDefault.h"

namespace {
constexpr WORD kAnyPlace = 0xFFFF;
// Message bits that this screen shows in a dialog: close the room, close the game, a
// dialog message, and a plain message.
constexpr WORD kShownMessageBits = 0x4000 | 0x1000 | 0x2000 | 0x0002;

// Returns the application's own object, not a copy: what userComeToRoom and updateUserStatus write
// into it is seen by the whole program. It is null without an application, so callers test it.
GlobalUserData* ownRecord() {
    GameApplication* app = GameApplication::shared();
    return app ? app->getUserData() : nullptr;
}
}  // namespace

void LoadingScene::startRoom() {
    showMessage("正在进入房间，请稍候...");
    if (!m_server) {
        tw::log("LoadingScene: no room chosen");
        return;
    }
    // The dictionary must exist before the observers are added, because userComeToRoom drops users
    // while there is none.
    m_userDictionary = tw::RefPtr<UserDictionary>::adopt(new UserDictionary());
    m_roomClient = tw::RefPtr<RoomClientRequest>::adopt(new RoomClientRequest(m_server.get()));
    m_roomClient->setDelegate(this);
    addRoomEventLister();
}

// Each payload is cast to the type its handler expects. An object of another type becomes null, or
// an empty text for the logon error, and the handler then returns. The lambdas hold a bare this,
// so an event added here must also be added to removeRoomEventLister, or it could call a destroyed
// screen.
void LoadingScene::addRoomEventLister() {
    tw::NotificationCenter& center = tw::NotificationCenter::shared();
    center.addObserver(this, EVENT_USER_COME, [this](tw::Ref* object) {
        userComeToRoom(dynamic_cast<GlobalUserData*>(object));
    });
    center.addObserver(this, EVENT_TABLE_INFO, [this](tw::Ref* list) { getTableListInfo(list); });
    center.addObserver(this, EVENT_USER_STATUS, [this](tw::Ref* object) {
        updateUserStatus(dynamic_cast<GlobalUserData*>(object));
    });
    center.addObserver(this, EVENT_ROOM_SYSTEM_MESSAGE, [this](tw::Ref* object) {
        roomSystemMessage(dynamic_cast<GameMessage*>(object));
    });
    center.addObserver(this, EVENT_LOGON_ERROR, [this](tw::Ref* object) {
        auto* text = dynamic_cast<TextObject*>(object);
        logonRoomError(text ? text->getCString() : "");
    });
    center.addObserver(this, EVENT_SIT_FAILED, [this](tw::Ref* object) {
        userSitFailed(dynamic_cast<GameSitFailed*>(object));
    });
}

// Runs from goOnToGame, leave and the destructor, so it is called more than once, and also on
// screens that never entered a room.
void LoadingScene::removeRoomEventLister() {
    tw::NotificationCenter& center = tw::NotificationCenter::shared();
    for (const char* name : {EVENT_USER_COME, EVENT_TABLE_INFO, EVENT_USER_STATUS,
                             EVENT_ROOM_SYSTEM_MESSAGE, EVENT_LOGON_ERROR, EVENT_SIT_FAILED}) {
        center.removeObserver(this, name);
    }
}

void LoadingScene::userComeToRoom(GlobalUserData* user) {
    if (!user || !m_userDictionary) return;
    // Every user is kept, not just the own one, because goOnToGame hands the dictionary to the
    // online game.
    m_userDictionary->setUser(user);
    GlobalUserData* own = ownRecord();
    if (!own || own->dwUserID != user->dwUserID) return;
    own->takeRoomRecord(*user);
}

// Already seated (as after a lost connection): straight on to the game; otherwise any seat.
void LoadingScene::getTableListInfo(tw::Ref*) {
    showMessage("正在进入游戏，请稍候...");
    GlobalUserData* own = ownRecord();
    if (!own || !m_roomClient) return;
    if (own->wTableID == INVALID_TABLE) {
        // Nothing more happens here after the request. updateUserStatus goes on to the game once
        // the own status names a table, and a refusal comes to userSitFailed.
        m_roomClient->SendSitDownPacketTable(kAnyPlace, kAnyPlace, "");
    } else {
        goOnToGame();
    }
}

void LoadingScene::updateUserStatus(GlobalUserData* status) {
    if (!status) return;
    // The dictionary's user and the application's own record are separate objects, so the own
    // user's seat is taken over twice. The dictionary comes first, so that it is up to date when
    // goOnToGame passes it on.
    if (GlobalUserData* user =
            m_userDictionary ? m_userDictionary->userWithID(status->dwUserID) : nullptr) {
        user->takeSeat(*status);
    }
    GlobalUserData* own = ownRecord();
    if (!own || own->dwUserID != status->dwUserID) return;
    own->takeSeat(*status);
    if (own->wTableID != INVALID_TABLE) goOnToGame();
}

// Once only: the table states and the own status change may both lead here.
void LoadingScene::goOnToGame() {
    if (m_bLeaving) return;
    m_cancelItem->setEnabled(false);
    NetwrokProcessCenter* game = NetwrokProcessCenter::processWithClientRequest(
        m_roomClient.get(), m_server.get(), m_userDictionary.get());
    if (!game) {
        tw::log("LoadingScene: the online game could not be created");
        return;
    }
    // Set only once the game exists: after a failed creation the flag is still false, and a later
    // table or status event can try again.
    m_bLeaving = true;
    removeRoomEventLister();
    // The loss of the connection was reported to this screen, so the game has to be told of it.
    game->setDisconnected(m_bDisconnected);
    tw::Scene* scene = tw::Scene::create();
    scene->addChild(game);
    tw::Director::getInstance()->replaceScene(scene);
}

void LoadingScene::roomSystemMessage(GameMessage* message) {
    // The mask adds up to 0x7002. A type of 0x0001 shares no bit with it and is dropped, while
    // 0x2001 shares 0x2000 and is shown.
    if (!message || (message->wMessageType & kShownMessageBits) == 0) return;
    showAlert("系统消息", std::string(fieldText(message->szContent, sizeof message->szContent)), 0,
              false);
}

void LoadingScene::logonRoomError(const char* text) {
    if (!text || !*text) return;
    showAlert("进入房间失败", text, 0, false);
}

void LoadingScene::userSitFailed(GameSitFailed* failed) {
    if (!failed) return;
    const std::string reason(fieldText(failed->szDescribe, sizeof failed->szDescribe));
    if (!failed->cbLackGold) {
        showAlert("系统消息", reason, 0, false);
        return;
    }
    const GlobalUserData* own = ownRecord();
    const long gold = own ? own->UserScore.lGold : 0;
    // With 999 gold or less the OK button asks for relief, from 1000 on it leads to the recharge
    // hint. Without an own record the gold counts as 0, which means relief.
    showAlert("系统消息", reason, gold > kReliefGoldLimit ? kTagRecharge : kTagRelief, true);
}

void LoadingScene::RoomClientDisconnectWithError() {
    tw::log("LoadingScene:用户掉线.....");
    // Only noted here; goOnToGame passes it on if the game is still reached.
    m_bDisconnected = true;
    showAlert("进入房间失败", SERVER_CONNECT_FAILED_TEXT, 0, false);
}

void LoadingScene::alertViewOKClickokMenuItemCallback(AlertView* alert) {
    if (!alert) return;
    if (alert->getTag() == kTagRelief) {
        if (m_roomClient) m_roomClient->sendUserPoor();
    } else if (alert->getTag() == kTagRecharge) {
        const std::string site =
            tw::UserDefault::shared().getStringForKey(kWebsiteKey, kDefaultWebsite);
        // This second alert has tag 0, which matches neither branch above, so its OK button
        // doesn't open a third.
        showAlert("充值提示", "充值请上官方网站" + site + "进行充值", 0, false);
    }
}
