#pragma once
// Primitives: creates objects that show a built-in shape, ready to draw and to collide.
#include "engine/render/PrimitiveType.h"

namespace engine {

class GameObject;
class Scene;

class Primitives {
public:
    // A new root object named after the shape ("Cube", ...) in scene (nullptr: the current
    // engine's active scene) with a MeshFilter of the shape, a MeshRenderer with the default
    // material and a collider: a SphereCollider for the sphere, a BoxCollider fitting the mesh
    // for the other shapes. PrimitiveType::None is refused with an error (nullptr).
    static GameObject* Create(PrimitiveType type, Scene* scene = nullptr);
};

}  // namespace engine
