// glTF models: a model becomes a template of its nodes (placement, meshes, materials, base-colour
// textures) in the engine's left-handed space; ModelInstance shows one under an object; damaged
// files, images outside the assets folder and missing images are refused or dropped with a
// message, never half-built.
#include <gtest/gtest.h>
#include <meshoptimizer.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <tuple>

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

// The helpers load through Db() and never build a GltfModel directly, so each test sees what a
// scene would see, including the caching of a model already read and the messages in the log.
class GltfModelTest : public AssetsTest {
protected:
    // Returns null both when the load fails and when the path holds a template that is not a glTF
    // model; error tells the two apart. A refused model is not null here: it comes back as an
    // empty GltfModel, so callers that expect a usable one must also check Refused().
    engine::GltfModel* LoadModel(const std::string& path, std::string* error = nullptr) {
        std::string why;
        engine::Template* t = Db().Load<engine::Template>(path, &why);
        if (error) *error = why;
        return dynamic_cast<engine::GltfModel*>(t);
    }
    // Gives the bytes of a real PNG by writing one to disk and reading it back, since WritePng
    // only writes to a file. Every byte of the picture is 200, alpha included. Each call
    // overwrites the same picture.png, so keep the returned string and not the path.
    std::string PngBytes(int w, int h) {
        const std::string file = (folder / "picture.png").string();
        std::string error;
        std::vector<uint8_t> rgba(static_cast<size_t>(w * h * 4), 200);
        EXPECT_TRUE(engine::platform::WritePng(file, w, h, rgba, error)) << error;
        // Binary mode matters: a text-mode read on Windows would change line-end bytes and cut the
        // data short at a control character.
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Counts the warnings that match, so a test can demand exactly one and catch a repeated
    // message as well as a lost one.
    int Warnings(const std::string& text) { return e.LogRecords().Count(engine::LogLevel::Warning, text); }
};

TEST_F(GltfModelTest, NodesMeshesAndMaterialsBecomeAMirroredTemplate) {
    Doc d;
    const json tri = d.Triangle(0);
    // Mesh 0 has one primitive and mesh 1 has two, because the two cases build different objects:
    // a single primitive sits on the node itself, several become children. The last triangle is
    // made without normals, to have them computed.
    d.j["meshes"] = {{{"name", "Seat"}, {"primitives", {tri}}},
                     {{"primitives", {d.Triangle(1), d.Triangle(0, false)}}}};
    // Fabric has an alpha of 0.5 but no alphaMode, so it must stay in the opaque queue. Glass has
    // the mode but no colour, so the mode alone must move it to the transparent queue.
    d.j["materials"] = {
        {{"name", "Fabric"},
         {"pbrMetallicRoughness", {{"baseColorFactor", {0.5, 0.0, 1.0, 0.5}}, {"roughnessFactor", 0.25}}}},
        {{"name", "Glass"}, {"alphaMode", "BLEND"}}};
    // The y turn of 90 degrees (right-handed) as a quaternion (x, y, z, w).
    const double h = std::sqrt(0.5);
    // The scene below lists only node 0. Legs is reached as its child, while NotInTheScene is
    // reached from nowhere and must not appear in the template.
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
    // Vertex 1 lies at x = 1 in the file, so the mirror shows in it; a vertex with x = 0 would
    // pass either way.
    ExpectNear(mesh->Vertices()[1], {-1, 0, 0});
    const auto& v = mesh->Vertices();
    const auto& t = mesh->Triangles();
    // The cross product of two edges gives the side the winding faces. Mirroring x alone would
    // turn it to -z and make the dot product below about -1; swapping two indices of the triangle
    // brings it back to +z.
    const glm::vec3 facing = glm::cross(v[t[1]] - v[t[0]], v[t[2]] - v[t[0]]);
    EXPECT_GT(glm::dot(glm::normalize(facing), mesh->Normals()[0]), 0.99f);
    ExpectNear(mesh->Normals()[0], {0, 0, 1});
    // glTF's v = 1 (the image's bottom row) is the engine's v = 0.
    EXPECT_FLOAT_EQ(mesh->Uv()[0].y, 0.0f);
    EXPECT_FLOAT_EQ(mesh->Uv()[2].y, 1.0f);

    // The factor in the file is linear, the engine's colour is sRGB: 1.055 * 0.5^(1/2.4) - 0.055 =
    // 0.7354 for red. The ends 0 and 1 map to themselves, and alpha is no colour, so its 0.5 stays
    // as it is.
    const engine::Material* fabric =
        sofa->gameObject()->GetComponent<engine::MeshRenderer>()->SharedMaterial();
    ASSERT_NE(fabric, nullptr);
    EXPECT_NEAR(fabric->color.r, 0.7354f, 1e-3f) << "linear 0.5 shown as sRGB";
    EXPECT_NEAR(fabric->color.g, 0.0f, 1e-6f);
    EXPECT_NEAR(fabric->color.b, 1.0f, 1e-6f);
    EXPECT_NEAR(fabric->color.a, 0.5f, 1e-6f);
    // Glossiness is the opposite of roughness: 1 - 0.25 = 0.75.
    EXPECT_NEAR(fabric->GetFloat("_Glossiness"), 0.75f, 1e-6f);
    EXPECT_EQ(fabric->renderQueue, engine::Material::QUEUE_GEOMETRY);

    // Two primitives: one child each, each with its material; missing normals are computed.
    const engine::Transform* legs = sofa->GetChild(0);
    ExpectNear(legs->LocalScale(), {2, 2, 2});
    ASSERT_EQ(legs->ChildCount(), 2);
    EXPECT_EQ(legs->GetChild(0)->gameObject()->Name(), "Primitive0");
    const engine::Material* glass =
        legs->GetChild(0)->gameObject()->GetComponent<engine::MeshRenderer>()->SharedMaterial();
    EXPECT_EQ(glass->renderQueue, engine::Material::QUEUE_TRANSPARENT);
    // This is the triangle made without normals. Its computed normal must also face +z, so it has
    // to be worked out in agreement with the mirrored positions and the turned winding.
    const engine::Mesh* computed =
        legs->GetChild(1)->gameObject()->GetComponent<engine::MeshFilter>()->SharedMesh();
    ExpectNear(computed->Normals()[0], {0, 0, 1}, 1e-4f);
    // One mesh per primitive: one from Seat and two from the mesh of Legs.
    EXPECT_EQ(model->Meshes().size(), 3u);

    // A copy draws the model's own meshes and materials.
    engine::GameObject* copy = engine::Instantiate(*model);
    const engine::Transform* copied = copy->transform()->GetChild(0);
    // The pointers are compared, not the contents: a copy that duplicated the mesh or the material
    // would look the same and still fail here.
    EXPECT_EQ(copied->gameObject()->GetComponent<engine::MeshFilter>()->SharedMesh(), mesh);
    EXPECT_EQ(copied->gameObject()->GetComponent<engine::MeshRenderer>()->SharedMaterial(), fabric);
}

// Five materials each use one image: embedded, beside the model in the assets folder, outside that
// folder, missing, and present but no picture. The first two must give textures; the other three
// must cost only the texture, not the model.
TEST_F(GltfModelTest, BaseColourTexturesEmbeddedOrBesideTheModelAndTheOnesThatCannotBeUsed) {
    const std::string pngBytes = PngBytes(4, 2);
    Write("textures/wood.png", pngBytes);
    Write("models/broken.png", "not a picture");
    // The picture outside the assets folder is a good one that exists, so only its place can be
    // the reason for leaving it out.
    Write("../outside.png", pngBytes);
    Doc d;
    json primitives = json::array();
    d.j["images"] = {{{"uri", "data:image/png;base64," + Base64(pngBytes)}},
                     {{"uri", "../textures/wood.png"}},
                     {{"uri", "../../outside.png"}},
                     {{"uri", "missing.png"}},
                     {{"uri", "broken.png"}}};
    // Only texture 0 uses this sampler. Its wrap and filter must arrive as Clamp and Point, while
    // the textures without a sampler must get the defaults.
    d.j["samplers"] = {{{"wrapS", 33071}, {"wrapT", 33071}, {"magFilter", 9728}}};
    d.j["textures"] = json::array();
    d.j["materials"] = json::array();
    // Image, texture, material and primitive i all share one index, so a check on Materials()[i]
    // below speaks about image i.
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
    // Only the data URI's picture belongs to the model itself. The wood file is not counted, since
    // it is an asset of its own.
    EXPECT_EQ(model->EmbeddedTextures().size(), 1u);
    // A file beside the model comes through the asset database (and repeats, glTF's default).
    const engine::Texture* wood = model->Materials()[1]->mainTexture.Get();
    // The material must point to the very texture the database holds, so that other users of
    // wood.png share it and it is not read a second time.
    EXPECT_EQ(wood, Db().Find("textures/wood.png"));
    ASSERT_NE(wood, nullptr);
    EXPECT_EQ(wood->wrap, engine::TextureWrap::Repeat);
    // Outside the assets folder, missing, damaged: the surface keeps its colour, with a warning each.
    for (int i : {2, 3, 4}) EXPECT_EQ(model->Materials()[i]->mainTexture.Get(), nullptr) << i;
    EXPECT_EQ(Warnings("lies outside the assets folder"), 1);
    EXPECT_EQ(Warnings("image 3 is not used"), 1);
    EXPECT_EQ(Warnings("image 4 is not used"), 1);
    // The mesh has five primitives, so its node has five children; the three with unusable images
    // must be among them.
    EXPECT_EQ(model->Root()->transform()->GetChild(0)->ChildCount(), 5) << "every primitive is still drawn";
}

// Each case breaks a document in one way and looks for the words that name that fault. Checking
// the reason matters: a file refused for some other cause would otherwise pass and leave the
// intended check untested.
TEST_F(GltfModelTest, DamagedFilesAreRefusedWithTheReasonAndNothingIsLeftBehind) {
    // Starts from a sound one-triangle model, so the damage is the only thing wrong with it. The
    // damage runs after the meshes and nodes are set, which lets it change or replace them, and
    // before Text() turns the document into a file.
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
             // The size minus one is the view pushed just above, so the push has to come first.
             d.j["images"] = {{{"bufferView", d.j["bufferViews"].size() - 1}, {"mimeType", "image/png"}}};
         }),
         "runs past the end of buffer 0"},
        {"IndexBeyondTheVertices", withTriangle([](Doc& d) {
             // The triangle has vertices 0 to 2, so 7 is out of range while the accessor itself is
             // well formed. The fault shows only when the index values are compared with the
             // vertex count.
             d.j["meshes"][0]["primitives"][0]["indices"] = d.Accessor<uint16_t>({0, 1, 7}, 5123, "SCALAR");
         }),
         "index 7 is beyond the 3 vertices"},
        {"NoPosition",
         withTriangle([](Doc& d) { d.j["meshes"][0]["primitives"][0]["attributes"].erase("POSITION"); }),
         "without POSITION"},
        {"NodeCycle", withTriangle([](Doc& d) {
             // Nodes 0 and 1 are each other's child. In such a ring neither is a root, so the
             // scene names node 0 to make sure the walk enters it.
             d.j["nodes"] = {{{"children", {1}}}, {{"children", {0}}}};
             d.j["scenes"] = {{{"nodes", {0}}}};
         }),
         "is its own ancestor"},
        {"MissingMesh", withTriangle([](Doc& d) { d.j["nodes"][0]["mesh"] = 5; }), "mesh 5 does not exist"},
        {"NotANumber", withTriangle([](Doc& d) {
             const float nan = std::nanf("");
             // The NaN is the x of the second vertex. It sits in the binary buffer because JSON
             // has no way to write one, so it can only be found by looking at the values read.
             d.j["meshes"][0]["primitives"][0]["attributes"]["POSITION"] =
                 d.Accessor<float>({0, 0, 0, nan, 0, 0, 0, 1, 0}, 5126, "VEC3");
         }),
         "not a finite number"},
        {"NodesListingTheNextTwice", withTriangle([](Doc& d) {
             // 2^30 objects from 31 nodes (the file stays small): refused before anything is made.
             d.j["nodes"] = json::array();
             // Node i lists node i + 1 twice, so each level doubles the one above: levels 0 to 15
             // already make 65535 objects and level 16 goes past the limit. No node is its own
             // ancestor, so the cycle check cannot catch this.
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
             // Accessor 3 holds the triangle's indices. The limit is three for each of the 4194304
             // vertices allowed: 3 * 4194304 = 12582912.
             d.j["accessors"][3]["count"] = 13000000;
         }),
         "indices, more than the 12582912"},
        {"BufferOutsideTheAssets",
         R"({"asset": {"version": "2.0"}, "buffers": [{"byteLength": 4, "uri": "../../secret.bin"}]})",
         "not a usable glTF"},
    };
    // The buffer's file exists and holds the four bytes the document declares, so a missing or
    // short file cannot be what refuses that case.
    Write("../secret.bin", "abcd");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = std::string("models/") + c.name + ".gltf";
        Write(path, c.text);
        // Taken before the load, so the check below measures what this one file adds. The refused
        // models of earlier cases are already in the count.
        const int before = Db().TemplateScene().ObjectCount();
        std::string error;
        const engine::GltfModel* model = LoadModel(path, &error);
        ASSERT_NE(model, nullptr) << "a refused model stands in for the file: " << error;
        EXPECT_TRUE(model->Refused());
        // The refusal must name the file as well as the reason, because a scene can pull in many
        // models and the message is all that tells them apart.
        EXPECT_NE(model->Refusal().find(path), std::string::npos) << model->Refusal();
        EXPECT_NE(model->Refusal().find(c.reason), std::string::npos) << model->Refusal();
        EXPECT_EQ(e.LogRecords().Count(engine::LogLevel::Error, path + ":"), 1) << "said once";
        EXPECT_EQ(model->Root()->transform()->ChildCount(), 0);
        // The one extra object is the empty root that a refused model keeps, which lets whoever
        // shows it carry on with nothing to draw.
        EXPECT_EQ(Db().TemplateScene().ObjectCount(), before + 1) << "no half-built prototype: its empty root";
        // The second load must return the same object, so a refusal is cached like a success.
        // Without that, each object that uses the file would parse it and log its error again.
        EXPECT_EQ(LoadModel(path), model) << "read once";
        EXPECT_EQ(e.LogRecords().Count(engine::LogLevel::Error, path + ":"), 1) << "and said once";
    }
    std::string error;
    // A file that does not exist is a different case from a damaged one: the load gives null and
    // an error, with no refused model in its place.
    EXPECT_EQ(LoadModel("models/none.gltf", &error), nullptr);
    EXPECT_FALSE(error.empty());
}

