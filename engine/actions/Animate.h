#pragma once

#include "engine/actions/Action.h"
#include "engine/core/RefPtr.h"
#include "engine/nodes/Animation.h"

namespace tw {

class SpriteFrame;

// Shows an animation's frames on a Sprite target: frame i during [i, i+1) x delayPerUnit,
// the last frame at the end (or the original frame, if the animation restores it).
class Animate : public ActionInterval {
  public:
    static Animate* create(Animation* animation);
    explicit Animate(Animation* animation);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Animate* clone() const override;
    // The frames in reverse order, with the same delay.
    Animate* reverse() const override;
    Animation* getAnimation() const { return m_animation.get(); }

  private:
    RefPtr<Animation> m_animation;
    RefPtr<SpriteFrame> m_originalFrame;
    int m_shownFrame = -1;
};

}  // namespace tw
