/*
 * Applies an arithmetic operation to arriving objects: they are destroyed or let through at once,
 * while copies are queued and made over later frames. Trigger entries and direct calls meet in
 * HandleArrival, which filters, acts and then remembers the object. Update takes queued handles
 * one at a time and gives them to MakeCopy, which remembers the copy as well. Both paths share the
 * key list, which must stay sorted because lookups are binary searches.
 */
#include "template/helper/OperatorGate.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Instantiate.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "template/helper/Utils.h"
#include "template/ui/TextController.h"

namespace TamberTemplate::Helper {

namespace {

// Packs the handle's index into the upper 32 bits and its generation into the lower 32, so index 2
// with generation 1 gives 0x0000000200000001.
uint64_t KeyOf(const engine::GameObject* object) {
    const engine::Ref<engine::GameObject> ref(const_cast<engine::GameObject*>(object));
    return (static_cast<uint64_t>(ref.Index()) << 32) | ref.Generation();
}

const char* SignOf(OperatorGate::Operations operation) {
    switch (operation) {
        case OperatorGate::Operations::Division:
            return "/";
        case OperatorGate::Operations::Subtraction:
            return "-";
        case OperatorGate::Operations::Multiply:
            return "x";
    }
    return "?";
}

}  // namespace

std::string OperatorGate::LabelText(Operations operation, int value) {
    return std::string(SignOf(operation)) + " " + std::to_string(value);
}

void OperatorGate::Start() {
    // Corrected before the label is written, so a Division gate set to 0 shows "/ 1".
    if (_operator == Operations::Division && _value < 1) {
        engine::Log::Error("OperatorGate '" + gameObject()->Name() +
                           "': a Division gate needs a value of 1 or more (" + std::to_string(_value) +
                           " given); it lets everything pass");
        _value = 1;
    }
    if (UI::TextController* label = _textController.Get()) label->UpdateText(LabelText(_operator, _value));
}

bool OperatorGate::IsIgnored(const engine::GameObject* object) const {
    return object && std::binary_search(_ignoredObjects.begin(), _ignoredObjects.end(), KeyOf(object));
}

void OperatorGate::Remember(const engine::GameObject* object) {
    const uint64_t key = KeyOf(object);
    // The lower bound is both the place to look for a duplicate and the place to insert, which
    // keeps the list sorted and each key unique.
    auto at = std::lower_bound(_ignoredObjects.begin(), _ignoredObjects.end(), key);
    if (at == _ignoredObjects.end() || *at != key) _ignoredObjects.insert(at, key);
}

void OperatorGate::OnTriggerEnter(engine::Collider& other) {
    HandleArrival(other.gameObject());
}

void OperatorGate::HandleArrival(engine::GameObject* object) {
    // An object already marked for destruction, perhaps by another gate in this frame, must not
    // use up a count here.
    if (!object || object->IsPendingDestroy()) return;
    if (!object->CompareTag(_tag)) return;
    if (IsIgnored(object)) return;
    switch (_operator) {
        case Operations::Multiply:
            // Starts at 1 because the arrival itself counts as one: value 3 queues two copies,
            // value 1 or less queues none.
            for (int i = 1; i < _value; ++i) _spawnQueue.emplace_back(object);
            break;
        case Operations::Division:
            // With value 3, the first two arrivals are destroyed and raise the counter to 2; the
            // third meets 3 == 2 + 1, passes and resets it. The max makes a value below 1 act as
            // 1, so every arrival passes.
            if (std::max(_value, 1) == _divisionCounter + 1) {
                _divisionCounter = 0;
            } else {
                engine::Destroy(object);
                ++_divisionCounter;
            }
            break;
        case Operations::Subtraction:
            if (_subtractCounter < _value) {
                engine::Destroy(object);
                ++_subtractCounter;
            }
            break;
    }
    // Done for survivors and destroyed objects alike, so a second collider of the same object
    // cannot be counted again.
    Remember(object);
}

void OperatorGate::Update() {
    // The frame that brings the timer to zero still returns. With a delay of 0.25 and frames of
    // 0.125, two frames run it down and the third makes the next copy.
    if (_spawnTimer > 0.0f) {
        _spawnTimer = std::max(_spawnTimer - Engine().Time().deltaTime, 0.0f);
        return;
    }
    if (_spawnQueue.empty()) return;
    engine::Ref<engine::GameObject> original = _spawnQueue.front();
    // Removed before the attempt, so an entry that yields no copy is dropped rather than retried;
    // it still costs one delay.
    _spawnQueue.pop_front();
    MakeCopy(original.Get());
    _spawnTimer = std::max(_delayBetweenSpawns, 0.0f);
}

void OperatorGate::MakeCopy(engine::GameObject* original) {
    engine::Transform* pivot = _spawnPivot.Get();
    if (!pivot) {
        engine::Log::Error(NO_SPAWN_PIVOT);
        return;
    }
    if (!original) return;  // destroyed while it waited: nothing left to copy
    // The two radii may be given in either order.
    const float lo = std::min(_spawnRadius.x, _spawnRadius.y), hi = std::max(_spawnRadius.x, _spawnRadius.y);
    const float r = lo + (hi - lo) * Utils::RandomFraction();
    // A direction in the pivot's plane: a point drawn inside the unit circle, made unit length.
    glm::vec2 d(0.0f);
    // Points outside the circle are redrawn because normalizing them would favour the diagonals,
    // and points near zero because they have no usable direction. After 32 tries the last draw is
    // used as it is, or +x if it is too short.
    for (int tries = 0; tries < 32; ++tries) {
        d = glm::vec2(Utils::RandomFraction() * 2.0f - 1.0f, Utils::RandomFraction() * 2.0f - 1.0f);
        const float len = glm::length(d);
        if (len > 1e-4f && len <= 1.0f) break;
    }
    d = glm::length(d) > 1e-4f ? glm::normalize(d) : glm::vec2(1.0f, 0.0f);
    // The pivot supplies only the directions; the centre is the gate's own position.
    const glm::vec3 at = transform()->Position() + pivot->Right() * (r * d.x) + pivot->Up() * (r * d.y);
    engine::GameObject* parent = original->Parent();
    engine::GameObject* copy = engine::Instantiate(*original, at, original->transform()->Rotation(), parent);
    // Remembered at once, since the copy appears near the gate and its own arrival could otherwise
    // queue further copies without end.
    if (copy) Remember(copy);
}

void OperatorGate::Describe(engine::TypeBuilder<OperatorGate>& t) {
    using engine::FieldFlags;
    t.Field("operator", &OperatorGate::_operator, FieldFlags::Private);
    t.Field("textController", &OperatorGate::_textController, FieldFlags::Private);
    t.Field("Tag", &OperatorGate::_tag, FieldFlags::Private);
    t.Field("value", &OperatorGate::_value, FieldFlags::Private);
    t.Field("spawnRadius", &OperatorGate::_spawnRadius, FieldFlags::Private);
    t.Field("spawnPivot", &OperatorGate::_spawnPivot, FieldFlags::Private);
    t.Field("delayBetweenSpawns", &OperatorGate::_delayBetweenSpawns, FieldFlags::Private);
    const auto runtime = static_cast<FieldFlags>(FieldFlags::Private | FieldFlags::Transient);
    t.Field("_divisionCounter", &OperatorGate::_divisionCounter, runtime);
    t.Field("_spawnTimer", &OperatorGate::_spawnTimer, runtime);
    t.Field("_subtractCounter", &OperatorGate::_subtractCounter, runtime);
}

NESTWORK_REGISTER(r.Enum<OperatorGate::Operations>({{"Subtraction", 0}, {"Multiply", 1}, {"Division", 2}},
                                                   "OperatorGate.Operations"));
NESTWORK_REGISTER(r.Component<OperatorGate>());

}  // namespace TamberTemplate::Helper
