#pragma once
// DestroyOnRelease: at creation, destroys its object unless this is a debug build (compiled with
// assertions, NDEBUG not defined; see DestroyOnDebug), e.g. for developer-only scene objects.
#include "engine/core/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace TamberTemplate::Helper {

class DestroyOnRelease : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<DestroyOnRelease>& t);

protected:
    void Awake() override;
};

}  // namespace TamberTemplate::Helper