TEST_F(GltfModelTest, AMeshShownByManyNodesIsBuiltOnceAndShared) {
    Doc d;
    // Mesh 0 has two primitives and mesh 1 has one, which gives the three engine meshes expected
    // below, in the order 0, 0, 1.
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
    // Works only on the object that draws: the node itself for a single primitive, or one of its
    // primitive children otherwise. Elsewhere there is no MeshFilter to ask.
    auto meshOf = [](const engine::Transform* t) {
        return t->gameObject()->GetComponent<engine::MeshFilter>()->SharedMesh();
    };
    // Left's first child comes from node 2 and Right's fourth from node 5. Both show mesh 0, and
    // child 1 of each is its second primitive, so different nodes under different parents must
    // lead to one mesh.
    EXPECT_EQ(meshOf(left->GetChild(0)->GetChild(1)), meshOf(right->GetChild(3)->GetChild(1)));
    // Node 6 shows the one-primitive mesh, so it draws it itself. Index 2 follows the two meshes
    // made for mesh 0.
    EXPECT_EQ(meshOf(right->GetChild(4)), model->Meshes()[2].get());
}

// The broken file is reached in both ways a scene can show a model: directly as a template, and
// through a ModelInstance inside another template, which is placed twice. All of these must stay
// as empty objects, while the sound lamp beside them loads in full.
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
    // Placed keeps the transform the scene gave it, so it is there in its place, only with nothing
    // under it.
    ExpectNear(placed->transform()->LocalPosition(), {1, 2, 3});
    EXPECT_TRUE(placed->ActiveSelf());
    for (const char* name : {"Held", "Again"}) {
        const engine::GameObject* held = Find(name);
        ASSERT_NE(held, nullptr) << name;
        EXPECT_EQ(held->transform()->Find("Model")->ChildCount(), 0) << name << " shows nothing";
    }
    ASSERT_NE(Find("Good"), nullptr);
    EXPECT_NE(Find("Good")->transform()->Find("Lamp"), nullptr) << "the rest of the scene is whole";
    // The count covers every error that mentions the path, so neither the ModelInstance nor the
    // scene loader may add a message of its own to the model's.
    EXPECT_EQ(e.LogRecords().Count(engine::LogLevel::Error, "models/broken.gltf"), 1)
        << "one error naming the file, however many objects show it";
    EXPECT_EQ(e.LogRecords().Count(engine::LogLevel::Error, "not a usable glTF 2.0 file"), 1);
}

