/*
 * Decides which mesh and material an object is drawn with, and registers it with the RenderSystem
 * while it is enabled. Reading the drawn material copies nothing, whereas GetMaterial and
 * GetMaterials go through InstanceFor, which swaps a private clone into the slot. _instances owns
 * those clones and sharedMaterials only refers to them.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/SkinnedMesh.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {
struct DefaultMaterialStorage {
    std::unique_ptr<Material> material;
};
}  // namespace

MeshRenderer::~MeshRenderer() = default;

// Made on first use and kept in the engine's storage, so renderers of one engine get the same
// object; changing it changes them all.
Material* MeshRenderer::DefaultMaterial(engine::Engine& engine) {
    auto& slot = engine.Storage<DefaultMaterialStorage>().material;
    if (!slot) slot = std::make_unique<Material>("Standard");
    return slot.get();
}

Material* MeshRenderer::SharedMaterial() const {
    return sharedMaterials.empty() ? nullptr : sharedMaterials[0].Get();
}

void MeshRenderer::SetSharedMaterial(Material* material) {
    if (sharedMaterials.empty())
        sharedMaterials.emplace_back(material);
    else
        sharedMaterials[0] = material;
}

// Both lists grow to reach the slot: slot 2 on an empty renderer makes three entries, with 0 and 1
// left unset. A slot that already holds its own clone returns it, so repeated calls keep earlier
// changes. An unset slot clones the default material, leaving the shared default untouched.
Material* MeshRenderer::InstanceFor(size_t slot) {
    if (sharedMaterials.size() <= slot) sharedMaterials.resize(slot + 1);
    if (_instances.size() <= slot) _instances.resize(slot + 1);
    Material* current = sharedMaterials[slot].Get();
    if (current && current == _instances[slot].get()) return current;
    const Material* source = current ? current : DefaultMaterial(Engine());
    auto copy = source->Clone();
    copy->SetPath("");
    // The copy replaces any older own copy; references to that one now read as none.
    _instances[slot] = std::move(copy);
    sharedMaterials[slot] = _instances[slot].get();
    return _instances[slot].get();
}

Material* MeshRenderer::GetMaterial() {
    return InstanceFor(0);
}

std::vector<Material*> MeshRenderer::GetMaterials() {
    std::vector<Material*> out;
    const size_t n = std::max<size_t>(1, sharedMaterials.size());
    for (size_t i = 0; i < n; ++i) out.push_back(InstanceFor(i));
    return out;
}

bool MeshRenderer::HasMaterialInstance() const {
    // The null test matters: without it, an unset slot and a missing clone would compare equal and
    // count as an instance.
    return !_instances.empty() && _instances[0] && SharedMaterial() == _instances[0].get();
}

Material* MeshRenderer::DrawnMaterial() const {
    Material* m = SharedMaterial();
    return m ? m : DefaultMaterial(Engine());
}

Mesh* MeshRenderer::GetMesh() const {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    return filter ? filter->SharedMesh() : nullptr;
}

Bounds MeshRenderer::WorldBounds() const {
    const Mesh* mesh = GetMesh();
    const glm::mat4& m = transform()->LocalToWorldMatrix();
    if (!mesh) return {glm::vec3(m[3]), glm::vec3(0.0f)};
    const Bounds& local = mesh->GetBounds();
    // Extents of a transformed box: sum of the absolute axis images.
    const glm::vec3 centre = glm::vec3(m * glm::vec4(local.center, 1.0f));
    glm::vec3 extents(0.0f);
    // A cube with half extents 1, turned 45 degrees about Y, gets 0.707 + 0.707 = 1.414 along X
    // and Z. Without the absolute values, opposite signs would cancel and shrink the box.
    for (int axis = 0; axis < 3; ++axis) extents += glm::abs(glm::vec3(m[axis]) * local.extents[axis]);
    return {centre, extents};
}

void MeshRenderer::OnEnable() {
    Engine().GetSystem<RenderSystem>().Register(this);
    // Picks up a skin that was enabled before this renderer was there to be told.
    if (auto* skin = gameObject()->GetComponent<SkinnedMesh>(); skin && skin->IsEnabled()) _skin = skin;
}
void MeshRenderer::OnDisable() {
    Engine().GetSystem<RenderSystem>().Unregister(this);
}

void MeshRenderer::Describe(TypeBuilder<MeshRenderer>& t) {
    t.Field("sharedMaterials", &MeshRenderer::sharedMaterials);
    t.Field("castShadows", &MeshRenderer::castShadows);
    t.Field("receiveShadows", &MeshRenderer::receiveShadows);
}

}  // namespace engine
