/*
 * Runs a stored callable when the action is stepped, passing it nothing, the target, or the target
 * and a raw pointer. An empty callable makes the step do nothing.
 */
#include "engine/actions/CallFunc.h"

namespace tw {

CallFunc* CallFunc::create(std::function<void()> call) {
    auto* action = new CallFunc(std::move(call));
    action->autorelease();
    return action;
}

void CallFunc::execute() {
    if (m_call) m_call();
}

CallFunc* CallFunc::clone() const { return create(m_call); }

CallFuncN* CallFuncN::create(std::function<void(Node*)> call) {
    auto* action = new CallFuncN(std::move(call));
    action->autorelease();
    return action;
}

void CallFuncN::execute() {
    if (m_call) m_call(m_target);
}

CallFuncN* CallFuncN::clone() const { return create(m_call); }

CallFuncND* CallFuncND::create(std::function<void(Node*, void*)> call, void* data) {
    auto* action = new CallFuncND(std::move(call), data);
    action->autorelease();
    return action;
}

void CallFuncND::execute() {
    if (m_call) m_call(m_target, m_data);
}

// The copy shares the data pointer, which is not freed here, so it must stay valid until the last
// copy has run.
CallFuncND* CallFuncND::clone() const { return create(m_call, m_data); }

}  // namespace tw
