// glTF models: a model becomes a template of its nodes (placement, meshes, materials, base-colour
// textures) in the engine's left-handed space; ModelInstance shows one under an object; damaged
// files, images outside the assets folder and missing images are refused or dropped with a
// message, never half-built.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "AssetsTestFixture.h"
#include "GltfTestDoc.h"
#include "engine/assets/GltfModel.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/ModelInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screenshot.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "support/VectorExpect.h"

namespace {

using nlohmann::json;
using gltf_test::Base64;
using gltf_test::Doc;
using test_support::ExpectNear;

class GltfModelTest : public AssetsTest {
protected:
    engine::GltfModel* LoadModel(const std::string& path, std::string* error = nullptr) {
        std::string why;
        engine::Template* t = db().Load<engine::Template>(path, &why);
        if (error) *error = why;
        return dynamic_cast<engine::GltfModel*>(t);
    }
    std::string PngBytes(int w, int h) {
        const std::string file = (folder / "picture.png").string();
        std::string error;
        std::vector<uint8_t> rgba(static_cast<size_t>(w * h * 4), 200);
        EXPECT_TRUE(engine::platform::WritePng(file, w, h, rgba, error)) << error;
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    int Warnings(const std::string& text) { return e.LogRecords().Count(engine::LogLevel::Warning, text); }
};

TEST_F(GltfModelTest, NodesMeshesAndMaterialsBecomeAMirroredTemplate) {
    Doc d;
    const json tri = d.Triangle(0);
    d.j["meshes"] = {{{"name", "Seat"}, {"primitives", {tri}}},
                     {{"primitives", {d.Triangle(1), d.Triangle(0, false)}}}};
    d.j["materials"] = {
        {{"name", "Fabric"},
         {"pbrMetallicRoughness", {{"baseColorFactor", {0.5, 0.0, 1.0, 0.5}}, {"roughnessFactor", 0.25}}}},
        {{"name", "Glass"}, {"alphaMode", "BLEND"}}};
    // The y turn of 90 degrees (right-handed) as a quaternion (x, y, z, w).
    const double h = std::sqrt(0.5);
    d.j["nodes"] = {{{"name", "Sofa"},
                     {"mesh", 0},
                     {"children", {1}},
                     {"translation", {1, 2, 3}},
                     {"rotation", {0, h, 0, h}}},
                    {{"name", "Legs"}, {"mesh", 1}, {"scale", {2, 2, 2}}},
                    {{"name", "NotInTheScene"}}};
    d.j["scenes"] = {{{"nodes", {0}}}};
    d.j["scene"] = 0;
    Write("models/sofa.gltf", d.Text());

    engine::GltfModel* model = LoadModel("models/sofa.gltf");
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(model->Warnings().empty());
    const engine::GameObject* root = model->Root();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Name(), "sofa");
    ASSERT_EQ(root->transform()->ChildCount(), 1) << "only the scene's nodes";
    const engine::Transform* sofa = root->transform()->GetChild(0);
    EXPECT_EQ(sofa->gameObject()->Name(), "Sofa");
    ExpectNear(sofa->LocalPosition(), {-1, 2, 3});  // x mirrored
    // A right-handed turn of +90 about y takes +z to +x; mirrored in x, +z goes to -x.
    ExpectNear(sofa->LocalRotation() * glm::vec3(0, 0, 1), {-1, 0, 0}, 1e-5f);

    // One primitive: drawn by the node itself, with x mirrored and the winding turned, so the
    // triangle still faces +z.
    const engine::Mesh* mesh = sofa->gameObject()->GetComponent<engine::MeshFilter>()->SharedMesh();
    ASSERT_NE(mesh, nullptr);
    ExpectNear(mesh->Vertices()[1], {-1, 0, 0});
    const auto& v = mesh->Vertices();
    const auto& t = mesh->Triangles();
    const glm::vec3 facing = glm::cross(v[t[1]] - v[t[0]], v[t[2]] - v[t[0]]);
    EXPECT_GT(glm::dot(glm::normalize(facing), mesh->Normals()[0]), 0.99f);
    ExpectNear(mesh->Normals()[0], {0, 0, 1});
    // glTF's v = 1 (the image's bottom row) is the engine's v = 0.
    EXPECT_FLOAT_EQ(mesh->Uv()[0].y, 0.0f);
    EXPECT_FLOAT_EQ(mesh->Uv()[2].y, 1.0f);

