#pragma once

#include <string>

#include "Classes/widgets/AlertViewDelegate.h"
#include "engine/core/RefPtr.h"
#include "engine/nodes/Layer.h"

namespace tw {
class MenuItem;
class Ref;
class Scene;
class Texture2D;
}  // namespace tw

// Where the waiting screen leads (2 is not used).
enum TargetScenes {
    TargetLoginServer = 1,
    TargetRoomServer = 3,
    TargetLocalGame = 4,
};

// LoadingScene is the waiting screen between the front end and the tables: a running
// animation, a status text and a cancel button. Half a second after it appears it starts the
// job of its target and, when the job is done, replaces itself with the next scene. The local
// game's job creates the offline game scene at once; the jobs of the network targets are added
// with the network game path, and until then such a target only says it is not available.
class LoadingScene : public tw::Layer, public AlertViewDelegate {
  public:
    static constexpr int kTagStatus = 210;
    static constexpr float kJobDelay = 0.5f;
    static constexpr float kFrameWidth = 234;
    static constexpr float kFrameHeight = 45;
    static constexpr int kFrameColumns = 2;
    static constexpr int kFrameRows = 6;
    static constexpr float kFrameDelay = 0.125f;
    static constexpr float kAnimationRest = 1.0f;

    // A scene holding the loading layer for `target`; none on failure.
    static tw::Scene* sceneWithTargetScene(TargetScenes target);
    // Makes the main menu's local game item open this screen for the offline game.
    static void installAsLocalGameEntry();
    static LoadingScene* layerWithTargetScene(TargetScenes target);
    bool initWithTargetScene(TargetScenes target);
    ~LoadingScene() override;

    void updateUserFace();
    void showMessage(const char* text);
    void backItemCallback(tw::Ref* sender);
    void alertViewOKClickokMenuItemCallback(AlertView* alertView) override;
    void alertViewCancelMenuItemCallback(AlertView* alertView) override;

    TargetScenes target() const { return m_target; }
    tw::MenuItem* cancelItem() const { return m_cancelItem; }
    // The status text shown, or empty.
    std::string statusText() const;

  private:
    void addBackground();
    void addAnimation();
    void addCancelButton();
    void startLocalGame();
    void leave();

    TargetScenes m_target = TargetLocalGame;
    tw::MenuItem* m_cancelItem = nullptr;  // a child of the menu
    tw::RefPtr<tw::Texture2D> m_loadingTexture;
};