TEST_F(GltfModelTest, QuantizedAttributesAreReadAsAMeshOptimiserWritesThem) {
    // KHR_mesh_quantization: positions as whole shorts scaled by the node, normals as normalised
    // bytes, uvs as normalised unsigned shorts, and a texture transform that maps them back.
    Doc d;
    d.j["extensionsUsed"] = {"KHR_mesh_quantization", "KHR_texture_transform"};
    d.j["extensionsRequired"] = {"KHR_mesh_quantization"};
    // Short 1000 must stay 1000, because positions are not normalised here. Byte 127 becomes 127 /
    // 127 = 1 and unsigned short 65535 becomes 1. Byte -128 is the edge case: -128 / 127 is below
    // -1 and must be clamped to -1.
    json attributes = {{"POSITION", d.Accessor<int16_t>({0, 0, 0, 1000, 0, 0, 0, -1000, 0}, 5122, "VEC3")},
                       {"NORMAL", d.Accessor<int8_t>({0, 0, 127, 0, 0, 127, 0, -128, 0}, 5120, "VEC3")},
                       {"TEXCOORD_0", d.Accessor<uint16_t>({0, 0, 65535, 0, 0, 65535}, 5123, "VEC2")}};
    // The attributes map each name to its accessor's index, which is used here to find the
    // accessor again and mark it normalised. POSITION is left out on purpose: normalised, 1000
    // would be read as about 0.03.
    for (const char* name : {"NORMAL", "TEXCOORD_0"}) d.j["accessors"][attributes[name].get<int>()]["normalized"] = true;
    d.j["meshes"] = {{{"primitives", {{{"attributes", attributes}, {"material", 0}}}}}};
    d.j["materials"] = {{{"pbrMetallicRoughness",
                          {{"baseColorTexture",
                            {{"index", 0},
                             {"extensions", {{"KHR_texture_transform", {{"offset", {0.25, 0.5}}, {"scale", {0.5, 0.25}}}}}}}}}}}};
    d.j["textures"] = {{{"source", 0}}};
    // The picture is missing, so the material gets no texture, yet the scale and offset must still
    // be read from the texture's entry.
    d.j["images"] = {{{"uri", "missing.png"}}};
    d.j["nodes"] = {{{"mesh", 0}, {"scale", {0.001, 0.001, 0.001}}}};
    Write("models/quantized.gltf", d.Text());
    engine::GltfModel* model = LoadModel("models/quantized.gltf");
    ASSERT_NE(model, nullptr);
    ASSERT_FALSE(model->Refused()) << model->Refusal();
    const engine::Mesh& mesh = *model->Meshes().at(0);
    // The mesh keeps the whole numbers, with x mirrored, and the node keeps the 0.001 that brings
    // them back to size. Applying the scale to the vertices as well would shrink the model twice.
    ExpectNear(mesh.Vertices()[1], {-1000, 0, 0});
    ExpectNear(mesh.Vertices()[2], {0, -1000, 0});
    ExpectNear(model->Root()->transform()->GetChild(0)->LocalScale(), {0.001f, 0.001f, 0.001f});
    ExpectNear(mesh.Normals()[0], {0, 0, 1});
    ExpectNear(mesh.Normals()[2], {0, -1, 0}, 1e-5f);
    EXPECT_NEAR(mesh.Uv()[1].x, 1.0f, 1e-6f);
    EXPECT_NEAR(mesh.Uv()[2].y, 0.0f, 1e-6f);  // glTF's v = 1, the image's bottom row
    // glTF's (u, v) -> offset + scale * (u, v); in the engine's v: 1 - 0.5 - 0.25 + 0.25 v.
    const engine::Material& m = *model->Materials().at(0);
    EXPECT_NEAR(m.mainTextureScale.x, 0.5f, 1e-6f);
    EXPECT_NEAR(m.mainTextureScale.y, 0.25f, 1e-6f);
    EXPECT_NEAR(m.mainTextureOffset.x, 0.25f, 1e-6f);
    // For example the engine's v = 0 is glTF's v = 1, which maps to 0.5 + 0.25 * 1 = 0.75, and
    // that is 1 - 0.75 = 0.25 in the engine's direction.
    EXPECT_NEAR(m.mainTextureOffset.y, 0.25f, 1e-6f);
}

