#pragma once

#include <limits>

#include "engine/core/Ref.h"

namespace tw {

class Node;

// An action changes a node over time. It is started on a target by Node::runAction and then
// advanced along the main scheduler's timeline: step(elapsed) brings it to the state `elapsed`
// seconds after its start. Actions with discrete moments (the end of a finite action, the
// boundaries inside a sequence, an instant action) report them through nextEvent(), and the
// ActionManager runs each such moment at its exact time on the scheduler, so that actions and
// delayed calls of equal delays started in the same frame finish in the order they started.
class Action : public Ref {
  public:
    static constexpr int kInvalidTag = -1;
    static constexpr double kForever = std::numeric_limits<double>::infinity();

    virtual void startWithTarget(Node* target);
    virtual void stop();
    // Advances to `elapsed` seconds after the start, running every discrete moment up to it.
    virtual void step(double elapsed) = 0;
    // Seconds after the start of the next discrete moment not yet run; kForever when none.
    virtual double nextEvent() const = 0;
    // Marks the action as stopped from outside (its node stopped it); a composite action
    // does not go on to its next part after that.
    virtual void cancel() { m_cancelled = true; }
    bool isCancelled() const { return m_cancelled; }
    virtual bool isDone() const = 0;
    // A fresh copy, not started.
    virtual Action* clone() const = 0;

    Node* getTarget() const { return m_target; }
    Node* getOriginalTarget() const { return m_originalTarget; }
    void setTag(int tag) { m_tag = tag; }
    int getTag() const { return m_tag; }

  protected:
    Node* m_target = nullptr;
    Node* m_originalTarget = nullptr;

  private:
    int m_tag = kInvalidTag;
    bool m_cancelled = false;
};

// An action with a known duration (0 for instant actions).
class FiniteTimeAction : public Action {
  public:
    float getDuration() const { return m_duration; }
    void setDuration(float duration) { m_duration = duration; }
    FiniteTimeAction* clone() const override = 0;
    // The action played backwards, where that makes sense; a clone otherwise.
    virtual FiniteTimeAction* reverse() const;

  protected:
    float m_duration = 0;
};

// A finite action spread over its duration: update(t) receives the progress 0..1.
class ActionInterval : public FiniteTimeAction {
  public:
    void startWithTarget(Node* target) override;
    void step(double elapsed) override;
    double nextEvent() const override;
    bool isDone() const override { return m_done; }
    // Progress 0..1 of the action.
    virtual void update(float t) = 0;
    double getElapsed() const { return m_elapsed; }

  protected:
    explicit ActionInterval(float duration);

  private:
    double m_elapsed = 0;
    bool m_done = false;
};

// An action that happens at once (a call, show, hide, remove).
class ActionInstant : public FiniteTimeAction {
  public:
    void startWithTarget(Node* target) override;
    void step(double elapsed) override;
    double nextEvent() const override;
    bool isDone() const override { return m_done; }
    // What the action does.
    virtual void execute() = 0;

  private:
    bool m_done = false;
};

}  // namespace tw
