#pragma once

#include "engine/actions/Action.h"
#include "engine/nodes/Geometry.h"

namespace tw {

// Makes the target visible.
class Show : public ActionInstant {
  public:
    static Show* create();
    void execute() override;
    Show* clone() const override;
    FiniteTimeAction* reverse() const override;
};

// Makes the target invisible.
class Hide : public ActionInstant {
  public:
    static Hide* create();
    void execute() override;
    Hide* clone() const override;
    FiniteTimeAction* reverse() const override;
};

// Removes the target from its parent, with clean-up.
class RemoveSelf : public ActionInstant {
  public:
    static RemoveSelf* create();
    void execute() override;
    RemoveSelf* clone() const override;
};

// Puts the target at a position.
class Place : public ActionInstant {
  public:
    static Place* create(const Point& position);
    explicit Place(const Point& position) : m_position(position) {}
    void execute() override;
    Place* clone() const override;

  private:
    Point m_position;
};

}  // namespace tw
