#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/nodes/Layer.h"

namespace tw {
class HttpClient;
class HttpResponse;
class MenuItem;
class Ref;
class Scene;
}  // namespace tw

// The main menu, the root scene of the program: network game, local game, the hand history,
// settings and exit, top to bottom (the keys go round them in that order), with the
// application version at the bottom left. Its first update registers the device once
// (DeviceRegistration). When it goes away it unloads the effects the start scene preloaded.
class MainSysMenu : public tw::Layer {
  public:
    static constexpr const char* kBackground = "HelloWorld.png";
    static constexpr float kTopItemY = 245;
    static constexpr float kItemSpacing = 55;
    // The items in their screen order, top to bottom.
    enum Item { kNetworkItem, kLocalItem, kHistoryItem, kSettingsItem, kExitItem, kItemCount };

    static tw::Scene* scene();
    static MainSysMenu* node();
    // The pictures the menu shows, in the order it loads them.
    static std::vector<std::string> pictureNames();

    // Makes the scene the local game item opens. The program installs the offline game's
    // loading screen, so the menu does not depend on the game scenes it leads to; until one is
    // installed the item says the local game is not open.
    using SceneMaker = std::function<tw::Scene*()>;
    static void setLocalGameScene(SceneMaker maker);
    // The same for the network game item (the login scene); until one is installed the item
    // says online play is not open.
    static void setNetworkGameScene(SceneMaker maker);
    // The same for the hand history item.
    static void setHistoryScene(SceneMaker maker);
    ~MainSysMenu() override;

    bool init();
    // Logs when the menu first appears, with the time since start (start-up is measured by it).
    void onEnter() override;
    void update(float dt) override;
    static void onHttpRequestCompleted(tw::HttpClient* sender, tw::HttpResponse* response);

    void networkGameCallback(tw::Ref* sender);
    void LocalGameCallback(tw::Ref* sender);
    void SettingsCallback(tw::Ref* sender);
    void menuCloseCallback(tw::Ref* sender);
    void historyCallback(tw::Ref* sender);
    // Unloads the effects of SoundEffectList, in its order.
    static void unloadEffect();

    // The x of the items' left edges in a window `winWidth` wide, for items `itemWidth` wide.
    static float itemX(float winWidth, float itemWidth);
    tw::MenuItem* getItem(int index) const { return m_pItems[index]; }

  private:
    void addMenu(float winWidth);
    void addVersionLabel();
    // Opens the login scene of the network game path.
    void openNetworkGame();
    // Opens the offline game against two computer players.
    void openLocalGame();

    tw::MenuItem* m_pItems[kItemCount] = {};  // children of the menu, in Item order
    bool m_bShownOnce = false;
};