    const engine::Material* fabric =
        sofa->gameObject()->GetComponent<engine::MeshRenderer>()->SharedMaterial();
    ASSERT_NE(fabric, nullptr);
    EXPECT_NEAR(fabric->color.r, 0.7354f, 1e-3f) << "linear 0.5 shown as sRGB";
    EXPECT_NEAR(fabric->color.g, 0.0f, 1e-6f);
    EXPECT_NEAR(fabric->color.b, 1.0f, 1e-6f);
    EXPECT_NEAR(fabric->color.a, 0.5f, 1e-6f);
    EXPECT_NEAR(fabric->GetFloat("_Glossiness"), 0.75f, 1e-6f);
    EXPECT_EQ(fabric->renderQueue, engine::Material::kQueueGeometry);

    // Two primitives: one child each, each with its material; missing normals are computed.
    const engine::Transform* legs = sofa->GetChild(0);
    ExpectNear(legs->LocalScale(), {2, 2, 2});
    ASSERT_EQ(legs->ChildCount(), 2);
    EXPECT_EQ(legs->GetChild(0)->gameObject()->Name(), "Primitive0");
    const engine::Material* glass =
        legs->GetChild(0)->gameObject()->GetComponent<engine::MeshRenderer>()->SharedMaterial();
    EXPECT_EQ(glass->renderQueue, engine::Material::kQueueTransparent);
    const engine::Mesh* computed =
        legs->GetChild(1)->gameObject()->GetComponent<engine::MeshFilter>()->SharedMesh();
    ExpectNear(computed->Normals()[0], {0, 0, 1}, 1e-4f);
    EXPECT_EQ(model->Meshes().size(), 3u);

    // A copy draws the model's own meshes and materials.
    engine::GameObject* copy = engine::Instantiate(*model);
    const engine::Transform* copied = copy->transform()->GetChild(0);
    EXPECT_EQ(copied->gameObject()->GetComponent<engine::MeshFilter>()->SharedMesh(), mesh);
    EXPECT_EQ(copied->gameObject()->GetComponent<engine::MeshRenderer>()->SharedMaterial(), fabric);
}

TEST_F(GltfModelTest, BaseColourTexturesEmbeddedOrBesideTheModelAndTheOnesThatCannotBeUsed) {
    const std::string pngBytes = PngBytes(4, 2);
    Write("textures/wood.png", pngBytes);
    Write("models/broken.png", "not a picture");
    Write("../outside.png", pngBytes);
    Doc d;
    json primitives = json::array();
    d.j["images"] = {{{"uri", "data:image/png;base64," + Base64(pngBytes)}},
                     {{"uri", "../textures/wood.png"}},
                     {{"uri", "../../outside.png"}},
                     {{"uri", "missing.png"}},
                     {{"uri", "broken.png"}}};
    d.j["samplers"] = {{{"wrapS", 33071}, {"wrapT", 33071}, {"magFilter", 9728}}};
    d.j["textures"] = json::array();
    d.j["materials"] = json::array();
    for (int i = 0; i < 5; ++i) {
        d.j["textures"].push_back(i == 0 ? json{{"source", i}, {"sampler", 0}} : json{{"source", i}});
        d.j["materials"].push_back({{"pbrMetallicRoughness", {{"baseColorTexture", {{"index", i}}}}}});
        primitives.push_back(d.Triangle(i));
    }
    d.j["meshes"] = {{{"primitives", primitives}}};
    d.j["nodes"] = {{{"name", "Crate"}, {"mesh", 0}}};
    Write("models/crate.gltf", d.Text());

    engine::GltfModel* model = LoadModel("models/crate.gltf");
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->Materials().size(), 5u);
    const engine::Texture* embedded = model->Materials()[0]->mainTexture.Get();
    ASSERT_NE(embedded, nullptr);
    EXPECT_EQ(embedded->Width(), 4);
    EXPECT_EQ(embedded->Height(), 2);
    EXPECT_EQ(embedded->wrap, engine::TextureWrap::Clamp);
    EXPECT_EQ(embedded->filter, engine::TextureFilter::Point);
    EXPECT_EQ(model->EmbeddedTextures().size(), 1u);
    // A file beside the model comes through the asset database (and repeats, glTF's default).
    const engine::Texture* wood = model->Materials()[1]->mainTexture.Get();
    EXPECT_EQ(wood, db().Find("textures/wood.png"));
    ASSERT_NE(wood, nullptr);
    EXPECT_EQ(wood->wrap, engine::TextureWrap::Repeat);
    // Outside the assets folder, missing, damaged: the surface keeps its colour, with a warning each.
    for (int i : {2, 3, 4}) EXPECT_EQ(model->Materials()[i]->mainTexture.Get(), nullptr) << i;
    EXPECT_EQ(Warnings("lies outside the assets folder"), 1);
    EXPECT_EQ(Warnings("image 3 is not used"), 1);
    EXPECT_EQ(Warnings("image 4 is not used"), 1);
    EXPECT_EQ(model->Root()->transform()->GetChild(0)->ChildCount(), 5) << "every primitive is still drawn";
}

