#pragma once
// DestroyOnDebug: before its first frame, destroys its object when (destroyOnDebug and this is a
// debug build) or (destroyOnEditor and the game runs in development mode, our editor: --dev).
// A debug build is one compiled with assertions (NDEBUG not defined): the default, debug and
// asan presets; a release build is configured with NDEBUG (CMAKE_BUILD_TYPE=Release).
// Subclasses may override Start to decide otherwise.
#include "engine/core/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace TamberTemplate::Helper {

class DestroyOnDebug : public engine::Component {
public:
    bool destroyOnEditor = true;  // editor
    bool destroyOnDebug = true;   // editor

    static void Describe(engine::TypeBuilder<DestroyOnDebug>& t);

protected:
    void Start() override;
};

}  // namespace TamberTemplate::Helper
