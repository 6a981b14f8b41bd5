#pragma once
// GateLook: colours an operator gate by what it does, so a player sees at a glance which gate
// grows the crowd: the panel renderer gets `growing` for a Multiply gate (with a value above 1)
// and `shrinking` for the others, before the first frame.
#include "engine/assets/Material.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class MeshRenderer;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Samples::Runner {

class GateLook : public engine::Component {
public:
    engine::Ref<engine::MeshRenderer> panel;  // editor; the gate's panel
    engine::Ref<engine::Material> growing;    // editor
    engine::Ref<engine::Material> shrinking;  // editor

    static void Describe(engine::TypeBuilder<GateLook>& t);

protected:
    void Start() override;
};

}  // namespace Samples::Runner
