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

}  // namespace engine