TEST_F(GltfModelTest, DamagedFilesAreRefusedWithTheReasonAndNothingIsLeftBehind) {
    auto withTriangle = [](const std::function<void(Doc&)>& damage) {
        Doc d;
        d.j["meshes"] = {{{"primitives", {d.Triangle()}}}};
        d.j["nodes"] = {{{"mesh", 0}}};
        damage(d);
        return d.Text();
    };
    struct Case {
        const char* name;
        std::string text;
        const char* reason;
    };
    const Case cases[] = {
        {"NotJson", "{ this is not json", "not a usable glTF 2.0 file"},
        {"NoAsset", R"({"nodes": []})", "not a usable glTF 2.0 file"},
        {"AccessorPastItsView", withTriangle([](Doc& d) { d.j["accessors"][0]["count"] = 1000; }),
         "reaches past the end of its buffer view"},
        {"ViewPastItsBuffer", withTriangle([](Doc& d) { d.j["bufferViews"][0]["byteLength"] = 100000; }),
         "object 'Node0 primitive 0 POSITION': the buffer view reaches past the end of its buffer"},
        {"ImageViewPastItsBuffer", withTriangle([](Doc& d) {
             // tinygltf itself would read the image's bytes from past the buffer's end.
             d.j["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", 100000}, {"byteLength", 2688}});
             d.j["images"] = {{{"bufferView", d.j["bufferViews"].size() - 1}, {"mimeType", "image/png"}}};
         }),
         "runs past the end of buffer 0"},
        {"IndexBeyondTheVertices", withTriangle([](Doc& d) {
             d.j["meshes"][0]["primitives"][0]["indices"] = d.Accessor<uint16_t>({0, 1, 7}, 5123, "SCALAR");
         }),
         "index 7 is beyond the 3 vertices"},
        {"NoPosition",
         withTriangle([](Doc& d) { d.j["meshes"][0]["primitives"][0]["attributes"].erase("POSITION"); }),
         "without POSITION"},
        {"NodeCycle", withTriangle([](Doc& d) {
             d.j["nodes"] = {{{"children", {1}}}, {{"children", {0}}}};
             d.j["scenes"] = {{{"nodes", {0}}}};
         }),
         "is its own ancestor"},
        {"MissingMesh", withTriangle([](Doc& d) { d.j["nodes"][0]["mesh"] = 5; }), "mesh 5 does not exist"},
        {"NotANumber", withTriangle([](Doc& d) {
             const float nan = std::nanf("");
             d.j["meshes"][0]["primitives"][0]["attributes"]["POSITION"] =
                 d.Accessor<float>({0, 0, 0, nan, 0, 0, 0, 1, 0}, 5126, "VEC3");
         }),
         "not a finite number"},
        {"NodesListingTheNextTwice", withTriangle([](Doc& d) {
             // 2^30 objects from 31 nodes (the file stays small): refused before anything is made.
             d.j["nodes"] = json::array();
             for (int i = 0; i < 30; ++i) d.j["nodes"].push_back({{"mesh", 0}, {"children", {i + 1, i + 1}}});
             d.j["nodes"].push_back({{"mesh", 0}});
             d.j["scenes"] = {{{"nodes", {0}}}};
         }),
         "its nodes make more than 65536 objects"},
        {"MoreVerticesThanAModelMayHave", withTriangle([](Doc& d) {
             // Counts are weighed before any accessor is read.
             d.j["accessors"][0]["count"] = 5000000;
         }),
         "its meshes have 5000000 vertices, more than the 4194304"},
        {"TooManyIndices", withTriangle([](Doc& d) {
             d.j["accessors"][3]["count"] = 13000000;
         }),
         "indices, more than the 12582912"},
        {"BufferOutsideTheAssets",
         R"({"asset": {"version": "2.0"}, "buffers": [{"byteLength": 4, "uri": "../../secret.bin"}]})",
         "not a usable glTF"},
    };
    Write("../secret.bin", "abcd");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = std::string("models/") + c.name + ".gltf";
        Write(path, c.text);
        const int before = db().TemplateScene().ObjectCount();
        std::string error;
        const engine::GltfModel* model = LoadModel(path, &error);
        ASSERT_NE(model, nullptr) << "a refused model stands in for the file: " << error;
        EXPECT_TRUE(model->Refused());
        EXPECT_NE(model->Refusal().find(path), std::string::npos) << model->Refusal();
        EXPECT_NE(model->Refusal().find(c.reason), std::string::npos) << model->Refusal();
        EXPECT_EQ(e.LogRecords().Count(engine::LogLevel::Error, path + ":"), 1) << "said once";
        EXPECT_EQ(model->Root()->transform()->ChildCount(), 0);
        EXPECT_EQ(db().TemplateScene().ObjectCount(), before + 1) << "no half-built prototype: its empty root";
        EXPECT_EQ(LoadModel(path), model) << "read once";
        EXPECT_EQ(e.LogRecords().Count(engine::LogLevel::Error, path + ":"), 1) << "and said once";
    }
    std::string error;
    EXPECT_EQ(LoadModel("models/none.gltf", &error), nullptr);
    EXPECT_FALSE(error.empty());
}

