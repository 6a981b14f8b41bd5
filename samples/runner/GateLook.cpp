/*
 * Chooses one of two materials for a panel from the gate on the same object, once at start; later
 * changes to the gate are not followed.
 */
#include "samples/runner/GateLook.h"

#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "template/helper/OperatorGate.h"

namespace Samples::Runner {

void GateLook::Start() {
    using TamberTemplate::Helper::OperatorGate;
    const OperatorGate* gate = GetComponent<OperatorGate>();
    engine::MeshRenderer* renderer = panel.Get();
    if (!gate || !renderer) return;
    // Multiply with value 2 picks growing; Multiply with value 1 picks shrinking, as does any
    // other operation.
    const bool grows = gate->Operator() == OperatorGate::Operations::Multiply && gate->Value() > 1;
    if (engine::Material* m = grows ? growing.Get() : shrinking.Get()) renderer->SetSharedMaterial(m);
}

void GateLook::Describe(engine::TypeBuilder<GateLook>& t) {
    t.Field("panel", &GateLook::panel);
    t.Field("growing", &GateLook::growing);
    t.Field("shrinking", &GateLook::shrinking);
}

NESTWORK_REGISTER(r.Component<GateLook>());

}  // namespace Samples::Runner
