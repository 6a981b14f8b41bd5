#pragma once
// Transform: position, rotation and scale of a GameObject in a parent hierarchy.
//
// Conventions: +Z is forward, +Y up, +X right; Euler angles are degrees applied Z, then X,
// then Y (the usual game-engine order) and read back in [0, 360). World values are derived
// from the parent chain and cached until something above changes.
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

enum class Space { World, Self };

class Transform : public Component {
public:
    Transform() = default;
    ~Transform() override;

    std::string TypeName() const override { return "Transform"; }

    // World placement.
    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& position);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& rotation);
    glm::vec3 EulerAngles() const;  // degrees
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 LossyScale() const;  // world scale, ignoring shear

    // Local placement (relative to the parent).
    const glm::vec3& LocalPosition() const { return _localPosition; }
    void SetLocalPosition(const glm::vec3& p);
    const glm::quat& LocalRotation() const { return _localRotation; }
    void SetLocalRotation(const glm::quat& q);
    glm::vec3 LocalEulerAngles() const;  // degrees
    void SetLocalEulerAngles(const glm::vec3& degrees);
    const glm::vec3& LocalScale() const { return _localScale; }
    void SetLocalScale(const glm::vec3& s);

    // Hierarchy. SetParent keeps the world placement when worldPositionStays, else the local one.
    Transform* Parent() const { return _parent; }
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* Root();
    const std::vector<Transform*>& Children() const { return _children; }
    int ChildCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const;
    // First direct child with this name, or nullptr; "a/b" walks down by names.
    Transform* Find(const std::string& path) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform* ancestor) const;

    // Directions of the local axes in world space.
    glm::vec3 Forward() const;
    glm::vec3 Right() const;
    glm::vec3 Up() const;
    void SetForward(const glm::vec3& forward);

    // Conversions between this transform's local space and world space.
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const;  // rotation only
    glm::vec3 InverseTransformDirection(const glm::vec3& world) const;
    glm::vec3 TransformVector(const glm::vec3& local) const;  // rotation and scale
    glm::vec3 InverseTransformVector(const glm::vec3& world) const;
    const glm::mat4& LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const;
    // A number that changes whenever the world placement may have changed (this transform or a
    // parent moved, turned, scaled or re-parented). Caches read it after reading the placement;
    // the same number later means the same placement.
    uint32_t Revision() const { return _revision; }

    // Turns so that forward points at the target (world point), with up as the hint.
    void LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = glm::vec3(0, 1, 0));
    void LookAt(const Transform& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));
    // Rotates by Euler degrees about the local (Self) or world axes.
    void Rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);
    void Rotate(const glm::vec3& axis, float degrees, Space space = Space::Self);
    void Translate(const glm::vec3& translation, Space space = Space::Self);
    void SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);

    // Euler helpers with the engine's convention.
    static glm::quat EulerToQuat(const glm::vec3& degrees);
    static glm::vec3 QuatToEuler(const glm::quat& q);

private:
    friend class GameObject;
    friend class Scene;
    friend class engine::Engine;
    void MarkDirty();
    void DetachFromParent();

    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    mutable glm::mat4 _world{1.0f};
    uint32_t _revision = 0;  // counts the changes from clean to dirty
    mutable bool _dirty = true;
};

}  // namespace engine
