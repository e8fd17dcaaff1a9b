#pragma once

#include "engine/actions/Action.h"

namespace tw {

// The flip: turns the target about its vertical axis as if a camera orbited it, from angle
// angleZ to angleZ + deltaAngleZ (degrees). On the flat surface this is drawn as a horizontal
// projection of cos(angle) (edge-on at 90 degrees, mirrored beyond); angleX likewise tilts it
// vertically. The radius only matters for perspective, which a flat surface does not show.
class OrbitCamera : public ActionInterval {
  public:
    static OrbitCamera* create(float duration, float radius, float deltaRadius, float angleZ,
                               float deltaAngleZ, float angleX, float deltaAngleX);
    OrbitCamera(float duration, float angleZ, float deltaAngleZ, float angleX, float deltaAngleX);

    void update(float t) override;
    OrbitCamera* clone() const override;

  private:
    float m_angleZ;
    float m_deltaAngleZ;
    float m_angleX;
    float m_deltaAngleX;
};

}  // namespace tw
