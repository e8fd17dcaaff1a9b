#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/core/RefPtr.h"

namespace tw {

class Node;
class Scheduler;

// Runs the actions of every node on the main scheduler: once per frame each running action is
// advanced to the frame's time, and each discrete moment of an action (see Action::nextEvent)
// runs as a delayed call at its exact due time. Actions of a paused target keep their
// progress and continue from it when the target is resumed.
class ActionManager {
  public:
    static ActionManager& shared();
    explicit ActionManager(Scheduler& scheduler);
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, Node* target) const;
    unsigned numberOfRunningActionsInTarget(Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    std::size_t size() const { return m_running.size(); }

  private:
    struct Running {
        RefPtr<Action> action;
        Node* target;
        double start;        // scheduler time of elapsed 0
        double pausedAt;     // elapsed when paused; negative while running
        double lastElapsed;  // where the action was last stepped to
        std::uint64_t id;
    };
    void frameUpdate(float dt);
    void scheduleEvents(Running& running, bool withFinish);
    void runEvent(std::uint64_t id, double eventElapsed);
    void finish(std::uint64_t id);
    void ensureUpdate();
    Running* find(std::uint64_t id);
    void erase(std::uint64_t id);

    Scheduler& m_scheduler;
    std::map<std::uint64_t, Running> m_running;  // by start order
    std::uint64_t m_nextId = 1;
    double m_frameEnd = 0;
    bool m_updateRegistered = false;
};

}  // namespace tw
