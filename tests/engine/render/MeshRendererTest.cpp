// Mesh renderers: shared materials, the per-renderer material copy, primitives and the render
// system's lists of what is enabled.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"

namespace {

// Supplies an engine and renderers that all point at one material, so a test can tell whether a
// change stays with one renderer or leaks into the shared material.
class MeshRendererTest : public ::testing::Test {
protected:
    engine::Engine e;
    engine::Material shared{"Standard"};
    engine::MeshRenderer* MakeRenderer(const char* name) {
        auto* r = e.ActiveScene().CreateObject(name)->AddComponent<engine::MeshRenderer>();
        r->SetSharedMaterial(&shared);
        return r;
    }
};

TEST_F(MeshRendererTest, GetMaterialGivesEachRendererItsOwnCopy) {
    shared.color = engine::Color::Red();
    shared.SetFloat("_ZWrite", 1.0f);
    auto* a = MakeRenderer("a");
    auto* b = MakeRenderer("b");

    // The first call copies the shared material and installs the copy, so SharedMaterial returns
    // the copy from then on. Later calls return the same copy.
    engine::Material* own = a->GetMaterial();
    ASSERT_NE(own, &shared);
    EXPECT_EQ(own, a->GetMaterial());     // made once
    EXPECT_EQ(a->SharedMaterial(), own);  // and installed in the renderer
    EXPECT_TRUE(a->HasMaterialInstance());
    EXPECT_EQ(own->color, engine::Color::Red());
    EXPECT_EQ(own->GetFloat("_ZWrite"), 1.0f);

    own->color = engine::Color::Green();
    own->SetFloat("_ZWrite", 0.0f);
    EXPECT_EQ(shared.color, engine::Color::Red());
    EXPECT_EQ(shared.GetFloat("_ZWrite"), 1.0f);
    // This has to be checked before the next line, because asking b for its material replaces the
    // shared one in b too.
    EXPECT_EQ(b->SharedMaterial(), &shared);
    EXPECT_NE(b->GetMaterial(), own);
}

TEST_F(MeshRendererTest, ReplacingTheSharedMaterialMakesANewCopyOnNextAccess) {
    auto* r = MakeRenderer("r");
    // A Ref turns false once its object is destroyed, which lets the test watch the copy's
    // lifetime without touching freed memory.
    engine::Ref<engine::Material> first = r->GetMaterial();
    engine::Material other{"Unlit"};
    other.color = engine::Color::Blue();
    // Assigning a shared material ends the use of the current copy. The next GetMaterial copies
    // the new material, so edits made to the old copy do not carry over.
    r->SetSharedMaterial(&other);
    EXPECT_FALSE(r->HasMaterialInstance());
    engine::Material* second = r->GetMaterial();
    EXPECT_EQ(second->shader, "Unlit");
    EXPECT_EQ(second->color, engine::Color::Blue());
    EXPECT_FALSE(first);  // the older copy is gone
    engine::Ref<engine::Material> secondRef = second;
    engine::DestroyImmediate(r->gameObject());
    EXPECT_FALSE(secondRef);  // copies die with their renderer
}

TEST_F(MeshRendererTest, BareRendererDrawsAndCopiesTheDefaultMaterial) {
    auto* r = e.ActiveScene().CreateObject("bare")->AddComponent<engine::MeshRenderer>();
    engine::Material* def = engine::MeshRenderer::DefaultMaterial(e);
    // No material was ever assigned, so the renderer falls back to the engine's default for
    // drawing.
    EXPECT_EQ(r->DrawnMaterial(), def);
    engine::Material* own = r->GetMaterial();
    EXPECT_NE(own, def);
    own->color = engine::Color::Black();
    // Other renderers fall back to the same default, so painting one bare object black must not
    // change it.
    EXPECT_EQ(def->color, engine::Color::White());
}

TEST_F(MeshRendererTest, PrimitiveCubeHasMeshRendererAndBounds) {
    // Create is given no scene or engine; it works with the one that is running.
    engine::GameObject* cube = engine::Primitives::Create(engine::PrimitiveType::Cube);
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->Name(), "Cube");
    auto* renderer = cube->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_NE(cube->GetComponent<engine::MeshFilter>(), nullptr);
    EXPECT_EQ(renderer->SharedMaterial(), engine::MeshRenderer::DefaultMaterial(e));
    auto* box = cube->GetComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->size, glm::vec3(1, 1, 1));
    auto* ball =
        engine::Primitives::Create(engine::PrimitiveType::Sphere)->GetComponent<engine::SphereCollider>();
    ASSERT_NE(ball, nullptr);
    // A radius of 0.5 makes the sphere one unit across, matching the cube.
    EXPECT_FLOAT_EQ(ball->radius, 0.5f);
    // A cylinder gets a box collider, one unit wide and two units high.
    EXPECT_EQ(engine::Primitives::Create(engine::PrimitiveType::Cylinder)
                  ->GetComponent<engine::BoxCollider>()
                  ->size,
              glm::vec3(1, 2, 1));
    cube->transform()->SetPosition({1, 2, 3});
    cube->transform()->SetLocalScale({2, 4, 6});
    // The bounds are in world space: a unit cube scaled by (2, 4, 6) has exactly that size, and
    // its centre is the object's position.
    const engine::Bounds b = renderer->WorldBounds();
    EXPECT_NEAR(glm::length(b.center - glm::vec3(1, 2, 3)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(b.Size() - glm::vec3(2, 4, 6)), 0.0f, 1e-5f);

    engine::Log::SetConsoleEnabled(false);
    // None is a valid enum value but not a shape, so callers have to be ready for null. The error
    // is logged as well.
    EXPECT_EQ(engine::Primitives::Create(engine::PrimitiveType::None), nullptr);
    engine::Log::SetConsoleEnabled(true);
    EXPECT_TRUE(e.LogRecords().Contains(engine::LogLevel::Error, "PrimitiveType::None"));
}

TEST_F(MeshRendererTest, RenderSystemListsOnlyEnabledComponentsOnActiveObjects) {
    auto& rs = e.GetSystem<engine::RenderSystem>();
    auto* a = MakeRenderer("a");
    auto* b = MakeRenderer("b");
    // The list follows the order of creation.
    EXPECT_EQ(rs.Renderers(), (std::vector<engine::MeshRenderer*>{a, b}));
    a->SetEnabled(false);
    // The two renderers drop out in different ways: a is disabled itself, while b stays enabled on
    // an object that is inactive.
    b->gameObject()->SetActive(false);
    EXPECT_TRUE(rs.Renderers().empty());

    auto* sun = e.ActiveScene().CreateObject("sun")->AddComponent<engine::DirectionalLight>();
    auto* moon = e.ActiveScene().CreateObject("moon")->AddComponent<engine::DirectionalLight>();
    // With two lights enabled, the one created first is the main light. When it is destroyed, the
    // next one takes over without further setup.
    EXPECT_EQ(rs.MainLight(), sun);
    engine::DestroyImmediate(sun->gameObject());
    EXPECT_EQ(rs.MainLight(), moon);
    // The engine was created without a window, and the lists above work all the same.
    EXPECT_FALSE(rs.IsWindowed());
}

}  // namespace
