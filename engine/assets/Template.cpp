#include "engine/assets/Template.h"

#include "engine/assets/AssetDatabase.h"

namespace engine {

// The prototype belongs to the database's template scene, which destroys it.
Template::~Template() = default;

GameObject* Template::Root() const {
    if (deferredBy_) deferredBy_->BuildDeferred(const_cast<Template&>(*this));
    return root_.Get();
}

bool Template::RootActive() const {
    if (deferredBy_) deferredBy_->BuildDeferred(const_cast<Template&>(*this));
    return rootActive_;
}

}  // namespace engine
