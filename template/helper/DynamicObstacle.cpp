/*
 * Places an object every frame on a straight oscillating path or on an arc around a centre. Start
 * captures the start position, centre and phase and normalises the axis; Update then runs the step
 * for movementType. The path formulas live in const helpers shared by the steps and PositionAt, so
 * a queried position and the real motion agree. Those helpers read what Start stores, so Start
 * must have run first. Only circling builds its angle up from frame to frame.
 */
#include "template/helper/DynamicObstacle.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"

namespace TamberTemplate::Helper {

namespace {

constexpr float PI = 3.1415927f;

// The rotation that turns +y onto `up` by the shortest way.
glm::quat UpTowards(const glm::vec3& up) {
    // The negated test below also catches a NaN length, and a vector without direction gives the
    // identity rotation.
    const float len = glm::length(up);
    if (!(len > 1e-6f)) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::vec3 to = up / len, from(0.0f, 1.0f, 0.0f);
    const float c = glm::dot(from, to);
    // Opposite vectors have a zero cross product and so no unique axis; a half turn about z is
    // used instead.
    if (c < -0.99999f) return glm::angleAxis(PI, glm::vec3(0.0f, 0.0f, 1.0f));  // upside down
    const glm::vec3 axis = glm::cross(from, to);
    // Normalising (1 + cos, cross) gives the half-angle quaternion without trigonometry. For up =
    // +x, c is 0 and the axis is (0, 0, -1), which is -90 degrees about z.
    return glm::normalize(glm::quat(1.0f + c, axis.x, axis.y, axis.z));
}

}  // namespace

void DynamicObstacle::Start() {
    const glm::vec3 p = transform()->Position();
    _orbitCenter = p + orbitDirection * orbitDistance;
    _initialPosition = p;
    const float axisLength = glm::length(movementAxis);
    // An axis that is near zero or not finite cannot be normalised; only Movement reports it,
    // since Rotation does not use the axis.
    if (axisLength > 1e-6f && std::isfinite(axisLength)) {
        movementAxis /= axisLength;
    } else {
        if (movementType == Types::Movement)
            engine::Log::Error("DynamicObstacle '" + gameObject()->Name() +
                               "': movementAxis has no direction; it moves along world x");
        movementAxis = glm::vec3(1.0f, 0.0f, 0.0f);
    }
    if (movementType == Types::Rotation) {
        const float half = rotateAngle * 0.5f;
        // Inverts the swing formula for the phase: rotateAngle 30 and angle 7.5 give 7.5 / 15 =
        // 0.5, and asin gives about 0.524. A zero swing yields 0 instead of a division by zero.
        float ratio = half != 0.0f ? angle / half : 0.0f;
        // asin accepts only -1 to 1. Written as a negation so that NaN enters too; an angle of 20
        // with half 15 gives 1.33 and is clamped to 1, and non-finite ratios become 0. Circling
        // ignores the phase, so it is corrected without a message.
        if (!(std::abs(ratio) <= 1.0f)) {
            if (pingPong)
                engine::Log::Error("DynamicObstacle '" + gameObject()->Name() + "': the start angle " +
                                   std::to_string(angle) + " is outside the swing of +-" +
                                   std::to_string(half) + " degrees; it starts at the nearer end");
            ratio = std::isfinite(ratio) ? std::clamp(ratio, -1.0f, 1.0f) : 0.0f;
        }
        _timeOffset = std::asin(ratio);
        if (reversed) _timeOffset -= PI;
    }
}

void DynamicObstacle::Update() {
    const double time = Engine().Time().time;
    if (movementType == Types::Movement)
        MovementStep(time);
    else
        RotationStep(time, Engine().Time().deltaTime);
}

glm::vec3 DynamicObstacle::MovementPosition(double time, const glm::vec3& axis) const {
    const float ratio = std::clamp(
        static_cast<float>((std::sin((_timeOffset + time) * movementSpeed) + 1.0) * 0.5), 0.0f, 1.0f);
    // With axis x and distance 10, a lies at start + 5 and b at start - 5. Ratio 0.5 is the start
    // itself, and ratio 1 is b, the end against the axis.
    const glm::vec3 h = axis * movementDistance * 0.5f;
    const glm::vec3 a = _initialPosition + h, b = _initialPosition - h;
    return a + (b - a) * ratio;
}

void DynamicObstacle::MovementStep(double time) {
    glm::vec3 axis = movementAxis;
    if (movementSpace == engine::Space::Self) axis = transform()->Rotation() * axis;
    // Published for readers of the field only; the position is computed separately from the same
    // sine.
    movementRatio = static_cast<float>((std::sin((_timeOffset + time) * movementSpeed) + 1.0) * 0.5);
    transform()->SetPosition(MovementPosition(time, axis));
}

// The sine is halved because rotateAngle is the full swing: 30 degrees ranges from -15 to 15.
float DynamicObstacle::SwingAngle(double time) const {
    return static_cast<float>(rotateAngle * std::sin((time + _timeOffset) * rotateSpeed) * 0.5);
}

glm::vec3 DynamicObstacle::OrbitPosition(float degrees) const {
    const glm::quat q = glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f));
    // Uses the same product as the centre in Start, so angle 0 returns the start even if
    // orbitDirection is not of unit length. With the defaults and a start at the origin, the
    // centre is (0, 5, 0) and 90 degrees gives (5, 5, 0).
    return _orbitCenter - (q * orbitDirection) * orbitDistance;
}

