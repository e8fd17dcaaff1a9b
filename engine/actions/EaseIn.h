#pragma once

#include "engine/actions/Action.h"
#include "engine/core/RefPtr.h"

namespace tw {

// Runs an interval action with its progress bent by t^rate: slow at first, then faster.
class EaseIn : public ActionInterval {
  public:
    static EaseIn* create(ActionInterval* action, float rate);
    EaseIn(ActionInterval* action, float rate);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    EaseIn* clone() const override;
    EaseIn* reverse() const override;
    ActionInterval* getInnerAction() const { return m_inner.get(); }

  private:
    RefPtr<ActionInterval> m_inner;
    float m_rate;
};

}  // namespace tw
