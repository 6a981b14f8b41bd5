#include "engine/assets/GltfModel.h"

#include <filesystem>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

// The prototype belongs to the database's template scene, which destroys it; the meshes,
// materials and textures it draws with go with the model.
GltfModel::~GltfModel() = default;

Mesh* GltfModel::AddMesh(std::unique_ptr<Mesh> mesh) {
    _meshes.push_back(std::move(mesh));
    return _meshes.back().get();
}

Material* GltfModel::AddMaterial(std::unique_ptr<Material> material) {
    _materials.push_back(std::move(material));
    return _materials.back().get();
}

Texture* GltfModel::AddTexture(std::unique_ptr<Texture> texture) {
    _textures.push_back(std::move(texture));
    return _textures.back().get();
}

std::unique_ptr<GltfModel> GltfModel::MakeRefused(AssetDatabase& db, const std::string& path,
                                                   std::string reason) {
    auto model = std::make_unique<GltfModel>();
    GameObject* root = db.TemplateScene().CreateObject(std::filesystem::path(path).stem().string());
    root->SetActive(false);
    model->SetPrototype(root, true);
    model->_refusal = reason.empty() ? path + ": refused" : std::move(reason);
    return model;
}

}  // namespace engine