void DynamicObstacle::RotationStep(double time, float deltaTime) {
    // Swinging overwrites angle from the absolute time, while circling adds to it, so its result
    // depends on the frames already run.
    if (pingPong)
        angle = SwingAngle(time);
    else
        angle += deltaTime * rotateSpeed * (reversed ? -1.0f : 1.0f);
    const glm::vec3 p = OrbitPosition(angle);
    transform()->SetPosition(p);
    // Uses the new position, so the up direction does not lag a frame behind. At zero orbit
    // distance the vector is zero and the rotation becomes identity.
    if (lookAtOrbit) transform()->SetRotation(UpTowards(_orbitCenter - p));
}

glm::vec3 DynamicObstacle::PositionAt(double time) const {
    if (movementType == Types::Movement) {
        glm::vec3 axis = movementAxis;
        // In Self space the answer uses the object's present rotation, whatever time is asked for.
        if (movementSpace == engine::Space::Self) axis = transform()->Rotation() * axis;
        return MovementPosition(time, axis);
    }
    if (pingPong) return OrbitPosition(SwingAngle(time));
    return transform()->Position();
}

void DynamicObstacle::Describe(engine::TypeBuilder<DynamicObstacle>& t) {
    t.Field("movementType", &DynamicObstacle::movementType);
    t.Field("reversed", &DynamicObstacle::reversed);
    t.Field("movementDistance", &DynamicObstacle::movementDistance);
    t.Field("movementSpeed", &DynamicObstacle::movementSpeed);
    t.Field("movementAxis", &DynamicObstacle::movementAxis);
    t.Field("movementSpace", &DynamicObstacle::movementSpace);
    t.Field("movementRatio", &DynamicObstacle::movementRatio);
    t.Field("pingPong", &DynamicObstacle::pingPong);
    t.Field("orbitDirection", &DynamicObstacle::orbitDirection);
    t.Field("rotateAngle", &DynamicObstacle::rotateAngle);
    t.Field("orbitDistance", &DynamicObstacle::orbitDistance);
    t.Field("rotateSpeed", &DynamicObstacle::rotateSpeed);
    t.Field("lookAtOrbit", &DynamicObstacle::lookAtOrbit);
    t.Field("angle", &DynamicObstacle::angle);
    const auto runtime =
        static_cast<engine::FieldFlags>(engine::FieldFlags::Private | engine::FieldFlags::Transient);
    // Start recomputes these from the scene and the settings, so they are described as transient
    // and not saved.
    t.Field("_initialPosition", &DynamicObstacle::_initialPosition, runtime);
    t.Field("_orbitCenter", &DynamicObstacle::_orbitCenter, runtime);
    t.Field("_timeOffset", &DynamicObstacle::_timeOffset, runtime);
}

// Names and numbers must stay in step with the Types enum.
NESTWORK_REGISTER(r.Enum<DynamicObstacle::Types>({{"Movement", 0}, {"Rotation", 1}},
                                                 "DynamicObstacle.Types"));
NESTWORK_REGISTER(r.Component<DynamicObstacle>());

}  // namespace TamberTemplate::Helper
