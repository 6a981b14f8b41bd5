#include "game/gameplay/Worker.h"

#include <glm/gtx/norm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Animator.h"
#include "game/gameplay/ProductBox.h"

namespace Nestwork {
namespace {
// Parameter ids, computed once for all workers.
const int IS_HOLDING_ID = engine::Animator::StringToHash("_isHolding");
const int SPEED_ID = engine::Animator::StringToHash("_speed");

// Turns `from` towards `to` by at most maxDegrees (the whole way when closer).
glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
    const float d = glm::clamp(std::abs(glm::dot(from, to)), 0.0f, 1.0f);
    const float angle = glm::degrees(2.0f * std::acos(d));
    if (angle <= maxDegrees || angle < 1e-4f) return to;
    return glm::slerp(from, to, maxDegrees / angle);
}
}  // namespace

ProductBox* Worker::GetProductBox() const {
    return _productBox.Get();
}

void Worker::Awake() {
    _animator = GetComponent<engine::Animator>();
}

void Worker::SetHolding(ProductBox* box) {
    _productBox = box;
    if (_animator) _animator->SetBool(IS_HOLDING_ID, box != nullptr);
    isCarryingProduct = box != nullptr;
}

void Worker::SetRunning(bool value) {
    if (_animator) _animator->SetFloat(SPEED_ID, value ? 1.0f : 0.0f);
    // Facing starts from where the run starts, so the first step does not turn the worker
    // towards wherever it happened to stand before.
    if (value && !_isRunning) _prevPosition = transform()->Position();
    _isRunning = value;
}

void Worker::Update() {
    if (!_isRunning) return;
    const glm::vec3 position = transform()->Position();
    if (glm::distance2(position, _prevPosition) < 1e-10f) return;
    const glm::vec3 delta = position - _prevPosition;
    const float length = glm::length(delta);
    if (length <= 0.00001f) return;  // very short steps add up until they can be normalised
    const glm::vec3 dir = delta / length;
    glm::vec3 up(0.0f, 1.0f, 0.0f);
    if (std::abs(glm::dot(dir, up)) > 0.9999f) up = glm::vec3(0.0f, 0.0f, 1.0f);
    // Engine convention: +Z forward. glm::quatLookAtLH looks along +Z.
    const glm::quat look = glm::quatLookAtLH(dir, up);
    transform()->SetRotation(
        RotateTowards(transform()->Rotation(), look, rotationSpeed * Engine().Time().deltaTime));
    _prevPosition = position;
}

void Worker::Describe(engine::TypeBuilder<Worker>& t) {
    t.Field("rotationSpeed", &Worker::rotationSpeed);
    t.Field("isCarryingProduct", &Worker::isCarryingProduct);
    t.Field("hasReachedTarget", &Worker::hasReachedTarget);
    t.Field("_productBox", &Worker::_productBox, engine::FieldFlags::Private | engine::FieldFlags::Transient);
    t.Field("productHolder", &Worker::productHolder);
}

NESTWORK_REGISTER(r.Component<Worker>());

}  // namespace Nestwork
