/*
 * Keeps a tree of placements stored as local position, rotation and scale, and derives world
 * values on request. Placement setters, world ones included, end in a local setter that stores the
 * value and calls MarkDirty on the subtree; LocalToWorldMatrix rebuilds what is dirty at the next
 * read. Rotation and LossyScale instead compose up the parent chain on each call. SetParent also
 * keeps the scene's root list and the active state in step with the tree.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>
#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

// Maps -90 to 270. A tiny negative angle plus 360 can round to 360 itself, so values that close to
// the top become 0 and the result stays below 360.
float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0) d += 360.0f;
    if (d >= 359.9999f) d = 0.0f;
    return d;
}

}  // namespace

Transform::~Transform() = default;

glm::quat Transform::EulerToQuat(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // The rightmost factor turns a vector first. QuatToEuler relies on this same order.
    return qy * qx * qz;
}

glm::vec3 Transform::QuatToEuler(const glm::quat& q) {
    // M = Ry * Rx * Rz; glm matrices are column-major: m[col][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // In this product the element is -sin(x), whatever y and z are.
    const float sx = -m[2][1];
    float x, y, z;
    if (std::abs(sx) < 0.99999f) {
        // asin limits X to -90..90, so a steeper pitch comes back as another triple for the same
        // rotation: (100, 0, 0) reads as (80, 180, 180).
        x = std::asin(std::clamp(sx, -1.0f, 1.0f));
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // With X near a pole, Y and Z turn about the same axis and cannot be told apart. Z is set
        // to 0 and Y takes the whole turn: (90, 30, 10) reads as (90, 20, 0).
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

// Keeps the rule that everything below a dirty transform is dirty, which makes the early return
// valid. Two moves with no matrix read between them raise the revision once.
void Transform::MarkDirty() {
    if (_dirty) return;  // its children are dirty too
    _dirty = true;
    ++_revision;
    for (Transform* c : _children) c->MarkDirty();
}

const glm::mat4& Transform::LocalToWorldMatrix() const {
    if (_dirty) {
        glm::mat4 local = glm::translate(glm::mat4(1.0f), _localPosition) * glm::mat4_cast(_localRotation) *
                          glm::scale(glm::mat4(1.0f), _localScale);
        // The parent call first refreshes any dirty ancestors. Siblings stay dirty until they are
        // read themselves.
        _world = _parent ? _parent->LocalToWorldMatrix() * local : local;
        _dirty = false;
    }
    return _world;
}

// A scale of 0 anywhere up the chain leaves the matrix without an inverse, so conversions to local
// space need nonzero scales.
glm::mat4 Transform::WorldToLocalMatrix() const {
    return glm::inverse(LocalToWorldMatrix());
}

glm::vec3 Transform::Position() const {
    return glm::vec3(LocalToWorldMatrix()[3]);
}

void Transform::SetPosition(const glm::vec3& position) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(position) : position);
}

glm::quat Transform::Rotation() const {
    return _parent ? glm::normalize(_parent->Rotation() * _localRotation) : _localRotation;
}

void Transform::SetRotation(const glm::quat& rotation) {
    // World rotation is parent * local, so the parent's inverse goes on the left.
    SetLocalRotation(_parent ? glm::normalize(glm::inverse(_parent->Rotation()) * rotation) : rotation);
}

glm::vec3 Transform::EulerAngles() const {
    return QuatToEuler(Rotation());
}
void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(EulerToQuat(degrees));
}

glm::vec3 Transform::LossyScale() const {
    return _parent ? _parent->LossyScale() * _localScale : _localScale;
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    _localPosition = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const glm::quat& q) {
    // Renormalizing keeps rounding errors from building up over repeated rotations.
    _localRotation = glm::normalize(q);
    MarkDirty();
}

glm::vec3 Transform::LocalEulerAngles() const {
    return QuatToEuler(_localRotation);
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    SetLocalRotation(EulerToQuat(degrees));
}

void Transform::SetLocalScale(const glm::vec3& s) {
    _localScale = s;
    MarkDirty();
}

// Leaves the object in neither a child list nor the root list, so the caller must link it again.
void Transform::DetachFromParent() {
    if (_parent) {
        auto& siblings = _parent->_children;
        auto it = std::find(siblings.rbegin(), siblings.rend(), this);
        // A reverse iterator's base() is one past its element; stepping once more first makes it
        // point at the element to erase.
        if (it != siblings.rend()) siblings.erase(std::next(it).base());
        _parent = nullptr;
    } else if (gameObject()->Scene()) {
        gameObject()->Scene()->RemoveRoot(gameObject());
    }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    // A cycle would make the loops and recursion over parents and children run forever.
    if (parent == this || (parent && parent->IsChildOf(this))) {
        Log::Error(
            fmt::format("Cannot make '{}' a child of itself or of its own descendant", gameObject()->Name()));
        return;
    }
    // World values must be read before the links change. The matrix read also leaves this
    // transform clean, so MarkDirty below takes effect and raises the revision.
    const glm::vec3 worldPos = Position();
    const glm::quat worldRot = Rotation();
    const glm::vec3 worldScale = LossyScale();
    Scene* oldScene = gameObject()->Scene();
    Scene* newScene = parent ? parent->gameObject()->Scene() : oldScene;
    DetachFromParent();
    // Scenes can differ only when there is a new parent, so the object must not stay among the new
    // scene's roots.
    if (newScene != oldScene && oldScene && newScene) {
        oldScene->MoveHierarchy(gameObject(), *newScene);
        newScene->RemoveRoot(gameObject());
    }
    _parent = parent;
    if (parent)
        parent->_children.push_back(this);
    else
        newScene->AddRoot(gameObject());
    newScene->Engine().NoteStructureChange();
    MarkDirty();
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // Divides the parent's scale out per axis: world 6 under a parent of 2 gives local 3. An
        // axis where the parent has 0 gets 0 instead of a division by zero.
        const glm::vec3 ps = parent ? parent->LossyScale() : glm::vec3(1.0f);
        SetLocalScale(glm::vec3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                                ps.z != 0 ? worldScale.z / ps.z : 0));
    }
    GameObject* p = parent ? parent->gameObject() : nullptr;
    gameObject()->UpdateActiveInHierarchy(p ? p->ActiveInHierarchy() : true);
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) {
        Log::Error(fmt::format("Transform child out of bounds: index {} of {} on '{}'", index, ChildCount(),
                               gameObject()->Name()));
        return nullptr;
    }
    return _children[index];
}

// Takes the first match at each level and never backs up: if only the second of two children named
// "a" has a "b", "a/b" gives nullptr.
Transform* Transform::Find(const std::string& path) const {
    const Transform* at = this;
    size_t start = 0;
    while (at && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        for (Transform* c : at->_children)
            if (c->gameObject()->Name() == part) {
                next = c;
                break;
            }
        at = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(at == this ? nullptr : at);
}

int Transform::SiblingIndex() const {
    if (_parent) {
        auto it = std::find(_parent->_children.begin(), _parent->_children.end(), this);
        return static_cast<int>(it - _parent->_children.begin());
    }
    const auto& roots = gameObject()->Scene()->RootObjects();
    auto it = std::find(roots.begin(), roots.end(), gameObject());
    return static_cast<int>(it - roots.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (Scene* s = gameObject()->Scene()) s->Engine().NoteStructureChange();
    if (_parent) {
        auto& v = _parent->_children;
        // The index counts positions without this transform: in A, B, C, moving A to 2 gives B, C,
        // A.
        std::erase(v, this);
        index = std::clamp(index, 0, static_cast<int>(v.size()));
        v.insert(v.begin() + index, this);
    } else {
        Scene* s = gameObject()->Scene();
        s->RemoveRoot(gameObject());
        s->AddRoot(gameObject(), index);
    }
}

void Transform::SetAsLastSibling() {
    // For a child, the clamp in SetSiblingIndex turns this large number into the end of the list.
    SetSiblingIndex(1 << 30);
}

// A transform counts as a child of itself; a null ancestor gives false.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == ancestor) return true;
    return false;
}

glm::vec3 Transform::Forward() const {
    return Rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Transform::Right() const {
    return Rotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Transform::Up() const {
    return Rotation() * glm::vec3(0, 1, 0);
}

void Transform::SetForward(const glm::vec3& forward) {
    if (glm::length(forward) < 1e-6f) return;
    LookAt(Position() + forward);
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    // With w = 1 the translation applies; the vector versions pass 0 to leave it out.
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(local, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(world, 1.0f));
}
glm::vec3 Transform::TransformDirection(const glm::vec3& local) const {
    return Rotation() * local;
}
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& world) const {
    return glm::inverse(Rotation()) * world;
}
glm::vec3 Transform::TransformVector(const glm::vec3& local) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(local, 0.0f));
}
glm::vec3 Transform::InverseTransformVector(const glm::vec3& world) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(world, 0.0f));
}

void Transform::LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp) {
    glm::vec3 dir = worldTarget - Position();
    // A target at this position gives no direction, so the rotation stays as it is.
    if (glm::length(dir) < 1e-6f) return;
    dir = glm::normalize(dir);
    glm::vec3 up = worldUp;
    // An up hint nearly parallel to the direction would give a cross product close to zero.
    // Looking straight up with the default hint switches to +Z.
    if (std::abs(glm::dot(glm::normalize(up), dir)) > 0.9999f)
        up = std::abs(dir.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1);
    // Columns of the rotation: right, up, forward (+Z forward).
    glm::vec3 right = glm::normalize(glm::cross(up, dir));
    glm::vec3 trueUp = glm::cross(dir, right);
    glm::mat3 m(right, trueUp, dir);
    SetRotation(glm::quat_cast(m));
}

void Transform::LookAt(const Transform& target, const glm::vec3& worldUp) {
    LookAt(target.Position(), worldUp);
}

void Transform::Rotate(const glm::vec3& eulerDegrees, Space space) {
    const glm::quat q = EulerToQuat(eulerDegrees);
    // Multiplying on the right turns about the transform's own axes, on the left about the
    // world's.
    if (space == Space::Self)
        SetLocalRotation(_localRotation * q);
    else
        SetRotation(q * Rotation());
}

void Transform::Rotate(const glm::vec3& axis, float degrees, Space space) {
    const glm::quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    if (space == Space::Self)
        SetLocalRotation(_localRotation * q);
    else
        SetRotation(q * Rotation());
}

void Transform::Translate(const glm::vec3& translation, Space space) {
    // Self follows the transform's axes but ignores its scale, so the length moved is in world
    // units.
    SetPosition(Position() + (space == Space::Self ? TransformDirection(translation) : translation));
}

void Transform::SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

}  // namespace engine
