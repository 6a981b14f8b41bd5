/*
 * Animates a body and two legs from the ground distance their object covers. Start finds the parts
 * and records their rest poses; LateUpdate then turns each frame's movement into a cycle angle
 * (_phase) and a blend weight (_amount), and Pose writes the parts from those two. Each pose is
 * built from the recorded rest pose, not from the previous frame's, so errors do not add up.
 */
#include "template/helper/ProceduralWalk.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Animator.h"

namespace TamberTemplate::Helper {
namespace {

constexpr float TWO_PI = 6.28318530718f;
constexpr float EASE_PER_SECOND = 12.0f;  // how fast the walk shows and goes (1 / time constant)

// The first transform named `name` below `root`, depth first; nullptr when none.
engine::Transform* FindBelow(engine::Transform* root, const std::string& name) {
    // The root itself is never a match, and a deep match under an earlier child wins over a later
    // direct child.
    for (engine::Transform* child : root->Children()) {
        if (child->gameObject()->Name() == name) return child;
        if (engine::Transform* found = FindBelow(child, name)) return found;
    }
    return nullptr;
}

}  // namespace

bool ProceduralWalk::HasParts() const {
    return _left.transform && _right.transform && _body.transform;
}

float ProceduralWalk::LegAngle() const {
    return legSwing * _amount * std::sin(_phase);
}

void ProceduralWalk::Start() {
    _animator = GetComponent<engine::Animator>();
    _speedId = engine::Animator::StringToHash(speedParameter);
    _previous = transform()->Position();
    // A part that is not found keeps a null reference, which Pose skips while it still moves the
    // others.
    for (auto [part, name] : {std::pair{&_left, &leftLeg}, {&_right, &rightLeg}, {&_body, &body}}) {
        engine::Transform* t = FindBelow(transform(), *name);
        if (!t) {
            engine::Log::Warning(engine::Format(
                "ProceduralWalk on '{}' finds no part named '{}' under it; it stands still (name the part in '{}')",
                gameObject()->Name(), *name, name == &body ? "body" : name == &leftLeg ? "leftLeg" : "rightLeg"));
            continue;
        }
        part->transform = t;
        part->position = t->LocalPosition();
        part->rotation = t->LocalRotation();
    }
}

void ProceduralWalk::LateUpdate() {
    const glm::vec3 position = transform()->Position();
    // Height is left out, so a jump or a fall straight down does not move the legs.
    const glm::vec2 step(position.x - _previous.x, position.z - _previous.z);
    // Updated before the pause test, so a move made while time stands still is not counted as a
    // huge step afterwards.
    _previous = position;
    const float distance = glm::length(step);
    const float dt = Engine().Time().deltaTime;
    if (dt <= 0.0f) return;  // paused: the pose holds
    const engine::Animator* animator = _animator.Get();
    const bool told = !animator || animator->GetFloat(_speedId) > 0.0f;
    const bool walking = told && distance > 1e-5f;
    // Once the rest pose has been written the parts are left alone, so other code may move them
    // while the object stands.
    if (!walking && _posed) return;

    const float target = walking ? 1.0f : 0.0f;
    // The min stops overshoot on long frames: from 1/12 s upwards the weight lands on its target.
    // At 60 frames per second each frame closes a fifth of the gap, so fading out takes about 21
    // frames.
    _amount += (target - _amount) * std::min(1.0f, dt * EASE_PER_SECOND);
    // With strideLength 1.2, a move of 0.3 adds a quarter cycle, taking the legs from passing to
    // full swing. The wrap keeps the angle small and precise. The phase holds while standing, so
    // the legs ease home from where they stopped.
    if (walking) _phase = std::fmod(_phase + distance / std::max(strideLength, 0.01f) * TWO_PI, TWO_PI);
    // The easing only approaches zero, so the last hundredth is cut off to let the walk come to
    // rest.
    if (!walking && _amount < 0.01f) {
        _amount = 0.0f;
        _posed = true;
    } else {
        _posed = false;
    }
    Pose();
}

void ProceduralWalk::Pose() {
    const glm::vec3 side(1.0f, 0.0f, 0.0f);
    const float swing = glm::radians(LegAngle());
    if (engine::Transform* t = _left.transform.Get()) t->SetLocalRotation(glm::angleAxis(swing, side) * _left.rotation);
    if (engine::Transform* t = _right.transform.Get())
        t->SetLocalRotation(glm::angleAxis(-swing, side) * _right.rotation);
    // At phase 0 the rise is the full bodyBob; at a quarter cycle, with the legs widest apart, it
    // is 0.
    if (engine::Transform* t = _body.transform.Get()) {
        // Highest when the legs pass each other, twice a cycle.
        const float rise = bodyBob * _amount * (0.5f + 0.5f * std::cos(2.0f * _phase));
        t->SetLocalPosition(_body.position + glm::vec3(0.0f, rise, 0.0f));
        t->SetLocalRotation(glm::angleAxis(glm::radians(bodyLean * _amount), side) * _body.rotation);
    }
}

void ProceduralWalk::Describe(engine::TypeBuilder<ProceduralWalk>& t) {
    t.Field("leftLeg", &ProceduralWalk::leftLeg);
    t.Field("rightLeg", &ProceduralWalk::rightLeg);
    t.Field("body", &ProceduralWalk::body);
    t.Field("speedParameter", &ProceduralWalk::speedParameter);
    t.Field("strideLength", &ProceduralWalk::strideLength);
    t.Field("legSwing", &ProceduralWalk::legSwing);
    t.Field("bodyBob", &ProceduralWalk::bodyBob);
    t.Field("bodyLean", &ProceduralWalk::bodyLean);
}

NESTWORK_REGISTER(r.Component<ProceduralWalk>());

}  // namespace TamberTemplate::Helper
