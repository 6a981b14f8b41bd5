#pragma once
// BuiltPlot: how the idle sample shows a plot (a deposit area) that is finished. Once the area is
// at its last stage the plot's pad takes `builtMaterial` and `builtMark` (a green tick standing
// over the plot) shows; before that, and when the area starts over, the pad has its own material
// again and the mark is hidden. The area's money label is left as the area keeps it (it reads 0).
// A built plot is also solid: the yard (YardLevel) keeps the player out of its footprint.
#include "engine/assets/Material.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class MeshRenderer;
template <class T>
class TypeBuilder;
}  // namespace engine
namespace ActionIdleMovement {
class DepositMoneyArea;
}

namespace Samples::Idle {

class BuiltPlot : public engine::Component {
public:
    engine::Ref<engine::MeshRenderer> pad;        // editor; the plot's ground pad
    engine::Ref<engine::Material> builtMaterial;  // editor; the pad once built
    engine::Ref<engine::GameObject> builtMark;    // editor; shown once built

    // The deposit area on this object (nullptr without one).
    ActionIdleMovement::DepositMoneyArea* Area() const;
    // True while the area is at its last stage.
    bool IsBuilt() const;

    static void Describe(engine::TypeBuilder<BuiltPlot>& t);

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void Show(bool built);

    engine::Ref<engine::Material> _padMaterial;  // the pad's own
    int _shown = -1;                             // what is shown: 1 built, 0 not, -1 nothing yet
};

}  // namespace Samples::Idle
