/*
 * Turns trigger callbacks into `enter` and `exit` events once the other collider has passed an
 * ignore list and a tag list. Both handlers stop first if the relay's own object is already marked
 * for destruction, so further colliders arriving in the same frame are not reported. Update runs
 * down `delay`, which only the exit path reads.
 */
#include "template/helper/OnTrigger.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"

namespace TamberTemplate::Helper {

void OnTrigger::AddIgnoredCollider(engine::Collider* col) {
    if (col) _ignoredColliders.emplace_back(col);
}

bool OnTrigger::IsIgnored(const engine::Collider& col) const {
    // An entry whose handle yields null cannot match, because the address of a reference is never
    // null; stale entries are harmless here.
    for (const auto& ignored : _ignoredColliders)
        if (ignored.Get() == &col) return true;
    return false;
}

bool OnTrigger::IsAccepted(const engine::Collider& col) const {
    const std::string& tag = col.gameObject()->Tag();
    for (const Tag& t : tags)
        if (t.value == tag) return true;
    return false;
}

void OnTrigger::Update() {
    // The last step may go below zero: 0.01 minus a frame of 0.02 leaves -0.01. The tests ask for
    // `> 0`, so that counts as elapsed.
    if (delay > 0.0f) delay -= Engine().Time().deltaTime;
}

void OnTrigger::OnTriggerEnter(engine::Collider& other) {
    if (gameObject()->IsPendingDestroy()) return;
    if (IsIgnored(other) || !IsAccepted(other)) return;
    engine::GameObject* o = other.gameObject();
    // Logged before the listeners run, while the object's name can still be read.
    if (printOnTrigger) engine::Log::Info(o->Name() + " entered to trigger");
    enter.Invoke(o);
    if (destroyOnEnter) engine::Destroy(gameObject());
}

void OnTrigger::OnTriggerExit(engine::Collider& other) {
    if (gameObject()->IsPendingDestroy()) return;
    if (delay > 0.0f) return;
    if (IsIgnored(other) || !IsAccepted(other)) return;
    engine::GameObject* o = other.gameObject();
    const std::string name = o->Name();  // listeners may destroy the other object at once
    exit.Invoke(o);
    if (destroyOnExit) engine::Destroy(gameObject());
    if (printOnTrigger) engine::Log::Info(name + " exit from trigger");
}

void OnTrigger::Describe(engine::TypeBuilder<OnTrigger>& t) {
    t.Field("enter", &OnTrigger::enter);
    t.Field("exit", &OnTrigger::exit);
    t.Field("destroyOnEnter", &OnTrigger::destroyOnEnter);
    t.Field("destroyOnExit", &OnTrigger::destroyOnExit);
    t.Field("tags", &OnTrigger::tags);
    t.Field("printOnTrigger", &OnTrigger::printOnTrigger);
    t.Field("delay", &OnTrigger::delay);
    t.Field("_ignoredColliders", &OnTrigger::_ignoredColliders,
            engine::FieldFlags::Private | engine::FieldFlags::Transient);
    t.Method("AddIgnoredCollider", &OnTrigger::AddIgnoredCollider);
}

NESTWORK_REGISTER(r.Component<OnTrigger>());

}  // namespace TamberTemplate::Helper
