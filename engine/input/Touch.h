#pragma once

#include "engine/core/Ref.h"
#include "engine/nodes/Geometry.h"

namespace tw {

// One finger (or the mouse, id 0) from touch-down to touch-up, in design points with the
// origin at the bottom left.
class Touch : public Ref {
  public:
    explicit Touch(int id, const Point& location)
        : m_id(id), m_start(location), m_previous(location), m_location(location) {}

    int getID() const { return m_id; }
    Point getLocation() const { return m_location; }
    Point getPreviousLocation() const { return m_previous; }
    Point getStartLocation() const { return m_start; }
    Point getDelta() const { return m_location - m_previous; }
    // The framework's names for the same point (the design surface is the GL view).
    Point getLocationInView() const { return m_location; }

    void moveTo(const Point& location) {
        m_previous = m_location;
        m_location = location;
    }

  private:
    int m_id;
    Point m_start;
    Point m_previous;
    Point m_location;
};

}  // namespace tw
