#include "engine/reflect/ReflectTypes.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/MethodCalls.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace {

void DescribeGameObject(TypeBuilder<GameObject>& t) {
    t.Method("SetActive", &GameObject::SetActive);
    t.Method("DontDestroyOnLoad", &GameObject::DontDestroyOnLoad);
}

}  // namespace

void RegisterReflectTypes(TypeRegistry& r) {
    r.Class<GameObject>("GameObject", "engine", &DescribeGameObject);
    // The transform is written in its own form ("transform": {...}), not through fields.
    r.Class<Transform>("Transform", "engine");
    r.Enum<Space>("Space", {{"World", 0}, {"Self", 1}}, "engine");
    InstallMethodInvoker();
}

}  // namespace engine
