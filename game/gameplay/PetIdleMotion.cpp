#include "game/gameplay/PetIdleMotion.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/gameplay/PetPlacement.h"

namespace Nestwork {
namespace {

constexpr float TWO_PI = 6.28318530718f;

float Smooth(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// The head's turn over one look round (u in 0..1): rest, turn one way, hold, the other way,
// hold, back, rest; -1 .. 1.
float LookCurve(float u) {
    return Smooth(0.2f, 0.3f, u) - 2.0f * Smooth(0.45f, 0.55f, u) + Smooth(0.7f, 0.8f, u);
}

glm::quat Yaw(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f));
}

}  // namespace

bool PetIdleMotion::Take(const std::string& name, Part& part) {
    engine::Transform* t = transform()->Find(name);
    if (!t) {
        engine::Log::Warning(engine::Format("PetIdleMotion on '{}' has no part '{}'; that part stays still",
                                            gameObject()->Name(), name));
        return false;
    }
    part.transform = t;
    part.position = t->LocalPosition();
    part.rotation = t->LocalRotation();
    part.scale = t->LocalScale();
    return true;
}

void PetIdleMotion::Start() {
    _placement = gameObject()->GetComponentInParent<PetPlacement>();
    if (Take(body, _body)) _bodyUp = glm::abs(glm::inverse(_body.rotation) * glm::vec3(0.0f, 1.0f, 0.0f));
    if (Take(tail, _tail)) {
        // A cylinder's or capsule's ends lie one unit from its centre along its own y axis.
        _tailRoot = _tail.position - _tail.rotation * glm::vec3(0.0f, _tail.scale.y, 0.0f);
    }
    _head.clear();
    for (const std::string& name : head) {
        Part part;
        if (Take(name, part)) _head.push_back(part);
    }
    // The head turns about the neck: behind the head's centre by half its size.
    if (!_head.empty()) _neck = _head.front().position - glm::vec3(0.0f, 0.0f, _head.front().scale.z * 0.5f);
}

void PetIdleMotion::Update() {
    const float dt = Engine().Time().deltaTime;
    _sincePosed += dt;
    if (_sincePosed < 1.0f / UPDATES_PER_SECOND - 1e-4f) return;
    const float elapsed = _sincePosed;
    _sincePosed = 0.0f;
    const float t = static_cast<float>(Engine().Time().time) + phase;
    _breath = 1.0f + breathDepth * 0.5f * (1.0f - std::cos(TWO_PI * t / std::max(breathSeconds, 0.1f)));
    _tailAngle = wagDegrees * std::sin(TWO_PI * wagsPerSecond * t);
    const float lookPeriod = std::max(lookSeconds, 0.1f);
    const PetPlacement* placement = _placement.Get();
    const float lookTarget = placement && placement->InHall() ? 0.0f : 1.0f;
    _lookShare += (lookTarget - _lookShare) * std::min(1.0f, elapsed * 8.0f);
    _headAngle = _lookShare * lookDegrees * LookCurve(std::fmod(t, lookPeriod) / lookPeriod);

    // The body lies along its own y axis (a capsule turned flat): its height is the world's up,
    // which is its own z or x; it grows in the direction that points up, never across the floor.
    if (engine::Transform* b = _body.transform.Get())
        b->SetLocalScale(_body.scale * (_bodyUp * (_breath - 1.0f) + glm::vec3(1.0f)));
    if (engine::Transform* tt = _tail.transform.Get()) {
        const glm::quat turn = Yaw(_tailAngle);
        tt->SetLocalRotation(turn * _tail.rotation);
        tt->SetLocalPosition(_tailRoot + turn * (_tail.position - _tailRoot));
    }
    // The head holds still for most of a look round (and all the time in the hall): no work then.
    if (std::abs(_headAngle - _posedHeadAngle) < 0.01f) return;
    _posedHeadAngle = _headAngle;
    const glm::quat turn = Yaw(_headAngle);
    for (const Part& part : _head) {
        engine::Transform* h = part.transform.Get();
        if (!h) continue;
        h->SetLocalRotation(turn * part.rotation);
        h->SetLocalPosition(_neck + turn * (part.position - _neck));
    }
}

void PetIdleMotion::Describe(engine::TypeBuilder<PetIdleMotion>& t) {
    t.Field("body", &PetIdleMotion::body);
    t.Field("tail", &PetIdleMotion::tail);
    t.Field("head", &PetIdleMotion::head);
    t.Field("breathDepth", &PetIdleMotion::breathDepth);
    t.Field("breathSeconds", &PetIdleMotion::breathSeconds);
    t.Field("wagDegrees", &PetIdleMotion::wagDegrees);
    t.Field("wagsPerSecond", &PetIdleMotion::wagsPerSecond);
    t.Field("lookDegrees", &PetIdleMotion::lookDegrees);
    t.Field("lookSeconds", &PetIdleMotion::lookSeconds);
    t.Field("phase", &PetIdleMotion::phase);
}

NESTWORK_REGISTER(r.Component<PetIdleMotion>());

}  // namespace Nestwork
