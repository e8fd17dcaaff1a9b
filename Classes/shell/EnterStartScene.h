#pragma once

#include "engine/core/RefPtr.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"

// The first scene: the start picture, shown while every sound effect is preloaded, then the
// main menu in its place without a transition once every effect is in. The preloading waits
// for the frame after the first, so that the picture is on the screen while the sounds load;
// the menu is made meanwhile.
class EnterStartScene : public tw::Layer {
  public:
    static constexpr const char* kStartPicture = "startimage.png";

    static tw::Scene* scene();
    static EnterStartScene* node();

    bool init();
    void update(float dt) override;
    // Preloads the effects of SoundEffectList, in its order.
    static void preloadEffect();

  private:
    int m_nUpdates = 0;
    tw::RefPtr<tw::Scene> m_pMenu;  // made with the preloads, shown when they are done
};
