/*
 * Switches a room between its lit and resting look by swapping one shared material on its plinths
 * and showing or hiding its fade walls. Awake picks both materials once, and SetPlinthsActive only
 * reads them, so a floorMaterial changed later has no effect.
 */
#include "game/gameplay/Room.h"

#include "engine/assets/Material.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/gameplay/House.h"

namespace Nestwork {

void Room::Awake() {
    if (House* house = GetComponentInParent<House>()) {
        _defaultPlinthMaterial = floorMaterial ? floorMaterial : house->defaultPlinthMaterial;
        _activePlinthMaterial = house->activePlinthMaterial;
    } else {
        engine::Log::Warning(engine::Format(
            "Room '{}' has no House above it: its plinths keep their materials", gameObject()->Name()));
    }
    // Must follow the choice of materials: this call puts the resting floor on the plinths and
    // hides the fade walls at the start.
    SetPlinthsActive(false);
}

void Room::SetPlinthsActive(bool value) {
    if (fadeWallsContainer) fadeWallsContainer->gameObject()->SetActive(value);
    engine::Material* material = value ? _activePlinthMaterial.Get() : _defaultPlinthMaterial.Get();
    // Without a House both materials are empty, even if floorMaterial is set. The fade walls above
    // have still been switched by then.
    if (!material) return;
    for (auto& renderer : plinthMeshRenderers)
        if (renderer) renderer->SetSharedMaterial(material);
}

void Room::Describe(engine::TypeBuilder<Room>& t) {
    t.Field("plinthMeshRenderers", &Room::plinthMeshRenderers, engine::FieldFlags::Private);
    t.Field("fadeWallsContainer", &Room::fadeWallsContainer, engine::FieldFlags::Private);
    t.Field("floorMaterial", &Room::floorMaterial);
    t.Field("_defaultPlinthMaterial", &Room::_defaultPlinthMaterial,
            engine::FieldFlags::Private | engine::FieldFlags::Transient);
    t.Field("_activePlinthMaterial", &Room::_activePlinthMaterial,
            engine::FieldFlags::Private | engine::FieldFlags::Transient);
    t.Method("SetPlinthsActive", &Room::SetPlinthsActive);
}

NESTWORK_REGISTER(r.Component<Room>());

}  // namespace Nestwork
