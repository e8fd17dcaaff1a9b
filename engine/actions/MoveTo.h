#pragma once

#include "engine/actions/Action.h"
#include "engine/nodes/Geometry.h"

namespace tw {

// Moves the target by a distance over the duration.
class MoveBy : public ActionInterval {
  public:
    static MoveBy* create(float duration, const Point& delta);
    MoveBy(float duration, const Point& delta);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveBy* clone() const override;
    MoveBy* reverse() const override;

  protected:
    Point m_delta;
    Point m_start;
};

// Moves the target to a position over the duration.
class MoveTo : public MoveBy {
  public:
    static MoveTo* create(float duration, const Point& position);
    MoveTo(float duration, const Point& position);

    void startWithTarget(Node* target) override;
    MoveTo* clone() const override;

  private:
    Point m_end;
};

}  // namespace tw
