// Meshes compressed with KHR_draco_mesh_compression: encoded here with Debian's Draco library,
// they load as the same mesh uncompressed; damaged ones are refused with the reason. A build
// without Draco refuses a model that requires the extension, naming it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "AssetsTestFixture.h"
#include "GltfTestDoc.h"
#include "engine/assets/GltfModel.h"

#ifdef NESTWORK_HAVE_DRACO
#include <draco/compression/encode.h>
#include <draco/mesh/triangle_soup_mesh_builder.h>
#endif

namespace {

using nlohmann::json;
using gltf_test::Base64;
using gltf_test::Doc;

// Writes glTF models under the fixture's root, loads them through the asset database and checks
// either the mesh or the reason for refusal. Which test is compiled depends on
// NESTWORK_HAVE_DRACO. With it, one quad is saved both plain and Draco-encoded, and Surface
// reduces the two loaded meshes to lists that can be compared. The same compressed document is
// then damaged in one place per case and must be refused. Without it, a plain quad that merely
// lists the extension as required must be refused.
class GltfDracoTest : public AssetsTest {
protected:
    engine::GltfModel* LoadModel(const std::string& path) {
        // Models are loaded as the base type Template. The cast gives null both when the load
        // failed and when the result is some other kind of template, so callers check for null
        // first.
        return dynamic_cast<engine::GltfModel*>(Db().Load<engine::Template>(path));
    }
};

// The quad of Doc::Quad (corners -1..1 in x and y, facing +z), its two triangles.
const std::array<glm::vec3, 4> CORNERS = {glm::vec3(-1, -1, 0), glm::vec3(1, -1, 0), glm::vec3(1, 1, 0),
                                          glm::vec3(-1, 1, 0)};
// One per corner, in the same order. V runs downwards as glTF has it, so the bottom corners get 1
// and the top ones 0.
const std::array<glm::vec2, 4> UVS = {glm::vec2(0, 1), glm::vec2(1, 1), glm::vec2(1, 0), glm::vec2(0, 0)};
// Both triangles run counter-clockwise seen from +z, matching the normal given to the encoder, and
// share the diagonal from corner 0 to corner 2.
const int TRIANGLES[2][3] = {{0, 1, 2}, {0, 2, 3}};

// A mesh's triangles as corner positions, each turned to start at its least corner (winding kept)
// and the list sorted: the same surface gives the same list whatever order its points are in.
std::vector<std::array<float, 9>> Surface(const engine::Mesh& mesh) {
    std::vector<std::array<float, 9>> out;
    const auto& v = mesh.Vertices();
    const auto& t = mesh.Triangles();
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        std::array<glm::vec3, 3> c = {v[t[i]], v[t[i + 1]], v[t[i + 2]]};
        auto less = [](const glm::vec3& a, const glm::vec3& b) {
            return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z);
        };
        // A rotation, not a sort: (B, C, A) becomes (A, B, C), but the flipped triangle (A, C, B)
        // stays as it is. A decoder that reversed the winding would still be caught.
        std::rotate(c.begin(), std::min_element(c.begin(), c.end(), less), c.end());
        std::array<float, 9> tri;
        // Rounding to thousandths absorbs the quantization error. At 16 bits over the quad's width
        // of 2 a step is about 0.00003, far below 0.001.
        for (int k = 0; k < 3; ++k)
            for (int d = 0; d < 3; ++d) tri[static_cast<size_t>(k * 3 + d)] = std::round(c[static_cast<size_t>(k)][d] * 1000.0f) / 1000.0f;
        out.push_back(tri);
    }
    std::sort(out.begin(), out.end());
    return out;
}

#ifdef NESTWORK_HAVE_DRACO

