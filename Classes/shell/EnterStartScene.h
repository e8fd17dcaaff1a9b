#pragma once

#include "engine/nodes/Layer.h"

namespace tw {
class Scene;
}

// The first scene: the start picture, shown while every sound effect is preloaded, then the
// main menu in its place without a transition. The preloading waits for the frame after the
// first, so that the picture is on the screen while the sounds load.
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
};
