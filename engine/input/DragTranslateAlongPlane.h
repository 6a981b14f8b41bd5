#pragma once
// DragTranslateAlongPlane: while its Selectable is selected by a finger that is down, moves this
// object with the finger on a plane.
//
// Each Update (frame step 6) the finger's screen position is cast from the camera onto the plane
// (planePoint, planeNormal; world space); the object moves by how far that plane point moved
// since the previous frame (or since the selection). So the grab offset between finger and
// object is kept, and other movements of the object at the same time (e.g. a tween adding a
// lift) add up instead of being overwritten. A ray parallel to the plane, or meeting it behind
// the camera, moves nothing that frame. The release frame moves nothing.
#include <glm/glm.hpp>

#include "engine/camera/Ray.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class Camera;
class Finger;
class Selectable;
template <class T>
class TypeBuilder;

class DragTranslateAlongPlane : public Component {
public:
    Ref<Camera> camera;                       // none: the main camera
    Ref<Selectable> selectable;               // none: the Selectable on this object or a parent (at Start)
    glm::vec3 planePoint{0.0f};               // a world point on the plane (e.g. (0, floor height, 0))
    glm::vec3 planeNormal{0.0f, 1.0f, 0.0f};  // the plane's normal, world space (need not be unit)

    // Where a ray meets the plane; false when parallel or behind the ray's origin.
    bool IntersectPlane(const Ray& ray, glm::vec3& point) const;

    static void Describe(TypeBuilder<DragTranslateAlongPlane>& t);

protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void HandleSelected(Finger* finger);
    bool PlanePointUnder(glm::vec2 screen, glm::vec3& point) const;

    Ref<Selectable> _listening;
    bool _hasLast = false;
    glm::vec3 _lastPoint{0.0f};
};

}  // namespace engine
