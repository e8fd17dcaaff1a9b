/*
 * Wraps a finite action in a loop, limited or endless. Each loop holds a reference to its inner
 * action and a count of finished rounds, from which it works out where the current round began.
 * The limited loop is itself a finite action and can be nested in another; the endless one is not.
 */
#pragma once

#include "engine/actions/Action.h"
#include "engine/core/RefPtr.h"

namespace tw {

// Runs a finite action a number of times in a row.
class Repeat : public FiniteTimeAction {
  public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    Repeat(FiniteTimeAction* action, unsigned times);

    void startWithTarget(Node* target) override;
    void step(double elapsed) override;
    double nextEvent() const override;
    bool isDone() const override { return m_done; }
    void cancel() override;
    Repeat* clone() const override;
    Repeat* reverse() const override;
    FiniteTimeAction* getInnerAction() const { return m_inner.get(); }

  private:
    RefPtr<FiniteTimeAction> m_inner;
    unsigned m_times;
    // Finished rounds, back to 0 on each start; a new round begins only while this is below
    // m_times.
    unsigned m_count = 0;
    bool m_done = false;
};

// Runs a finite action again and again until stopped.
class RepeatForever : public Action {
  public:
    static RepeatForever* create(FiniteTimeAction* action);
    explicit RepeatForever(FiniteTimeAction* action);

    void startWithTarget(Node* target) override;
    void step(double elapsed) override;
    double nextEvent() const override;
    bool isDone() const override { return false; }
    void cancel() override;
    RepeatForever* clone() const override;
    FiniteTimeAction* getInnerAction() const { return m_inner.get(); }

  private:
    RefPtr<FiniteTimeAction> m_inner;
    unsigned long m_count = 0;
};

}  // namespace tw
