#pragma once

#include "engine/actions/Action.h"

namespace tw {

// Scales the target to the given factors over the duration.
class ScaleTo : public ActionInterval {
  public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    ScaleTo(float duration, float scaleX, float scaleY);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleTo* clone() const override;
    // Scales back from the end factors to those the target had when this action started
    // (to 1 when it has not started).
    ScaleTo* reverse() const override;

  protected:
    float m_endX;
    float m_endY;
    float m_startX = 1;
    float m_startY = 1;
};

// Multiplies the target's scale by the given factors over the duration.
class ScaleBy : public ScaleTo {
  public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    ScaleBy(float duration, float scaleX, float scaleY);

    void startWithTarget(Node* target) override;
    ScaleBy* clone() const override;
    ScaleBy* reverse() const override;

  private:
    float m_byX;
    float m_byY;
};

}  // namespace tw
