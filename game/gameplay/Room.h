#pragma once
// Room: a room of a house. While a product that belongs in it is lifted, its plinths show the
// house's active material and its fade walls are shown. Otherwise its plinths show the room's
// own floor: floorMaterial when the level sets one (a kitchen's tiles, a bedroom's carpet), else
// the house's default plinth material.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Material;
class MeshRenderer;
class Transform;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Nestwork {

class Room : public engine::Component {
public:
    std::vector<engine::Ref<engine::MeshRenderer>> plinthMeshRenderers;  // editor; the room's plinths
    engine::Ref<engine::Transform> fadeWallsContainer;                   // editor; parent of the fade walls
    engine::Ref<engine::Material>
        floorMaterial;  // editor; the room's own floor (none: the house's plinth material)

    // Lights the room up (true) or dims it (false).
    void SetPlinthsActive(bool value);

    static void Describe(engine::TypeBuilder<Room>& t);

protected:
    void Awake() override;

private:
    engine::Ref<engine::Material> _defaultPlinthMaterial;
    engine::Ref<engine::Material> _activePlinthMaterial;
};

}  // namespace Nestwork
