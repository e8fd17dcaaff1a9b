/*
 * Gives a node a timed change of opacity, either to a chosen value or between the fixed ends 0 and
 * 255. The two fixed fades each declare a reverse(), while FadeTo declares none and keeps its own
 * start and end values.
 */
#pragma once

#include <cstdint>

#include "engine/actions/Action.h"

namespace tw {

// Changes the target's opacity to a value over the duration.
class FadeTo : public ActionInterval {
  public:
    static FadeTo* create(float duration, std::uint8_t opacity);
    FadeTo(float duration, std::uint8_t opacity);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    FadeTo* clone() const override;

  private:
    std::uint8_t m_end;
    // Holds 255, the top of the 8-bit range, until another start value is stored.
    std::uint8_t m_start = 255;
};

// From opacity 0 to 255.
class FadeIn : public ActionInterval {
  public:
    static FadeIn* create(float duration);
    explicit FadeIn(float duration) : ActionInterval(duration) {}
    void update(float t) override;
    FadeIn* clone() const override;
    FiniteTimeAction* reverse() const override;
};

// From opacity 255 to 0.
class FadeOut : public ActionInterval {
  public:
    static FadeOut* create(float duration);
    explicit FadeOut(float duration) : ActionInterval(duration) {}
    void update(float t) override;
    FadeOut* clone() const override;
    FiniteTimeAction* reverse() const override;
};

}  // namespace tw
