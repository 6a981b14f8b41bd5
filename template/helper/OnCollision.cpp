/*
 * Passes collision callbacks on to the `enter` and `exit` listeners; both use the same tag test,
 * so the start and the end of a contact are judged alike.
 */
#include "template/helper/OnCollision.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collision.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"

namespace TamberTemplate::Helper {

bool OnCollision::IsAccepted(const engine::Collision& collision) const {
    // A collision without an object is refused before its tag is read. An empty `tags` list
    // matches nothing.
    if (!collision.gameObject) return false;
    return std::find(tags.begin(), tags.end(), collision.gameObject->Tag()) != tags.end();
}

void OnCollision::OnCollisionEnter(const engine::Collision& collision) {
    if (IsAccepted(collision)) enter.Invoke(collision.gameObject);
}

void OnCollision::OnCollisionExit(const engine::Collision& collision) {
    if (IsAccepted(collision)) exit.Invoke(collision.gameObject);
}

void OnCollision::Describe(engine::TypeBuilder<OnCollision>& t) {
    t.Field("enter", &OnCollision::enter);
    t.Field("exit", &OnCollision::exit);
    t.Field("tags", &OnCollision::tags);
}

NESTWORK_REGISTER(r.Component<OnCollision>());

}  // namespace TamberTemplate::Helper
