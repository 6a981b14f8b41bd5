// The game's models as committed: every model under assets/models loads as a glTF model without a
// warning and draws something, and every product's collider is the size of the model it shows
// (so that drops are judged on what the player sees).
#include <filesystem>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/GltfModel.h"
#include "engine/assets/ModelInstance.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "game/gameplay/Product.h"
#include "support/GameTestFixture.h"

namespace nestwork_test {
namespace {

class ModelsTest : public GameTest {
protected:
    engine::AssetDatabase& Db() { return E().GetSystem<engine::AssetDatabase>(); }
    // The box around every mesh vertex of the model's prototype, in its root's space.
    static engine::Bounds ModelBounds(const engine::GltfModel& model) {
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (const auto& mesh : model.Meshes()) {
            lo = glm::min(lo, mesh->GetBounds().Min());
            hi = glm::max(hi, mesh->GetBounds().Max());
        }
        return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
    }
};

TEST_F(ModelsTest, EveryModelLoadsCleanlyAndEveryProductIsTheSizeOfItsModel) {
    namespace fs = std::filesystem;
    int models = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(Db().Root()) / "models")) {
        if (entry.path().extension() != ".gltf") continue;
        const std::string path = "models/" + entry.path().filename().string();
        SCOPED_TRACE(path);
        ++models;
        auto* model = dynamic_cast<engine::GltfModel*>(Db().Load<engine::Template>(path));
        ASSERT_NE(model, nullptr);
        ASSERT_FALSE(model->Refused()) << model->Refusal();
        EXPECT_TRUE(model->Warnings().empty()) << model->Warnings().front();
        EXPECT_FALSE(model->Meshes().empty());
        for (const auto& mesh : model->Meshes()) EXPECT_GT(mesh->TriangleCount(), 0);
    }
    EXPECT_GE(models, 14);

    int products = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(Db().Root()) / "templates/gameplay/products")) {
        const std::string path = "templates/gameplay/products/" + entry.path().filename().string();
        if (path.find("product.template.json") != std::string::npos) continue;  // the base
        SCOPED_TRACE(path);
        auto* product = Db().Load<engine::Template>(path);
        ASSERT_TRUE(product && product->Root()->GetComponent<Nestwork::Product>());
        const engine::Transform* shape = product->Root()->transform()->Find("Model");
        ASSERT_NE(shape, nullptr);
        auto* instance = shape->gameObject()->GetComponent<engine::ModelInstance>();
        ASSERT_TRUE(instance && instance->model) << "the product shows a model";
        auto* model = dynamic_cast<engine::GltfModel*>(instance->model.Get());
        ASSERT_NE(model, nullptr);
        const engine::Bounds bounds = ModelBounds(*model);
        const auto* collider = shape->gameObject()->GetComponent<engine::BoxCollider>();
        ASSERT_NE(collider, nullptr);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(collider->size[k], bounds.Size()[k], 0.05f) << "axis " << k;
        EXPECT_NEAR(collider->center.y, bounds.center.y, 0.05f) << "standing on the floor";
        ++products;
    }
    EXPECT_GE(products, 14);
}

}  // namespace
}  // namespace nestwork_test
