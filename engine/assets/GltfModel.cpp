#include "engine/assets/GltfModel.h"

namespace engine {

// The prototype belongs to the database's template scene, which destroys it; the meshes,
// materials and textures it draws with go with the model.
GltfModel::~GltfModel() = default;

Mesh* GltfModel::AddMesh(std::unique_ptr<Mesh> mesh) {
    meshes_.push_back(std::move(mesh));
    return meshes_.back().get();
}

Material* GltfModel::AddMaterial(std::unique_ptr<Material> material) {
    materials_.push_back(std::move(material));
    return materials_.back().get();
}

Texture* GltfModel::AddTexture(std::unique_ptr<Texture> texture) {
    textures_.push_back(std::move(texture));
    return textures_.back().get();
}

}  // namespace engine
