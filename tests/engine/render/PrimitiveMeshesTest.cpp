// Built-in shapes: index ranges, outward winding, unit normals that agree with the faces,
// sizes, enclosed volumes, and one shared mesh per run.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/PrimitiveMeshes.h"

namespace {

// When closed is false, the volume and outward-normal checks are skipped and volume goes unused.
struct ShapeCase {
    engine::PrimitiveType type;
    glm::vec3 size;  // bounds
    bool closed;
    float volume;  // of the ideal shape (closed shapes)
};

// The round shapes have radius 0.5. The capsule is a cylinder of height 1 plus two half spheres:
// 0.785 + 0.524 = 1.309. The low-poly sphere's 0.43983 is about 16% below the ideal 0.5236, so it
// needs its own figure to pass the 3% tolerance.
const ShapeCase SHAPES[] = {
    {engine::PrimitiveType::Cube, {1, 1, 1}, true, 1.0f},
    {engine::PrimitiveType::Sphere, {1, 1, 1}, true, 4.0f / 3.0f * glm::pi<float>() * 0.125f},
    {engine::PrimitiveType::Cylinder, {1, 2, 1}, true, glm::pi<float>() * 0.25f * 2.0f},
    {engine::PrimitiveType::Capsule,
     {1, 2, 1},
     true,
     glm::pi<float>() * 0.25f + 4.0f / 3.0f * glm::pi<float>() * 0.125f},
    {engine::PrimitiveType::Plane, {10, 0, 10}, false, 0.0f},
    {engine::PrimitiveType::Quad, {1, 1, 0}, false, 0.0f},
    // The low-poly forms enclose their facets' volume (8 around, 6 from pole to pole).
    {engine::PrimitiveType::LowPolySphere, {1, 1, 1}, true, 0.43983f},
    {engine::PrimitiveType::LowPolyCapsule, {1, 2, 1}, true, 1.14693f},
};

class PrimitiveShape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(PrimitiveShape, GeometryIsConsistentAndFacesOutwards) {
    const ShapeCase& c = GetParam();
    auto mesh = engine::PrimitiveMeshes::Build(c.type);
    const auto& v = mesh->Vertices();
    const auto& n = mesh->Normals();
    const auto& t = mesh->Triangles();
    ASSERT_GT(t.size(), 0u);
    ASSERT_EQ(t.size() % 3, 0u);
    ASSERT_EQ(n.size(), v.size());
    ASSERT_EQ(mesh->Uv().size(), v.size());
    // Stops at the first bad index, because the loops below use the indices unchecked.
    for (uint32_t i : t) ASSERT_LT(i, v.size());
    for (const glm::vec3& normal : n) EXPECT_NEAR(glm::length(normal), 1.0f, 1e-4f);

