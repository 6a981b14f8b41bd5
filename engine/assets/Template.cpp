/*
 * Hands out a template's prototype, building a deferred one on first access through Root() or
 * RootActive(), while ObjectCount() only inspects what is already built.
 */
#include "engine/assets/Template.h"

#include "engine/assets/AssetDatabase.h"

namespace engine {

// The prototype belongs to the database's template scene, which destroys it.
Template::~Template() = default;

GameObject* Template::Root() const {
    if (_deferredBy) _deferredBy->BuildDeferred(const_cast<Template&>(*this));
    return _root.Get();
}

bool Template::RootActive() const {
    if (_deferredBy) _deferredBy->BuildDeferred(const_cast<Template&>(*this));
    return _rootActive;
}

size_t Template::ObjectCount() const {
    const GameObject* root = _root.Get();
    if (!root) return 0;
    // Zero means not counted; SetPrototype() resets it, so a new prototype is counted afresh.
    if (_objectCount == 0)
        root->VisitHierarchy(true, [&](GameObject&) {
            ++_objectCount;
            return true;
        });
    return _objectCount;
}

}  // namespace engine