// The same triangle strip uncompressed and with EXT_meshopt_compression (meshoptimizer's encoder,
// a fallback buffer without data, as a mesh optimiser writes it) gives the same mesh.
TEST_F(GltfModelTest, MeshoptCompressedMeshesDecodeToTheirUncompressedSelves) {
    // Six corners of a strip two wide and three high. At three floats each they take 12 bytes a
    // vertex, the stride given to the encoder and written in the compressed view.
    const std::vector<float> positions = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0, 0, 2, 0, 1, 2, 0};
    // The encoder takes 32-bit indices, while both documents store them as 16-bit. The list is
    // repeated in the plain model below and the two must stay equal, or the comparison means
    // nothing.
    const std::vector<unsigned> indices = {0, 1, 2, 2, 1, 3, 2, 3, 4, 4, 3, 5};
    Doc plain;
    plain.j["meshes"] = {{{"primitives",
                           {{{"attributes", {{"POSITION", plain.Accessor<float>(positions, 5126, "VEC3")}}},
                             {"indices", plain.Accessor<uint16_t>({0, 1, 2, 2, 1, 3, 2, 3, 4, 4, 3, 5}, 5123, "SCALAR")}}}}}};
    plain.j["nodes"] = {{{"mesh", 0}}};
    Write("models/plain.gltf", plain.Text());

    // Builds the packed document from scratch on each call and applies the damage last, so a case
    // can change any field of an otherwise sound file.
    auto compressed = [&](const std::function<void(json&)>& damage) {
        std::vector<unsigned char> vertexBytes(meshopt_encodeVertexBufferBound(6, 12));
        // The bound is only the largest size the encoder may need; it returns the bytes it really
        // wrote, and the vector is cut to that. The document must state this true length for the
        // decoder.
        vertexBytes.resize(meshopt_encodeVertexBuffer(vertexBytes.data(), vertexBytes.size(), positions.data(), 6, 12));
        std::vector<unsigned char> indexBytes(meshopt_encodeIndexBufferBound(12, 6));
        indexBytes.resize(meshopt_encodeIndexBuffer(indexBytes.data(), indexBytes.size(), indices.data(), 12));
        std::string blob(vertexBytes.begin(), vertexBytes.end());
        while (blob.size() % 4) blob += '\0';
        // Read after the padding, so the index stream starts on a multiple of four. The vertex
        // stream's own byteLength leaves the padding out.
        const size_t indexOffset = blob.size();
        blob.append(indexBytes.begin(), indexBytes.end());
        // Each view names buffer 1 for its decoded form and, in the extension, buffer 0 for the
        // packed bytes. Buffer 1 has no data, only a size: 6 * 12 = 72 bytes of vertices and 12 *
        // 2 = 24 of indices make 96. The accessors describe the decoded data, as in an
        // uncompressed file.
        json j = {{"asset", {{"version", "2.0"}}},
                  {"extensionsUsed", {"EXT_meshopt_compression"}},
                  {"extensionsRequired", {"EXT_meshopt_compression"}},
                  {"buffers",
                   {{{"byteLength", blob.size()}, {"uri", "data:application/octet-stream;base64," + Base64(blob)}},
                    {{"byteLength", 96}, {"extensions", {{"EXT_meshopt_compression", {{"fallback", true}}}}}}}},
                  {"bufferViews",
                   {{{"buffer", 1}, {"byteOffset", 0}, {"byteLength", 72}, {"byteStride", 12},
                     {"extensions", {{"EXT_meshopt_compression",
                                      {{"buffer", 0}, {"byteOffset", 0}, {"byteLength", vertexBytes.size()},
                                       {"byteStride", 12}, {"count", 6}, {"mode", "ATTRIBUTES"}}}}}},
                    {{"buffer", 1}, {"byteOffset", 72}, {"byteLength", 24},
                     {"extensions", {{"EXT_meshopt_compression",
                                      {{"buffer", 0}, {"byteOffset", indexOffset}, {"byteLength", indexBytes.size()},
                                       {"byteStride", 2}, {"count", 12}, {"mode", "TRIANGLES"}}}}}}}},
                  {"accessors",
                   {{{"bufferView", 0}, {"componentType", 5126}, {"count", 6}, {"type", "VEC3"}},
                    {{"bufferView", 1}, {"componentType", 5123}, {"count", 12}, {"type", "SCALAR"}}}},
                  {"meshes", {{{"primitives", {{{"attributes", {{"POSITION", 0}}}, {"indices", 1}}}}}}},
                  {"nodes", {{{"mesh", 0}}}}};
        damage(j);
        return j.dump();
    };
    Write("models/packed.gltf", compressed([](json&) {}));
    const engine::GltfModel* a = LoadModel("models/plain.gltf");
    const engine::GltfModel* b = LoadModel("models/packed.gltf");
    ASSERT_TRUE(a && b);
    ASSERT_FALSE(b->Refused()) << b->Refusal();
    // Compared exactly, with no tolerance: the packing must give back the same floats and the same
    // order of indices, not just a similar shape.
    EXPECT_EQ(b->Meshes().at(0)->Vertices(), a->Meshes().at(0)->Vertices());
    EXPECT_EQ(b->Meshes().at(0)->Triangles(), a->Meshes().at(0)->Triangles());

    // The same as a .glb: the compressed bytes in its binary chunk, the document rewritten around it.
    json glbDoc = json::parse(compressed([](json&) {}));
    // Copied out before the erase below, since the bytes for the binary chunk are decoded from it.
    const std::string uri = glbDoc["buffers"][0]["uri"].get<std::string>();
    // In a .glb the first buffer has no uri, which is how it says that its bytes are in the binary
    // chunk.
    glbDoc["buffers"][0].erase("uri");
    std::string bin;
    {
        // Back from base64: decode the data URI the helper wrote.
        const std::string digits = uri.substr(uri.find(',') + 1);
        const std::string DIGITS = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        uint32_t acc = 0;
        int bits = 0;
        for (char c : digits) {
            // The padding ends the data. For "QQ==" the two digits give 12 bits: the first 8 make
            // the byte 'A' and the 4 left over are dropped.
            if (c == '=') break;
            // A digit's place in the alphabet is its 6-bit value. Old bits are never cleared from
            // acc; they shift out at the top, and the mask below picks only the 8 that are wanted.
            acc = (acc << 6) | static_cast<uint32_t>(DIGITS.find(c));
            bits += 6;
            if (bits >= 8) {
                bits -= 8;
                bin += static_cast<char>((acc >> bits) & 0xFF);
            }
        }
    }
    while (bin.size() % 4) bin += '\0';
    std::string text = glbDoc.dump();
    while (text.size() % 4) text += ' ';
    // Copies the number's bytes as they lie in memory, which on a little-endian machine is the
    // order a .glb uses.
    auto u32 = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    // The 28 bytes are the 12-byte file header and two chunk headers of 8 bytes each. Both chunks
    // were padded to a multiple of four first, so the lengths written here include the padding.
    // The zero after BIN is added as its own string because a zero inside the literal would end it
    // early.
    const std::string glb = "glTF" + u32(2) + u32(static_cast<uint32_t>(28 + text.size() + bin.size())) +
                            u32(static_cast<uint32_t>(text.size())) + "JSON" + text +
                            u32(static_cast<uint32_t>(bin.size())) + "BIN" + std::string(1, '\0') + bin;
    Write("models/packed.glb", glb);
    const engine::GltfModel* c = LoadModel("models/packed.glb");
    ASSERT_NE(c, nullptr);
    ASSERT_FALSE(c->Refused()) << c->Refusal();
    EXPECT_EQ(c->Meshes().at(0)->Vertices(), a->Meshes().at(0)->Vertices());
    EXPECT_EQ(c->Meshes().at(0)->Triangles(), a->Meshes().at(0)->Triangles());

    // Each entry spoils one field of the packed document. A count of 60 would need 60 * 12 = 720
    // bytes in a view of 72. The huge fallback asks for 2^40 bytes against a limit of 2^28, so its
    // size must be checked before memory is taken; the shift needs a 64-bit one, as an int cannot
    // hold the result.
    const struct {
        const char* name;
        std::function<void(json&)> damage;
        const char* reason;
    } cases[] = {
        {"BytesCut", [](json& j) { j["bufferViews"][0]["extensions"]["EXT_meshopt_compression"]["byteLength"] = 5; },
         "do not decode"},
        {"PastItsBuffer",
         [](json& j) { j["bufferViews"][1]["extensions"]["EXT_meshopt_compression"]["byteOffset"] = 100000; },
         "reach past the end of their buffer"},
        {"CountPastTheView", [](json& j) { j["bufferViews"][0]["extensions"]["EXT_meshopt_compression"]["count"] = 60; },
         "do not fit the view"},
        {"HugeFallback", [](json& j) { j["buffers"][1]["byteLength"] = uint64_t{1} << 40; }, "more than the 268435456"},
        {"UnknownMode", [](json& j) { j["bufferViews"][0]["extensions"]["EXT_meshopt_compression"]["mode"] = "X"; },
         "mode 'X'"},
        {"OddStride", [](json& j) { j["bufferViews"][0]["extensions"]["EXT_meshopt_compression"]["byteStride"] = 6; },
         "byteStride 6 does not suit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = std::string("models/") + c.name + ".gltf";
        Write(path, compressed(c.damage));
        const engine::GltfModel* model = LoadModel(path);
        ASSERT_NE(model, nullptr);
        EXPECT_TRUE(model->Refused());
        EXPECT_NE(model->Refusal().find(c.reason), std::string::npos) << model->Refusal();
    }
}

