#pragma once
// OnTrigger: a relay on an object with a trigger collider. It raises `enter` / `exit` with the
// other collider's object when a collider whose object carries one of `tags` enters or leaves.
//
// Order on entry: ignore list, tag test, message (printOnTrigger), `enter`, destruction request
// (destroyOnEnter). On exit: `delay` (exits are ignored while it is above 0), ignore list, tag
// test, `exit`, destruction request (destroyOnExit), message. Destruction takes effect at the
// end of the frame; a relay whose object is already marked for destruction reports nothing more.
// Entries are never subject to `delay`; it counts down by the scaled frame time in Update.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "template/helper/SceneObjectEvent.h"
#include "template/helper/Tag.h"

namespace engine {
class Collider;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace TamberTemplate::Helper {

class OnTrigger : public engine::Component {
public:
    SceneObjectEvent enter;       // editor; raised with the entering collider's object
    SceneObjectEvent exit;        // editor; raised with the leaving collider's object
    bool destroyOnEnter = false;  // editor; destroy the relay's object after an accepted entry
    bool destroyOnExit = false;   // editor; destroy the relay's object after an accepted exit
    std::vector<Tag> tags;        // editor; accepted tags (exact match); empty: nothing is reported
    bool printOnTrigger = false;  // editor; log accepted entries and exits
    float delay = 0.0f;           // editor; seconds during which exits are ignored

    // From now on `col` is never reported, entering or leaving. Null is ignored.
    void AddIgnoredCollider(engine::Collider* col);

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    static void Describe(engine::TypeBuilder<OnTrigger>& t);

protected:
    void Update() override;

private:
    bool IsIgnored(const engine::Collider& col) const;
    bool IsAccepted(const engine::Collider& col) const;

    std::vector<engine::Ref<engine::Collider>> _ignoredColliders;
};

}  // namespace TamberTemplate::Helper
