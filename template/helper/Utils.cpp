/*
 * Static helpers for scene look-up, materials, gizmos, random values, number ranges and canvas
 * positions, called without an instance. Only Request keeps anything between calls: the holder
 * component, stored with the current engine. The random helpers all draw through RandomFraction,
 * which advances the engine's shared generator, so adding, dropping or reordering a draw changes
 * the values that later callers get in a seeded run.
 */
#include "template/helper/Utils.h"

#include <glm/gtc/matrix_transform.hpp>
#include <random>

#include "engine/assets/Material.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/reflect/Registration.h"
#include "engine/render/Gizmos.h"
#include "engine/render/Primitives.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace TamberTemplate::Helper {
namespace {
struct UtilsState {
    // A Ref, not a raw pointer, so that a destroyed holder reads as empty and Request makes a new
    // one.
    engine::Ref<Utils> instance;
};
}  // namespace

Utils* Utils::Request() {
    // Bound by reference: the assignment below must reach the engine's storage, or each call would
    // create another holder.
    engine::Ref<Utils>& slot = engine::Engine::Current().Storage<UtilsState>().instance;
    if (!slot) {
        engine::GameObject* go = engine::GameObject::Create("tamber_miscellaneous");
        slot = go->AddComponent<Utils>();
    }
    return slot.Get();
}

engine::GameObject* Utils::FindSceneObjectInChildWithTag(engine::GameObject* parent, const std::string& tag) {
    if (!parent) return nullptr;
    const int n = parent->ChildCount();
    for (int i = 0; i < n; ++i) {
        engine::GameObject* child = parent->Child(i);
        // A child is tested before its own descendants, and those before its next sibling, so a
        // match deep under the first child wins over a match on the second child itself.
        if (child->CompareTag(tag)) return child;
        if (child->ChildCount() > 0)
            if (engine::GameObject* found = FindSceneObjectInChildWithTag(child, tag)) return found;
    }
    return nullptr;
}

void Utils::ChangeMaterialToOpaque(engine::Material* mat) {
    if (!mat) {
        engine::Log::Error("Utils.ChangeMaterialToOpaque: no material given");
        return;
    }
    mat->SetInt("_SrcBlend", 1);
    mat->SetInt("_DstBlend", 0);
    mat->SetInt("_ZWrite", 1);
    mat->DisableKeyword("_ALPHATEST_ON");
    mat->DisableKeyword("_ALPHABLEND_ON");
    mat->DisableKeyword("_ALPHAPREMULTIPLY_ON");
    mat->renderQueue = -1;
}

engine::GameObject* Utils::TestPosition(const glm::vec3& position) {
    engine::GameObject* cube = engine::Primitives::Create(engine::PrimitiveType::Cube);
    if (!cube) return nullptr;
    cube->SetName("TestObject");
    cube->transform()->SetPosition(position);
    return cube;
}

void Utils::DrawBoxCollider(const engine::Color& gizmoColor, engine::BoxCollider* boxCollider,
                            float alphaForInsides) {
    if (!boxCollider) return;
    const engine::Transform* t = boxCollider->transform();
    // Applied right to left: scale, rotation, then translation. With size 1, scale 2, no rotation
    // and position x = 5, the cube spans x 4 to 6.
    const glm::mat4 matrix = glm::translate(glm::mat4(1.0f), t->Position()) * glm::mat4_cast(t->Rotation()) *
                             glm::scale(glm::mat4(1.0f), t->LossyScale());
    engine::Gizmos::SetMatrix(matrix);
    engine::Gizmos::SetColor(gizmoColor);
    engine::Gizmos::DrawWireCube(glm::vec3(0.0f), boxCollider->size);
    engine::Gizmos::SetColor(gizmoColor.WithAlpha(gizmoColor.a * alphaForInsides));
    engine::Gizmos::DrawCube(glm::vec3(0.0f), boxCollider->size);
}

float Utils::RandomFraction() {
    // 2^24 + 1 equally likely steps: every float fraction a float can hold exactly, 0 and 1 included.
    constexpr uint32_t STEPS = 1u << 24;
    // Both bounds are inclusive, so a draw of STEPS gives exactly 1. Whole numbers up to 2^24
    // convert to float without rounding.
    std::uniform_int_distribution<uint32_t> d(0, STEPS);
    return static_cast<float>(d(engine::Engine::Current().Rng())) / static_cast<float>(STEPS);
}

glm::vec3 Utils::RandomPointInBounds(const engine::Bounds& bounds) {
    const glm::vec3 lo = bounds.Min(), hi = bounds.Max();
    // One draw per axis, in separate statements that fix the order. An axis with no extent still
    // uses up its draw.
    const float x = lo.x + (hi.x - lo.x) * RandomFraction();
    const float y = lo.y + (hi.y - lo.y) * RandomFraction();
    const float z = lo.z + (hi.z - lo.z) * RandomFraction();
    return {x, y, z};
}

engine::Color Utils::RandomColor() {
    const float r = RandomFraction();
    const float g = RandomFraction();
    const float b = RandomFraction();
    return {r, g, b, 1.0f};
}

float Utils::ClampAngle(float angle, float min, float max) {
    // -370 becomes -10, while 725 becomes 365 and is left to the clamp. Angles within one turn are
    // not wrapped: 350 with limits -45 and 45 gives 45.
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    return glm::clamp(angle, min, max);
}

float Utils::Remap(float value, float from1, float to1, float from2, float to2) {
    // 5 from 0..10 onto 100..200 gives 150, and 15 gives 250. A reversed target works too: 2.5
    // from 0..10 onto 1..0 gives 0.75.
    return from2 + (value - from1) / (to1 - from1) * (to2 - from2);
}

glm::vec3 Utils::GetRandomVector3Between(const glm::vec3& min, const glm::vec3& max) {
    return min + (max - min) * RandomFraction();
}

glm::vec3 Utils::GetRandomVector3Between(const glm::vec3& min, const glm::vec3& max, float minPadding,
                                         float maxPadding) {
    // Both ends are measured on the original segment: 0..10 with paddings 0.1 and 0.2 becomes
    // 1..8. Paddings adding up to more than 1 swap the ends, and the point still falls between
    // them.
    const glm::vec3 narrowedMin = min + (max - min) * minPadding;
    const glm::vec3 narrowedMax = max + (min - max) * maxPadding;
    return GetRandomVector3Between(narrowedMin, narrowedMax);
}

glm::vec2 Utils::WorldToCanvas(engine::ui::Canvas* canvas, const glm::vec3& worldPosition,
                               engine::Camera* camera) {
    if (!camera) camera = engine::Camera::Main();
    if (!canvas || !camera) {
        engine::Log::Error("Utils.WorldToCanvas needs a canvas and a camera (none given and no main camera)");
        return {0.0f, 0.0f};
    }
    const glm::vec3 v = camera->WorldToViewportPoint(worldPosition);
    const glm::vec2 s = canvas->RectTransform()->SizeDelta();
    // Viewport coordinates start at a corner, canvas ones at the centre, hence the half-size
    // shift: 0.75 on a width of 800 gives 600 - 400 = 200.
    return {v.x * s.x - s.x * 0.5f, v.y * s.y - s.y * 0.5f};
}

NESTWORK_REGISTER(r.Component<Utils>());

}  // namespace TamberTemplate::Helper
