#include "engine/actions/OrbitCamera.h"

#include <cmath>

#include "engine/nodes/Node.h"

namespace tw {

OrbitCamera* OrbitCamera::create(float duration, float /*radius*/, float /*deltaRadius*/, float angleZ,
                                 float deltaAngleZ, float angleX, float deltaAngleX) {
    auto* action = new OrbitCamera(duration, angleZ, deltaAngleZ, angleX, deltaAngleX);
    action->autorelease();
    return action;
}

OrbitCamera::OrbitCamera(float duration, float angleZ, float deltaAngleZ, float angleX,
                         float deltaAngleX)
    : ActionInterval(duration),
      m_angleZ(angleZ),
      m_deltaAngleZ(deltaAngleZ),
      m_angleX(angleX),
      m_deltaAngleX(deltaAngleX) {}

void OrbitCamera::update(float t) {
    if (!m_target) return;
    constexpr float kRadians = 3.14159265358979f / 180.0f;
    float theta = (m_angleZ + m_deltaAngleZ * t) * kRadians;
    float phi = (m_angleX + m_deltaAngleX * t) * kRadians;
    // The camera leans by theta towards the direction phi: lengths along that direction
    // shrink by cos(theta). Exact for phi 0 (horizontal flip) and 90 (vertical).
    float squeeze = std::cos(theta) - 1;
    float cx = std::cos(phi), sy = std::sin(phi);
    m_target->setProjectionScale(1 + squeeze * cx * cx, 1 + squeeze * sy * sy);
}

OrbitCamera* OrbitCamera::clone() const {
    return create(m_duration, 1, 0, m_angleZ, m_deltaAngleZ, m_angleX, m_deltaAngleX);
}

}  // namespace tw
