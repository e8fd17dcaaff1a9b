#pragma once

#include "engine/nodes/Layer.h"

namespace tw {
class Ref;
class Scene;
}  // namespace tw

class SettingsLayer;

// The settings scene reached from the main menu: a background, the title "游戏设置", a back
// button, a logout button that forgets the remembered account, and the settings panel. Back
// pops the scene; the panel saves as it leaves the stage.
class GameSettingsLayer : public tw::Layer {
  public:
    static tw::Scene* scene();
    static GameSettingsLayer* node();

    bool init();
    void backCallback(tw::Ref* sender);
    // Clears the remembered account and automatic login from the stored settings.
    void logoutCallback(tw::Ref* sender);

    SettingsLayer* getSettingsLayer() const { return m_pSettingsLayer; }

  private:
    void addMenu(float winWidth, float winHeight);

    SettingsLayer* m_pSettingsLayer = nullptr;  // a child
};
