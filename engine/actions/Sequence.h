#pragma once

#include <initializer_list>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/core/RefPtr.h"

namespace tw {

// Runs finite actions one after the other on the same target. Parts that end at the same
// moment as the next begins run in order within that moment.
class Sequence : public FiniteTimeAction {
  public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    explicit Sequence(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    void step(double elapsed) override;
    double nextEvent() const override;
    bool isDone() const override { return m_done; }
    void cancel() override;
    Sequence* clone() const override;
    // The parts reversed, in reverse order.
    Sequence* reverse() const override;

  private:
    void startPart(std::size_t index);

    std::vector<RefPtr<FiniteTimeAction>> m_actions;
    std::vector<double> m_offsets;  // start of each part
    std::size_t m_current = 0;
    bool m_currentStarted = false;
    bool m_done = false;
};

}  // namespace tw