// The same extension is tried in both roles. Listed as required, the model cannot be shown rightly
// without it and is refused; listed only as used, the model loads and says what was left out.
TEST_F(GltfModelTest, RequiredExtensionsNotReadRefuseTheModelAndIgnoredPartsAreNamedOnce) {
    Doc d;
    d.j["meshes"] = {{{"primitives", {d.Triangle(0), d.Triangle(0)}}}};
    d.j["nodes"] = {{{"mesh", 0}}, {{"mesh", 0}, {"camera", 0}}};
    d.j["extensionsUsed"] = {"EXT_mesh_gpu_instancing", "KHR_lights_punctual"};
    d.j["extensionsRequired"] = {"EXT_mesh_gpu_instancing"};
    Write("models/instanced.gltf", d.Text());
    const engine::GltfModel* instanced = LoadModel("models/instanced.gltf");
    ASSERT_NE(instanced, nullptr);
    EXPECT_TRUE(instanced->Refused());
    EXPECT_NE(instanced->Refusal().find("requires the extension 'EXT_mesh_gpu_instancing'"), std::string::npos)
        << instanced->Refusal();

    // The rest of the document is kept, so emptying this list is what turns the refusal into a
    // warning.
    d.j["extensionsRequired"] = json::array();
    d.j["cameras"] = {{{"type", "perspective"}, {"perspective", {{"yfov", 1.0}, {"znear", 0.1}}}}};
    // Both primitives use this material and two nodes show the mesh, so a message given per use
    // would appear several times.
    d.j["materials"] = {{{"normalTexture", {{"index", 0}}},
                         {"occlusionTexture", {{"index", 0}}},
                         {"pbrMetallicRoughness", {{"metallicRoughnessTexture", {{"index", 0}}},
                                                   {"baseColorTexture", {{"index", 0}, {"texCoord", 1}}}}}}};
    d.j["textures"] = {{{"source", 0}}};
    // The missing picture brings a warning of its own, but the counts below look for other words,
    // so it does not disturb them.
    d.j["images"] = {{{"uri", "missing.png"}}};
    d.j["meshes"][0]["primitives"][1]["targets"] = {{{"POSITION", 0}}};
    Write("models/rich.gltf", d.Text());
    const engine::GltfModel* rich = LoadModel("models/rich.gltf");
    ASSERT_NE(rich, nullptr);
    ASSERT_FALSE(rich->Refused()) << rich->Refusal();
    for (const char* part : {"the extension 'EXT_mesh_gpu_instancing'", "the extension 'KHR_lights_punctual'",
                             "cameras", "morph targets", "normal textures", "occlusion textures",
                             "metallic-roughness textures", "a second set of texture coordinates"}) {
        SCOPED_TRACE(part);
        EXPECT_EQ(Warnings(std::string(part) + " not read; left out"), 1) << "named once";
    }
}

