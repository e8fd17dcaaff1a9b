#pragma once

#include <string>

#include "Classes/platform/RoomClientRequestDelegate.h"
#include "Classes/plaza/LoadingSceneLink.h"
#include "Classes/plaza/TargetScenes.h"
#include "Classes/widgets/AlertViewDelegate.h"
#include "engine/core/RefPtr.h"
#include "engine/nodes/Layer.h"

namespace tw {
class MenuItem;
class Ref;
class Scene;
class Texture2D;
}  // namespace tw
class GameMessage;
class GameServerInfo;
class GameSitFailed;
class GlobalUserData;
class PlazaClientRequest;
class RoomClientRequest;
class UserDictionary;

// LoadingScene is the waiting screen between the front end and the tables: a running
// animation, a status text and a cancel button. Half a second after it appears it starts the
// job of its target: log in (or register) and go on to the room list; enter the chosen room
// and find a seat, then go on to the online game; or start the offline game. It shows the
// servers' refusals in alert dialogs, whose button (or the cancel button) pops it again, and
// it is the room client's listener until the online game takes over.
class LoadingScene : public tw::Layer, public AlertViewDelegate, public RoomClientRequestDelegate {
  public:
    static constexpr int kTagStatus = 210;
    static constexpr int kTagRelief = 102;
    static constexpr int kTagRecharge = 103;
    static constexpr long kReliefGoldLimit = 999;
    static constexpr float kJobDelay = 0.5f;
    static constexpr float kFrameWidth = 234;
    static constexpr float kFrameHeight = 45;
    static constexpr int kFrameColumns = 2;
    static constexpr int kFrameRows = 6;
    static constexpr float kFrameDelay = 0.125f;
    static constexpr float kAnimationRest = 1.0f;
    static constexpr const char* kWebsiteKey = "officialWebsite";
    static constexpr const char* kDefaultWebsite = "http://127.0.0.1:7680";

    // A scene holding the loading layer for `target`; none on failure.
    static tw::Scene* sceneWithTargetScene(TargetScenes target);
    // A scene for one job of the front-end screens (the registration flag, the chosen room).
    static tw::Scene* sceneWithJob(const LoadingSceneLink::Job& job);
    // Makes the main menu's local game item open this screen for the offline game.
    static void installAsLocalGameEntry();
    // Makes the main menu's network game item open the login screen, and the front-end
    // screens open this one.
    static void installAsNetworkGameEntry();
    static LoadingScene* layerWithTargetScene(TargetScenes target);
    bool initWithTargetScene(TargetScenes target);
    ~LoadingScene() override;

    void updateUserFace();
    void showMessage(const char* text);
    void backItemCallback(tw::Ref* sender);
    void alertViewOKClickokMenuItemCallback(AlertView* alertView) override;
    void alertViewCancelMenuItemCallback(AlertView* alertView) override;

    // Set before the scene starts.
    void setRegister(bool isRegister) { m_bRegister = isRegister; }
    void setServerInfo(GameServerInfo* server);

    // Login (target 1).
    void addPlazaListener();
    void removePlazaListener();
    void updateServerList(tw::Ref* list);
    void loginServerSuccess();
    void loginServerError(const char* text);

    // Room (target 3).
    void addRoomEventLister();
    void removeRoomEventLister();
    void userComeToRoom(GlobalUserData* user);
    void getTableListInfo(tw::Ref* list);
    void updateUserStatus(GlobalUserData* user);
    void roomSystemMessage(GameMessage* message);
    void logonRoomError(const char* text);
    void userSitFailed(GameSitFailed* failed);
    void RoomClientDisconnectWithError() override;

    TargetScenes target() const { return m_target; }
    tw::MenuItem* cancelItem() const { return m_cancelItem; }
    // The status text shown, or empty.
    std::string statusText() const;
    PlazaClientRequest* plazaClient() const { return m_plazaClient.get(); }
    RoomClientRequest* roomClient() const { return m_roomClient.get(); }
    UserDictionary* userDictionary() const { return m_userDictionary.get(); }
    bool isDisconnected() const { return m_bDisconnected; }

  private:
    void addBackground();
    void addAnimation();
    void addCancelButton();
    void startLogin();
    void startRoom();
    void startLocalGame();
    void goOnToGame();
    void showAlert(const char* title, const std::string& text, int tag, bool withCancel);
    void leave();

    TargetScenes m_target = TargetLocalGame;
    tw::MenuItem* m_cancelItem = nullptr;  // a child of the menu
    tw::RefPtr<tw::Texture2D> m_loadingTexture;
    tw::RefPtr<GameServerInfo> m_server;
    tw::RefPtr<PlazaClientRequest> m_plazaClient;
    tw::RefPtr<RoomClientRequest> m_roomClient;
    tw::RefPtr<UserDictionary> m_userDictionary;
    bool m_bRegister = false;
    bool m_bDisconnected = false;
    bool m_bLeaving = false;  // the next scene (or the pop) is on its way
};
