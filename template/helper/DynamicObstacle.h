#pragma once
// DynamicObstacle: an obstacle that moves back and forth along an axis, or swings or circles
// around a centre, driven by the game time (so obstacles of equal settings move in step).
//
// Movement: the object oscillates between start + axis x movementDistance / 2 and start - the
// same, at movementSpeed radians per second; movementRatio (0..1) is its place on that path:
//     movementRatio = (sin((timeOffset + game time) x movementSpeed) + 1) / 2
// (at game time 0 it stands at its start; its period is 2 pi / movementSpeed). With
// movementSpace Self the axis turns with the object's current rotation.
// Rotation: the object turns by `angle` degrees about the world forward axis around the centre
// start + orbitDirection x orbitDistance, in the plane across the world forward axis (at angle 0
// it stands at its start). With pingPong it swings: angle = rotateAngle / 2 x
// sin((game time + timeOffset) x rotateSpeed), the start angle giving the phase
// (timeOffset = asin(angle / (rotateAngle / 2)), half a period later when reversed); without,
// it circles at rotateSpeed degrees per second (backwards when reversed). lookAtOrbit keeps the
// object's up direction pointing at the centre.
//
// Bad settings are reported once before the first frame and replaced: a zero movementAxis moves
// along world x; a swing's start angle beyond +-rotateAngle / 2 starts at the nearer end.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace TamberTemplate::Helper {

class DynamicObstacle : public engine::Component {
public:
    enum class Types { Movement = 0, Rotation = 1 };

    Types movementType = Types::Movement;
    bool reversed = false;                               // Rotation: the other way round, half a period later
    float movementDistance = 10.0f;                      // Movement: full length of the path
    float movementSpeed = 3.0f;                          // Movement: radians per second of the oscillation
    glm::vec3 movementAxis{1.0f, 0.0f, 0.0f};            // Movement: normalised before the first frame
    engine::Space movementSpace = engine::Space::World;  // Movement: axis in world or own directions
    float movementRatio = 0.0f;                  // Movement: place on the path, 0..1 (written every frame)
    bool pingPong = false;                       // Rotation: swing instead of circling
    glm::vec3 orbitDirection{0.0f, 1.0f, 0.0f};  // Rotation: from the start position to the centre
    float rotateAngle = 30.0f;                   // Rotation with pingPong: full swing, degrees
    float orbitDistance = 5.0f;                  // Rotation: centre to object
    float rotateSpeed = 1.0f;  // Rotation: radians per second (pingPong) or degrees per second
    bool lookAtOrbit = false;  // Rotation: the object's up points at the centre
    float angle = 0.0f;        // Rotation: current angle, degrees (its start value: the start angle)

    // The centre of the rotation and the start position (set before the first frame).
    glm::vec3 OrbitCenter() const { return _orbitCenter; }
    float TimeOffset() const { return _timeOffset; }
    // Where the obstacle stands at game time `time` (Movement, and swinging Rotation; a circling
    // one depends on its history and answers its current position).
    glm::vec3 PositionAt(double time) const;

    static void Describe(engine::TypeBuilder<DynamicObstacle>& t);

protected:
    void Start() override;
    void Update() override;

private:
    void MovementStep(double time);
    void RotationStep(double time, float deltaTime);
    glm::vec3 MovementPosition(double time, const glm::vec3& axis) const;
    glm::vec3 OrbitPosition(float degrees) const;
    float SwingAngle(double time) const;

    glm::vec3 _initialPosition{0.0f};
    glm::vec3 _orbitCenter{0.0f};
    float _timeOffset = 0.0f;
};

}  // namespace TamberTemplate::Helper