TEST_F(GltfDracoTest, DracoCompressedMeshesDecodeToTheirUncompressedSelvesAndDamageIsRefused) {
    Doc plain;
    plain.j["meshes"] = {{{"primitives", {plain.Quad()}}}};
    plain.j["nodes"] = {{{"mesh", 0}}};
    Write("models/plain.gltf", plain.Text());

    draco::TriangleSoupMeshBuilder builder;
    builder.Start(2);
    // The returned ids are kept, since they are needed to fill in the faces and later to look up
    // each attribute's unique id for the document.
    const int position = builder.AddAttribute(draco::GeometryAttribute::POSITION, 3, draco::DT_FLOAT32);
    const int normal = builder.AddAttribute(draco::GeometryAttribute::NORMAL, 3, draco::DT_FLOAT32);
    const int uv = builder.AddAttribute(draco::GeometryAttribute::TEX_COORD, 2, draco::DT_FLOAT32);
    const glm::vec3 up(0, 0, 1);
    for (int f = 0; f < 2; ++f) {
        const auto& a = TRIANGLES[f];
        // Each call takes three pointers, one per corner, and reads as many floats from each as
        // the attribute has components. The address of x serves because a glm vector's components
        // lie next to each other.
        builder.SetAttributeValuesForFace(position, draco::FaceIndex(f), &CORNERS[a[0]].x, &CORNERS[a[1]].x,
                                          &CORNERS[a[2]].x);
        builder.SetAttributeValuesForFace(normal, draco::FaceIndex(f), &up.x, &up.x, &up.x);
        builder.SetAttributeValuesForFace(uv, draco::FaceIndex(f), &UVS[a[0]].x, &UVS[a[1]].x, &UVS[a[2]].x);
    }
    // The builder is given six separate corners; Finalize merges equal ones, leaving the four
    // points that the accessors below declare. It returns null on failure.
    std::unique_ptr<draco::Mesh> mesh = builder.Finalize();
    ASSERT_NE(mesh, nullptr);
    draco::Encoder encoder;
    encoder.SetAttributeQuantization(draco::GeometryAttribute::POSITION, 16);
    draco::EncoderBuffer encoded;
    ASSERT_TRUE(encoder.EncodeMeshToBuffer(*mesh, &encoded).ok());
    const std::string bytes(encoded.data(), encoded.size());

    // Builds a fresh document on each call and lets the callback alter it before it is turned into
    // text, so one case's damage does not reach the next.
    auto compressed = [&](const std::function<void(json&)>& damage) {
        // The accessors name no buffer view: they give only type and count, and the values come
        // from the compressed view. The extension's own attributes map holds Draco unique ids,
        // whereas the primitive's attributes above it hold accessor indices.
        json j = {{"asset", {{"version", "2.0"}}},
                  {"extensionsUsed", {"KHR_draco_mesh_compression"}},
                  {"extensionsRequired", {"KHR_draco_mesh_compression"}},
                  {"buffers", {{{"byteLength", bytes.size()}, {"uri", "data:application/octet-stream;base64," + Base64(bytes)}}}},
                  {"bufferViews", {{{"buffer", 0}, {"byteOffset", 0}, {"byteLength", bytes.size()}}}},
                  {"accessors",
                   {{{"componentType", 5126}, {"count", 4}, {"type", "VEC3"}},
                    {{"componentType", 5126}, {"count", 4}, {"type", "VEC3"}},
                    {{"componentType", 5126}, {"count", 4}, {"type", "VEC2"}},
                    {{"componentType", 5123}, {"count", 6}, {"type", "SCALAR"}}}},
                  {"meshes",
                   {{{"primitives",
                      {{{"attributes", {{"POSITION", 0}, {"NORMAL", 1}, {"TEXCOORD_0", 2}}},
                        {"indices", 3},
                        {"extensions",
                         {{"KHR_draco_mesh_compression",
                           {{"bufferView", 0},
                            {"attributes",
                             {{"POSITION", mesh->attribute(position)->unique_id()},
                              {"NORMAL", mesh->attribute(normal)->unique_id()},
                              {"TEXCOORD_0", mesh->attribute(uv)->unique_id()}}}}}}}}}}}}},
                  {"nodes", {{{"mesh", 0}}}}};
        damage(j);
        return j.dump();
    };
    Write("models/draco.gltf", compressed([](json&) {}));
    const engine::GltfModel* a = LoadModel("models/plain.gltf");
    const engine::GltfModel* b = LoadModel("models/draco.gltf");
    ASSERT_TRUE(a && b);
    // A refused model is still returned as an object, so a non-null pointer does not prove
    // success. This must come before its meshes are used.
    ASSERT_FALSE(b->Refused()) << b->Refusal();
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(b->Warnings().empty()) << b->Warnings().front();
    EXPECT_EQ(Surface(*b->Meshes().at(0)), Surface(*a->Meshes().at(0)));

    // The reference return type matters: without it the lambda would return a copy, and the damage
    // would not reach the document.
    const auto ext = [](json& j) -> json& { return j["meshes"][0]["primitives"][0]["extensions"]["KHR_draco_mesh_compression"]; };
    // Names become part of a file name, hence no spaces. BytesCut keeps just the five letters that
    // open Draco data. The document has one buffer view and the mesh three attributes, so view 9
    // and attribute 42 do not exist.
    const struct {
        const char* name;
        std::function<void(json&)> damage;
        const char* reason;
    } cases[] = {
        {"BytesCut", [&](json& j) { j["bufferViews"][0]["byteLength"] = 5; }, "does not decode"},
        // tinygltf finds it first (the index accessor is pointed at that view until decoded).
        {"NoSuchView", [&](json& j) { ext(j)["bufferView"] = 9; }, "accessor[3] invalid bufferView"},
        {"NoSuchAttribute", [&](json& j) { ext(j)["attributes"]["NORMAL"] = 42; }, "has no attribute 42"},
        {"NoAttributes", [&](json& j) { ext(j).erase("attributes"); }, "has no buffer view or attributes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own path, so no load can be answered from an earlier case's cached
        // model.
        const std::string file = std::string("models/damaged_") + c.name + ".gltf";
        Write(file, compressed(c.damage));
        const engine::GltfModel* m = LoadModel(file);
        ASSERT_NE(m, nullptr);
        ASSERT_TRUE(m->Refused());
        // That refusal speaks of accessor 3 instead of the extension, so only its reason is
        // checked.
        if (std::string(c.name) != "NoSuchView") {
            EXPECT_NE(m->Refusal().find("KHR_draco_mesh_compression"), std::string::npos) << m->Refusal();
        }
        EXPECT_NE(m->Refusal().find(c.reason), std::string::npos) << m->Refusal();
    }
}

#else

TEST_F(GltfDracoTest, WithoutDracoAModelRequiringItIsRefusedNamingTheExtension) {
    Doc d;
    // The quad itself is uncompressed and could be read; the refusal must come from the required
    // list alone.
    d.j["meshes"] = {{{"primitives", {d.Quad()}}}};
    d.j["nodes"] = {{{"mesh", 0}}};
    d.j["extensionsUsed"] = {"KHR_draco_mesh_compression"};
    d.j["extensionsRequired"] = {"KHR_draco_mesh_compression"};
    Write("models/draco.gltf", d.Text());
    const engine::GltfModel* m = LoadModel("models/draco.gltf");
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(m->Refused());
    // The opening quote and the words after the name are matched too, so a message that mentions
    // the extension for some other reason does not pass.
    EXPECT_NE(m->Refusal().find("'KHR_draco_mesh_compression', which this build does not read"), std::string::npos)
        << m->Refusal();
}

#endif

}  // namespace