TEST_F(GltfModelTest, AMeshShownByManyNodesIsBuiltOnceAndShared) {
    Doc d;
    d.j["meshes"] = {{{"primitives", {d.Triangle(), d.Triangle()}}}, {{"primitives", {d.Triangle()}}}};
    // Eight nodes under two parents show mesh 0; one shows mesh 1 (10 nodes, 16 primitive children).
    d.j["nodes"] = {{{"name", "Left"}, {"children", {2, 3, 4, 5}}},
                    {{"name", "Right"}, {"children", {2, 3, 4, 5, 6}}},
                    {{"mesh", 0}}, {{"mesh", 0}}, {{"mesh", 0}}, {{"mesh", 0}}, {{"mesh", 1}}};
    d.j["scenes"] = {{{"nodes", {0, 1}}}};
    Write("models/shelf.gltf", d.Text());
    engine::GltfModel* model = LoadModel("models/shelf.gltf");
    ASSERT_NE(model, nullptr);
    ASSERT_FALSE(model->Refused()) << model->Refusal();
    EXPECT_EQ(model->Meshes().size(), 3u) << "one per primitive of each mesh, however many nodes show it";
    const engine::Transform* left = model->Root()->transform()->GetChild(0);
    const engine::Transform* right = model->Root()->transform()->GetChild(1);
    ASSERT_EQ(left->ChildCount(), 4);
    ASSERT_EQ(right->ChildCount(), 5);
    auto meshOf = [](const engine::Transform* t) {
        return t->gameObject()->GetComponent<engine::MeshFilter>()->SharedMesh();
    };
    EXPECT_EQ(meshOf(left->GetChild(0)->GetChild(1)), meshOf(right->GetChild(3)->GetChild(1)));
    EXPECT_EQ(meshOf(right->GetChild(4)), model->Meshes()[2].get());
}

