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

std::unique_ptr<GltfModel> GltfModel::MakeRefused(AssetDatabase& db, const std::string& path,
                                                   std::string reason) {
    auto model = std::make_unique<GltfModel>();
    GameObject* root = db.TemplateScene().CreateObject(std::filesystem::path(path).stem().string());
    root->SetActive(false);
    model->SetPrototype(root, true);
    model->refusal_ = reason.empty() ? path + ": refused" : std::move(reason);
    return model;
}

}  // namespace engine