    float volume = 0.0f;
    for (size_t k = 0; k < t.size(); k += 3) {
        const glm::vec3 &a = v[t[k]], &b = v[t[k + 1]], &cc = v[t[k + 2]];
        // Points to the side given by the corner order, with a length of twice the triangle's
        // area; near zero means the corners coincide or lie on a line.
        const glm::vec3 face = glm::cross(b - a, cc - a);
        ASSERT_GT(glm::length(face), 1e-7f) << "degenerate triangle " << k / 3;
        // The winding agrees with the vertex normals (what lighting and culling both rely on).
        const glm::vec3 avg = n[t[k]] + n[t[k + 1]] + n[t[k + 2]];
        // The summed normals aren't averaged or normalized, since only the sign matters.
        ASSERT_GT(glm::dot(face, avg), 0.0f) << "triangle " << k / 3 << " is wound against its normals";
        // Signed volume of the tetrahedron from the origin to this triangle. A triangle wound
        // inwards subtracts its share. For a unit cube around the origin cut into 12 triangles,
        // each adds 1/12, giving 1.
        volume += glm::dot(a, glm::cross(b, cc)) / 6.0f;
    }
    if (c.closed) {
        // Positive: every face points out; near the ideal shape's volume: no holes or doubled faces.
        EXPECT_NEAR(volume, c.volume, c.volume * 0.03f);
        // Works because these shapes are convex and centred on the origin, so a vertex's position
        // itself points outwards. The small negative limit allows for rounding.
        for (size_t i = 0; i < v.size(); ++i)
            EXPECT_GE(glm::dot(n[i], v[i]), -1e-5f) << "normal " << i << " points inwards";
    }
    const glm::vec3 size = mesh->GetBounds().Size();
    EXPECT_NEAR(size.x, c.size.x, 1e-4f);
    EXPECT_NEAR(size.y, c.size.y, 1e-4f);
    EXPECT_NEAR(size.z, c.size.z, 1e-4f);
    EXPECT_NEAR(glm::length(mesh->GetBounds().center), 0.0f, 1e-4f);
}

// GoogleTest requires unique parameter names made of letters, digits and underscores, so
// PrimitiveTypeName must return such a name for each shape listed.
INSTANTIATE_TEST_SUITE_P(AllShapes, PrimitiveShape, ::testing::ValuesIn(SHAPES), [](const auto& info) {
    return std::string(engine::PrimitiveTypeName(info.param.type));
});

TEST(PrimitiveMeshes, FlatShapesFaceTheirDocumentedSide) {
    auto plane = engine::PrimitiveMeshes::Build(engine::PrimitiveType::Plane);
    auto quad = engine::PrimitiveMeshes::Build(engine::PrimitiveType::Quad);
    // Compared exactly, without a tolerance, so the builder has to supply exact axis vectors.
    for (const glm::vec3& nn : plane->Normals()) EXPECT_EQ(nn, glm::vec3(0, 1, 0));
    for (const glm::vec3& nn : quad->Normals()) EXPECT_EQ(nn, glm::vec3(0, 0, -1));
}

TEST(PrimitiveMeshes, OneSharedMeshPerShapeAndRun) {
    // Declared outside the block so it can be examined after the Engine is gone; the raw pointers
    // a and b end with the block.
    engine::Ref<engine::Mesh> firstRunSphere;
    {
        engine::Engine e;
        auto* a = e.ActiveScene().CreateObject("a")->AddComponent<engine::MeshFilter>();
        auto* b = e.ActiveScene().CreateObject("b")->AddComponent<engine::MeshFilter>();
        EXPECT_EQ(a->SharedMesh(), nullptr);
        a->SetPrimitive(engine::PrimitiveType::Sphere);
        b->SetPrimitive(engine::PrimitiveType::Sphere);
        EXPECT_EQ(a->SharedMesh(), b->SharedMesh());
        EXPECT_EQ(a->SharedMesh(), engine::PrimitiveMeshes::Shared(e, engine::PrimitiveType::Sphere));
        // Switching b must only change which mesh b refers to; altering the shared sphere in place
        // would change a as well.
        b->SetPrimitive(engine::PrimitiveType::Cube);
        EXPECT_NE(a->SharedMesh(), b->SharedMesh());
        firstRunSphere = a->SharedMesh();
    }
    // The meshes live as long as their run; a new run builds its own.
    EXPECT_FALSE(firstRunSphere);
    engine::Engine fresh;
    EXPECT_NE(engine::PrimitiveMeshes::Shared(fresh, engine::PrimitiveType::Sphere), nullptr);
}

TEST(Mesh, RejectsInconsistentGeometryAndKeepsTheOldData) {
    engine::Engine e;
    engine::Log::SetConsoleEnabled(false);
    engine::Mesh m("m");
    // Empty normal and uv streams are accepted; the last refused call below fails because it gives
    // two normals for one vertex.
    ASSERT_TRUE(m.SetGeometry({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {}, {}, {0, 1, 2}));
    // Taken after the accepted call, so an equal version later shows that the three refusals
    // didn't count as changes.
    const uint32_t version = m.Version();
    EXPECT_FALSE(m.SetGeometry({{0, 0, 0}}, {}, {}, {0, 1, 2}));               // index out of range
    EXPECT_FALSE(m.SetGeometry({{0, 0, 0}, {1, 0, 0}}, {}, {}, {0, 1}));       // not whole triangles
    EXPECT_FALSE(m.SetGeometry({{0, 0, 0}}, {{0, 1, 0}, {0, 1, 0}}, {}, {}));  // stream lengths differ
    engine::Log::SetConsoleEnabled(true);
    EXPECT_EQ(m.TriangleCount(), 1);
    EXPECT_EQ(m.Version(), version);
    EXPECT_EQ(e.LogRecords().Count(engine::LogLevel::Error, "Mesh 'm'"), 3);
    // Also proves that the first triangle survived: its edges (1,0,0) and (0,1,0) have the cross
    // product (0,0,1), which becomes the normal.
    m.RecalculateNormals();
    ASSERT_EQ(m.Normals().size(), 3u);
    EXPECT_EQ(m.Normals()[0], glm::vec3(0, 0, 1));
}

}  // namespace