TEST_F(GltfModelTest, ARefusedModelLeavesItsObjectsEmptyAndTheSceneLoadsWithOneError) {
    Write("models/broken.gltf", "{ not a model");
    Doc d;
    d.j["meshes"] = {{{"primitives", {d.Triangle()}}}};
    d.j["nodes"] = {{{"name", "Lamp"}, {"mesh", 0}}};
    Write("models/lamp.gltf", d.Text());
    Write("holder.template.json", R"({"root": {"name": "Holder", "children": [
        {"name": "Model", "components": [{"type": "ModelInstance", "fields": {"model": "models/broken.gltf"}}]}]}})");
    Write("scene.scene.json", R"({"objects": [
        {"name": "Placed", "template": "models/broken.gltf", "transform": {"position": [1, 2, 3]}},
        {"name": "Held", "template": "holder.template.json"},
        {"name": "Again", "template": "holder.template.json"},
        {"name": "Good", "template": "models/lamp.gltf"}]})");
    ASSERT_EQ(Load("scene.scene.json"), "") << "one refused model does not stop the scene";
    engine::GameObject* placed = Find("Placed");
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->transform()->ChildCount(), 0);
    ExpectNear(placed->transform()->LocalPosition(), {1, 2, 3});
    EXPECT_TRUE(placed->ActiveSelf());
    for (const char* name : {"Held", "Again"}) {
        const engine::GameObject* held = Find(name);
        ASSERT_NE(held, nullptr) << name;
        EXPECT_EQ(held->transform()->Find("Model")->ChildCount(), 0) << name << " shows nothing";
    }
    ASSERT_NE(Find("Good"), nullptr);
    EXPECT_NE(Find("Good")->transform()->Find("Lamp"), nullptr) << "the rest of the scene is whole";
    EXPECT_EQ(e.LogRecords().Count(engine::LogLevel::Error, "models/broken.gltf"), 1)
        << "one error naming the file, however many objects show it";
    EXPECT_EQ(e.LogRecords().Count(engine::LogLevel::Error, "not a usable glTF 2.0 file"), 1);
}

TEST_F(GltfModelTest, AModelInstanceShowsItsModelOnceAlsoInCopies) {
    Doc d;
    d.j["meshes"] = {{{"primitives", {d.Triangle()}}}};
    d.j["nodes"] = {{{"name", "Lamp"}, {"mesh", 0}}};
    Write("models/lamp.gltf", d.Text());
    Write("holder.template.json", R"({"root": {"name": "Holder", "children": [
        {"name": "Model", "components": [{"type": "ModelInstance", "fields": {"model": "models/lamp.gltf"}}]}]}})");
    Write("scene.scene.json", R"({"objects": [
        {"name": "A", "template": "holder.template.json"},
        {"name": "B", "template": "holder.template.json",
         "overrides": [{"path": "Model", "component": "ModelInstance", "fields": {"model": null}}]}]})");
    ASSERT_EQ(Load("scene.scene.json"), "");
    engine::GameObject* a = Find("A");
    ASSERT_NE(a, nullptr);
    const engine::Transform* model = a->transform()->Find("Model");
    ASSERT_EQ(model->ChildCount(), 1);
    EXPECT_NE(model->GetChild(0)->Find("Lamp"), nullptr);
    EXPECT_EQ(model->gameObject()->GetComponent<engine::ModelInstance>()->Shown(),
              model->GetChild(0)->gameObject());
    EXPECT_EQ(Find("B")->transform()->Find("Model")->ChildCount(), 0) << "no model, nothing shown";

    engine::GameObject* copy = engine::Instantiate(*a);
    const engine::Transform* copiedModel = copy->transform()->Find("Model");
    EXPECT_EQ(copiedModel->ChildCount(), 1) << "the copied child, and no second one";
    EXPECT_EQ(copiedModel->gameObject()->GetComponent<engine::ModelInstance>()->Shown(),
              copiedModel->GetChild(0)->gameObject());
}

}  // namespace
