#pragma once
// MeshRenderer: draws its object's MeshFilter mesh with a list of materials (one per sub-mesh;
// our meshes have one, so the first material is the one drawn).
//
// Shared and own materials: sharedMaterials point at assets that many renderers may share;
// changing one changes them all. GetMaterial() gives this renderer its own copy of the first
// material, made on first access (and again after the shared material was replaced), and
// installs it as the first shared material, so changes to it touch this renderer only. The
// copy lives as long as the renderer. A renderer without materials draws with the run's
// default material (DefaultMaterial).
#include <memory>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

class SkinnedMesh;
template <class T>
class TypeBuilder;

class MeshRenderer : public Component {
public:
    ~MeshRenderer() override;

    std::vector<Ref<Material>> sharedMaterials;
    bool castShadows = true;     // drawn into the light's shadow map
    bool receiveShadows = true;  // darkened where the shadow map says so

    // The first shared material, or nullptr.
    Material* SharedMaterial() const;
    // Makes material the first shared material (others kept).
    void SetSharedMaterial(Material* material);
    // This renderer's own copy of the first material (see the header comment); never nullptr.
    Material* GetMaterial();
    // Own copies of every material slot (at least one).
    std::vector<Material*> GetMaterials();
    // True when the first material is this renderer's own copy.
    bool HasMaterialInstance() const;
    // The material drawn: the first shared one, or the default material.
    Material* DrawnMaterial() const;

    // The run's default material (white, "Standard"), shared by primitives and bare renderers.
    static Material* DefaultMaterial(engine::Engine& engine);

    // The mesh of the MeshFilter on the same object, or nullptr.
    Mesh* GetMesh() const;
    // The SkinnedMesh on the same object while it is enabled (it sets itself), or nullptr.
    const SkinnedMesh* Skin() const { return _skin; }
    void SetSkin(const SkinnedMesh* skin) { _skin = skin; }
    // World-space box around the mesh (the centre of the object with zero size when no mesh).
    Bounds WorldBounds() const;

    static void Describe(TypeBuilder<MeshRenderer>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Material* InstanceFor(size_t slot);

    std::vector<std::unique_ptr<Material>> _instances;  // own copies, by slot
    const SkinnedMesh* _skin = nullptr;
};

}  // namespace engine