// The models scripts/make_test_models.py and fuzz/MakeSeeds.cpp write (the fuzz corpus's seeds):
// each loads without a warning, as the feature it stands for.
TEST_F(GltfModelTest, TheTestModelsOfTheScriptsLoadAsWhatTheyStandFor) {
    namespace fs = std::filesystem;
    const fs::path corpus = fs::path(NESTWORK_SOURCE_DIR) / "fuzz/corpus/model";
    // Copies the file from the source tree into the test's assets folder, because models are
    // loaded by their path inside that folder. The checks use EXPECT, since gtest's ASSERT macros
    // return without a value and cannot stand in a lambda that returns one. A refused model is
    // turned into null, so callers need only one check.
    auto load = [&](const std::string& name) -> const engine::GltfModel* {
        fs::create_directories(root / "models");
        fs::copy_file(corpus / name, root / "models" / name, fs::copy_options::overwrite_existing);
        const engine::GltfModel* model = LoadModel("models/" + name);
        EXPECT_NE(model, nullptr) << name;
        if (!model) return nullptr;
        EXPECT_FALSE(model->Refused()) << model->Refusal();
        // The message is built only when the check fails, so front() is never called on an empty
        // list.
        EXPECT_TRUE(model->Warnings().empty()) << model->Warnings().front();
        return model->Refused() ? nullptr : model;
    };
    const engine::GltfModel* quad = load("textured_quad.gltf");
    const engine::GltfModel* quantized = load("quantized.gltf");
    const engine::GltfModel* packed = load("meshopt_quad.glb");
    ASSERT_TRUE(quad && quantized && packed);
    const engine::Mesh& q = *quad->Meshes().at(0);
    ASSERT_NE(quad->Materials().at(0)->mainTexture.Get(), nullptr);
    // The three files hold the same quad stored in different ways, so the plain one serves as the
    // measure for the other two.
    EXPECT_EQ(quantized->Meshes().at(0)->Uv(), q.Uv());
    EXPECT_EQ(packed->Meshes().at(0)->Uv(), q.Uv());
    EXPECT_EQ(packed->Meshes().at(0)->Vertices(), q.Vertices());
    EXPECT_EQ(packed->Meshes().at(0)->Triangles(), q.Triangles());
    // The quantised mesh holds positions a thousand times larger, with the scale left on its node,
    // so it is brought back here before comparing.
    for (size_t i = 0; i < q.Vertices().size(); ++i)
        ExpectNear(quantized->Meshes().at(0)->Vertices()[i] * 0.001f, q.Vertices()[i], 1e-6f);
#ifdef NESTWORK_HAVE_DRACO
    // The Draco copy (fuzz/MakeSeeds.cpp): the same corners, in Draco's order.
    if (const engine::GltfModel* draco = load("draco_quad.glb")) {
        // Rounds to a thousandth before sorting, not after: Draco's positions can be off by a tiny
        // amount, and a small difference in x would otherwise put two corners in another order.
        // The list is taken by value, so the mesh itself is not changed.
        auto sorted = [](std::vector<glm::vec3> v) {
            for (glm::vec3& p : v) p = glm::round(p * 1000.0f) / 1000.0f;
            std::sort(v.begin(), v.end(), [](const glm::vec3& a, const glm::vec3& b) {
                return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z);
            });
            return v;
        };
        EXPECT_EQ(sorted(draco->Meshes().at(0)->Vertices()), sorted(packed->Meshes().at(0)->Vertices()));
        // Only the number of indices can be compared, since the vertices they point to are
        // numbered differently in the two meshes.
        EXPECT_EQ(draco->Meshes().at(0)->Triangles().size(), q.Triangles().size());
    }
