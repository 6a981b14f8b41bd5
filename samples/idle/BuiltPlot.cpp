/*
 * Polls the deposit area on the same object in the late update and changes the pad and the mark
 * when the finished state differs from the one last shown. Start has to read the pad's own
 * material before the first Show, because Show may replace it and needs it to go back.
 */
#include "samples/idle/BuiltPlot.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "template/idle/DepositMoneyArea.h"

namespace Samples::Idle {

ActionIdleMovement::DepositMoneyArea* BuiltPlot::Area() const {
    return GetComponent<ActionIdleMovement::DepositMoneyArea>();
}

bool BuiltPlot::IsBuilt() const {
    const ActionIdleMovement::DepositMoneyArea* area = Area();
    // An area without levels does not count as built, whatever IsMaxLevel says of it.
    return area && !area->levels.empty() && area->IsMaxLevel();
}

void BuiltPlot::Start() {
    if (engine::MeshRenderer* renderer = pad.Get()) _padMaterial = renderer->SharedMaterial();
    Show(IsBuilt());
}

void BuiltPlot::LateUpdate() {
    const bool built = IsBuilt();
    if (static_cast<int>(built) != _shown) Show(built);
}

void BuiltPlot::Show(bool built) {
    _shown = built ? 1 : 0;
    if (engine::MeshRenderer* renderer = pad.Get())
        if (engine::Material* m = built ? builtMaterial.Get() : _padMaterial.Get()) renderer->SetSharedMaterial(m);
    if (engine::GameObject* mark = builtMark.Get()) mark->SetActive(built);
}

void BuiltPlot::Describe(engine::TypeBuilder<BuiltPlot>& t) {
    t.Field("pad", &BuiltPlot::pad);
    t.Field("builtMaterial", &BuiltPlot::builtMaterial);
    t.Field("builtMark", &BuiltPlot::builtMark);
}

NESTWORK_REGISTER(r.Component<BuiltPlot>());

}  // namespace Samples::Idle
