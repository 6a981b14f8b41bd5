#pragma once
// Utils: class-wide helper operations of the template: look-ups in the scene hierarchy, an
// opaque-material switch, random points and colours (from the engine's seeded generator, so a
// seeded run repeats), angle and range arithmetic, a box-collider gizmo and the conversion of a
// world position to a canvas position.
//
// The component itself only anchors the holder object made by Request(); it has no behaviour.
#include <glm/glm.hpp>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {
class GameObject;
class Material;
class Camera;
class BoxCollider;
namespace ui {
class Canvas;
}
}  // namespace engine

namespace TamberTemplate::Helper {

class Utils : public engine::Component {
public:
    // The holder component: creates an object "tamber_miscellaneous" with a Utils when there is
    // none (or the last one was destroyed). The object does not survive scene loads.
    static Utils* Request();

    // Depth-first search below `parent` (not tested itself), children in order: the first
    // descendant whose tag equals `tag` exactly; nullptr when none (or parent is nullptr).
    static engine::GameObject* FindSceneObjectInChildWithTag(engine::GameObject* parent,
                                                             const std::string& tag);

    // Makes `mat` draw opaque: _SrcBlend 1, _DstBlend 0, _ZWrite 1, the alpha keywords off and
    // the shader's own render queue (-1). A null material is logged and ignored.
    static void ChangeMaterialToOpaque(engine::Material* mat);

    // A debugging aid: a cube primitive named "TestObject" at `position` (world).
    static engine::GameObject* TestPosition(const glm::vec3& position);

    // A point drawn uniformly inside `bounds` (x, then y, then z; both ends included).
    static glm::vec3 RandomPointInBounds(const engine::Bounds& bounds);
    // Red, green and blue each uniform in [0, 1] (in that order), alpha 1.
    static engine::Color RandomColor();

    // One correction at most each way (< -360: +360; then > 360: -360), then clamped to [min, max].
    static float ClampAngle(float angle, float min, float max);
    // Maps value from [from1, to1] onto [from2, to2], not clamped (from1 == to1 divides by zero
    // as the formula does: the caller's range must not be empty).
    static float Remap(float value, float from1, float to1, float from2, float to2);

    // A random point on the segment min..max (one fraction t in [0, 1] on all three axes).
    static glm::vec3 GetRandomVector3Between(const glm::vec3& min, const glm::vec3& max);
    // As above on the segment narrowed by minPadding at the min end and maxPadding at the max
    // end (fractions of the segment).
    static glm::vec3 GetRandomVector3Between(const glm::vec3& min, const glm::vec3& max, float minPadding,
                                             float maxPadding);

    // Gizmo of a box collider: the matrix of its transform (position, rotation, lossy scale), a
    // wire cube of its size in gizmoColor and a solid one with alpha x alphaForInsides, both at
    // the local origin (the centre offset is not applied). Matrix and colour stay as set.
    static void DrawBoxCollider(const engine::Color& gizmoColor, engine::BoxCollider* boxCollider,
                                float alphaForInsides = 0.3f);

    // Position of a world point on the canvas relative to its centre, canvas units; camera
    // nullptr: the main camera. Returns (0, 0) with a logged error when there is no canvas or camera.
    static glm::vec2 WorldToCanvas(engine::ui::Canvas* canvas, const glm::vec3& worldPosition,
                                   engine::Camera* camera = nullptr);

    // A uniform fraction in [0, 1], both ends included, from the engine's generator.
    static float RandomFraction();
};

}  // namespace TamberTemplate::Helper
