/*
 * Plays an inner action round after round, a set number of times or without end. Both loops are
 * given the total elapsed time, take off the finished rounds and pass the remainder on, so one
 * large step can finish several rounds. Each round starts, steps and stops the same inner object.
 */
#include "engine/actions/Repeat.h"

namespace tw {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action) return nullptr;
    auto* repeat = new Repeat(action, times);
    repeat->autorelease();
    return repeat;
}

Repeat::Repeat(FiniteTimeAction* action, unsigned times) : m_inner(action), m_times(times) {
    m_duration = action->getDuration() * static_cast<float>(times);
}

void Repeat::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_count = 0;
    // Zero rounds are done at once, and the inner action is not even started.
    m_done = m_times == 0;
    if (!m_done) m_inner->startWithTarget(target);
}

void Repeat::step(double elapsed) {
    double length = m_inner->getDuration();
    // The duration is a float product, the rounds' starts double products: reaching the
    // duration finishes every round still to run.
    const bool atEnd = elapsed >= static_cast<double>(m_duration);
    while (!m_done) {
        // With three rounds of 0.5 s and elapsed 1.2, rounds 0 and 1 are stepped to their full
        // length and round 2 gets 0.2.
        double local = elapsed - length * m_count;
        if (local < length && !atEnd) {
            m_inner->step(local);
            return;
        }
        m_inner->step(length);
        // The inner step can lead to cancel() on this action; no stop and no new round may follow
        // then.
        if (isCancelled()) return;
        m_inner->stop();
        if (++m_count >= m_times) {
            m_done = true;
            return;
        }
        m_inner->startWithTarget(m_target);
    }
}

double Repeat::nextEvent() const {
    if (m_done) return kForever;
    // The inner action counts from the start of its round, so the finished rounds are added: after
    // two rounds of 0.5 s, an inner event at 0.3 lies at 1.3.
    return static_cast<double>(m_inner->getDuration()) * m_count + m_inner->nextEvent();
}

void Repeat::cancel() {
    FiniteTimeAction::cancel();
    m_inner->cancel();
}

// The inner action is copied too, as two repeats sharing one would restart each other's rounds.
Repeat* Repeat::clone() const { return create(m_inner->clone(), m_times); }

Repeat* Repeat::reverse() const { return create(m_inner->reverse(), m_times); }

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    if (!action) return nullptr;
    auto* repeat = new RepeatForever(action);
    repeat->autorelease();
    return repeat;
}

RepeatForever::RepeatForever(FiniteTimeAction* action) : m_inner(action) {}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_count = 0;
    m_inner->startWithTarget(target);
}

void RepeatForever::step(double elapsed) {
    double length = m_inner->getDuration();
    // An action without duration runs once per step, or it would repeat without end at once.
    if (length <= 0) {
        m_inner->step(0);
        if (isCancelled()) return;
        m_inner->stop();
        // Readies the next round, which is not stepped before the next call.
        m_inner->startWithTarget(m_target);
        return;
    }
    while (true) {
        double local = elapsed - length * static_cast<double>(m_count);
        if (local < length) {
            m_inner->step(local);
            return;
        }
        m_inner->step(length);
        if (isCancelled()) return;
        m_inner->stop();
        ++m_count;
        m_inner->startWithTarget(m_target);
    }
}

double RepeatForever::nextEvent() const {
    double length = m_inner->getDuration();
    if (length <= 0) return kForever;
    return length * static_cast<double>(m_count) + m_inner->nextEvent();
}

void RepeatForever::cancel() {
    Action::cancel();
    m_inner->cancel();
}

RepeatForever* RepeatForever::clone() const { return create(m_inner->clone()); }

}  // namespace tw