#endif
    const engine::GltfModel* card = load("two_sided_plane.gltf");
    ASSERT_NE(card, nullptr);
    // The 2 is what GetInt returns when the material has no such value, so a loader that never
    // sets _Cull fails here instead of passing by chance.
    EXPECT_EQ(card->Materials().at(0)->GetInt("_Cull", 2), 0);
    const engine::GltfModel* painted = load("vertex_colours.gltf");
    ASSERT_NE(painted, nullptr);
    // The conversion to vec3 drops the alpha, so only red, green and blue are compared.
    ExpectNear(glm::vec3(painted->Meshes().at(0)->Colors().at(0)), {1, 0, 0});
    const engine::GltfModel* strip = load("skinned_strip.gltf");
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(strip->Meshes().at(0)->IsSkinned());
    ASSERT_EQ(strip->Clips().size(), 1u);
    EXPECT_EQ(strip->Clips()[0].name, "Bend");
}

TEST_F(GltfModelTest, AModelInstanceShowsItsModelOnceAlsoInCopies) {
    Doc d;
    d.j["meshes"] = {{{"primitives", {d.Triangle()}}}};
    d.j["nodes"] = {{{"name", "Lamp"}, {"mesh", 0}}};
    Write("models/lamp.gltf", d.Text());
    Write("holder.template.json", R"({"root": {"name": "Holder", "children": [
        {"name": "Model", "components": [{"type": "ModelInstance", "fields": {"model": "models/lamp.gltf"}}]}]}})");
    // B places the same template as A but sets the model of its child to null, which shows that
    // the override is in force by the time the ModelInstance decides what to show.
    Write("scene.scene.json", R"({"objects": [
        {"name": "A", "template": "holder.template.json"},
        {"name": "B", "template": "holder.template.json",
         "overrides": [{"path": "Model", "component": "ModelInstance", "fields": {"model": null}}]}]})");
    ASSERT_EQ(Load("scene.scene.json"), "");
    engine::GameObject* a = Find("A");
    ASSERT_NE(a, nullptr);
    const engine::Transform* model = a->transform()->Find("Model");
    // The one child is the root of the shown model; Lamp is a node of the file and so hangs one
    // level deeper.
    ASSERT_EQ(model->ChildCount(), 1);
    EXPECT_NE(model->GetChild(0)->Find("Lamp"), nullptr);
    EXPECT_EQ(model->gameObject()->GetComponent<engine::ModelInstance>()->Shown(),
              model->GetChild(0)->gameObject());
    EXPECT_EQ(Find("B")->transform()->Find("Model")->ChildCount(), 0) << "no model, nothing shown";

    // A already shows its model, so the copy brings the shown child along. Its ModelInstance has
    // to recognise that child as its own, or the lamp would be drawn twice.
    engine::GameObject* copy = engine::Instantiate(*a);
    const engine::Transform* copiedModel = copy->transform()->Find("Model");
    EXPECT_EQ(copiedModel->ChildCount(), 1) << "the copied child, and no second one";
    // Shown() must point to the copy's own child. A pointer still leading to A's child would tie
    // the copy to an object that can change or go away without it.
    EXPECT_EQ(copiedModel->gameObject()->GetComponent<engine::ModelInstance>()->Shown(),
              copiedModel->GetChild(0)->gameObject());
}

}  // namespace
