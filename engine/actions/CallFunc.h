#pragma once

#include <functional>

#include "engine/actions/Action.h"

namespace tw {

class Node;

// Calls a function once.
class CallFunc : public ActionInstant {
  public:
    static CallFunc* create(std::function<void()> call);
    explicit CallFunc(std::function<void()> call) : m_call(std::move(call)) {}
    void execute() override;
    CallFunc* clone() const override;

  private:
    std::function<void()> m_call;
};

// Calls a function with the action's target.
class CallFuncN : public ActionInstant {
  public:
    static CallFuncN* create(std::function<void(Node*)> call);
    explicit CallFuncN(std::function<void(Node*)> call) : m_call(std::move(call)) {}
    void execute() override;
    CallFuncN* clone() const override;

  private:
    std::function<void(Node*)> m_call;
};

// Calls a function with the action's target and a data pointer given at creation.
class CallFuncND : public ActionInstant {
  public:
    static CallFuncND* create(std::function<void(Node*, void*)> call, void* data);
    CallFuncND(std::function<void(Node*, void*)> call, void* data)
        : m_call(std::move(call)), m_data(data) {}
    void execute() override;
    CallFuncND* clone() const override;

  private:
    std::function<void(Node*, void*)> m_call;
    void* m_data;
};

}  // namespace tw
