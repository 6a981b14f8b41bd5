#pragma once
// OnCollision: a relay on an object with a (non-trigger) collider. It raises `enter` / `exit`
// with the other collider's object when a collision with an object tagged with one of `tags`
// begins or ends. No ignore list, delay, message or destruction.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "template/helper/SceneObjectEvent.h"

namespace engine {
struct Collision;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace TamberTemplate::Helper {

class OnCollision : public engine::Component {
public:
    SceneObjectEvent enter;         // editor; raised when an accepted collision begins
    SceneObjectEvent exit;          // editor; raised when an accepted collision ends
    std::vector<std::string> tags;  // editor; accepted tag names (exact match)

    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;

    static void Describe(engine::TypeBuilder<OnCollision>& t);

private:
    bool IsAccepted(const engine::Collision& collision) const;
};

}  // namespace TamberTemplate::Helper
