#pragma once
// Room: a room of a house. While a product that belongs in it is lifted, its plinths show the
// house's active material and its fade walls are shown.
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
