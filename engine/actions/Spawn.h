#pragma once

#include <initializer_list>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/core/RefPtr.h"

namespace tw {

// Runs finite actions at the same time on the same target; lasts as long as the longest.
class Spawn : public FiniteTimeAction {
  public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    explicit Spawn(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    void step(double elapsed) override;
    double nextEvent() const override;
    bool isDone() const override { return m_done; }
    void cancel() override;
    Spawn* clone() const override;
    Spawn* reverse() const override;

  private:
    std::vector<RefPtr<FiniteTimeAction>> m_actions;
    bool m_done = false;
};

}  // namespace tw
