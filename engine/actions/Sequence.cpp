/*
 * Runs its parts in turn by comparing the elapsed time with the offset at which each begins. A
 * part is started only when step() reaches it, so it finds the target as the earlier parts left
 * it. One step can finish several parts, each stepped to its full length first.
 */
#include "engine/actions/Sequence.h"

#include <algorithm>

namespace tw {

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* sequence = new Sequence(actions);
    sequence->autorelease();
    return sequence;
}

Sequence::Sequence(const std::vector<FiniteTimeAction*>& actions) {
    double offset = 0;
    for (FiniteTimeAction* action : actions) {
        // Null entries are left out of both lists, so an index means the same part in each.
        if (!action) continue;
        m_actions.emplace_back(action);
        m_offsets.push_back(offset);
        offset += action->getDuration();
    }
    m_duration = static_cast<float>(offset);
}

void Sequence::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_current = 0;
    m_currentStarted = false;
    m_done = m_actions.empty();
}

void Sequence::startPart(std::size_t index) {
    m_actions[index]->startWithTarget(m_target);
    m_currentStarted = true;
}

void Sequence::step(double elapsed) {
    // The duration is a float sum of the parts, the offsets a double sum: the two can differ in
    // the last bits. Reaching the duration therefore finishes every part still to run.
    const bool atEnd = elapsed >= static_cast<double>(m_duration);
    while (!m_done) {
        FiniteTimeAction* part = m_actions[m_current].get();
        if (!m_currentStarted) startPart(m_current);
        // With parts of 1 s and 2 s, elapsed 1.5 finishes the first with step(1) and gives the
        // second 0.5.
        double local = elapsed - m_offsets[m_current];
        double length = part->getDuration();
        if (local < length && !atEnd) {
            part->step(local);
            return;
        }
        part->step(length);
        // The part's step can lead to cancel() on the sequence; no later part may start then.
        if (isCancelled()) return;
        part->stop();
        ++m_current;
        m_currentStarted = false;
        m_done = m_current >= m_actions.size();
    }
}

double Sequence::nextEvent() const {
    if (m_done) return kForever;
    // A part that has not started cannot tell its events yet, so its start is the next one.
    if (!m_currentStarted) return m_offsets[m_current];
    return m_offsets[m_current] + m_actions[m_current]->nextEvent();
}

void Sequence::cancel() {
    FiniteTimeAction::cancel();
    // Earlier parts are already stopped and later ones not yet started, so only the running one is
    // cancelled.
    if (!m_done && m_currentStarted) m_actions[m_current]->cancel();
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> parts;
    for (const auto& action : m_actions) parts.push_back(action->clone());
    return create(parts);
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> parts;
    for (auto it = m_actions.rbegin(); it != m_actions.rend(); ++it) {
        parts.push_back((*it)->reverse());
    }
    return create(parts);
}

}  // namespace tw
