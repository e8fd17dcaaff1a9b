#pragma once

#include "engine/actions/Action.h"

namespace tw {

// Turns the target to an angle (degrees, clockwise, the short way round).
class RotateTo : public ActionInterval {
  public:
    static RotateTo* create(float duration, float degrees);
    RotateTo(float duration, float degrees);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateTo* clone() const override;

  private:
    float m_end;
    float m_start = 0;
    float m_delta = 0;
};

// Turns the target by an angle (degrees, clockwise).
class RotateBy : public ActionInterval {
  public:
    static RotateBy* create(float duration, float degrees);
    RotateBy(float duration, float degrees);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateBy* clone() const override;
    RotateBy* reverse() const override;

  private:
    float m_delta;
    float m_start = 0;
};

}  // namespace tw
