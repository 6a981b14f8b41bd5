// Gizmos: what a frame draws is recorded with the colour and matrix in force, and each frame
// starts empty; colour and matrix are state that persists.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Gizmos.h"

namespace {

// Draws by two separate routes: Update records shapes during each frame, while OnDrawGizmos runs
// only when drawers are collected. The different shapes show which route was taken.
class GizmoProbe : public engine::Component, public engine::GizmoDrawer {
public:
    // Silences Update only; OnDrawGizmos does not look at it.
    bool draw = true;
    void OnDrawGizmos() override { engine::Gizmos::DrawLine({0, 0, 0}, {0, 1, 0}); }

protected:
    void Update() override {
        if (!draw) return;
        engine::Gizmos::SetColor(engine::Color::Red());
        engine::Gizmos::DrawWireCube({1, 2, 3}, {1, 1, 1});
        // State applies to the draws that come after it. The wire cube above is already recorded
        // in opaque red, while the cube and the sphere below share the new colour and matrix.
        engine::Gizmos::SetColor(engine::Color::Red().WithAlpha(0.3f));
        engine::Gizmos::SetMatrix(glm::translate(glm::mat4(1.0f), glm::vec3(5, 0, 0)));
        engine::Gizmos::DrawCube({0, 0, 0}, {2, 2, 2});
        engine::Gizmos::DrawSphere({0, 0, 0}, 0.5f);
    }
};

TEST(Gizmos, EachFrameRecordsItsOwnShapesWithTheStateInForce) {
    engine::Engine e;
    auto* probe = e.ActiveScene().CreateObject("probe")->AddComponent<GizmoProbe>();
    e.Step(1.0f / 60);
    const auto& drawn = engine::Gizmos::LastFrame();
    // Three shapes, all from Update. The line from OnDrawGizmos is absent because a plain step
    // does not collect drawers.
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0].shape, engine::GizmoShape::WireCube);
    EXPECT_EQ(drawn[0].color, engine::Color::Red());
    EXPECT_EQ(drawn[0].a, glm::vec3(1, 2, 3));
    EXPECT_EQ(drawn[0].matrix, glm::mat4(1.0f));
    EXPECT_EQ(drawn[1].shape, engine::GizmoShape::Cube);
    EXPECT_FLOAT_EQ(drawn[1].color.a, 0.3f);
    // glm matrices are stored by column, and column 3 holds the translation.
    EXPECT_EQ(glm::vec3(drawn[1].matrix[3]), glm::vec3(5, 0, 0));
    EXPECT_EQ(drawn[2].shape, engine::GizmoShape::Sphere);
    // A sphere has no box size, so its radius is carried in b.
    EXPECT_FLOAT_EQ(drawn[2].b.x, 0.5f);
    // By the end of the step the shapes have moved to LastFrame, leaving the recording empty for
    // the next frame.
    EXPECT_TRUE(engine::Gizmos::Recorded().empty());

    probe->draw = false;
    e.Step(1.0f / 60);
    EXPECT_TRUE(engine::Gizmos::LastFrame().empty());
    // Colour and matrix stay as last set.
    EXPECT_FLOAT_EQ(engine::Gizmos::GetColor().a, 0.3f);
    EXPECT_EQ(glm::vec3(engine::Gizmos::GetMatrix()[3]), glm::vec3(5, 0, 0));

    // Drawers draw when asked (the renderer asks in development mode).
    e.GetSystem<engine::GizmoSystem>().CollectFromScene();
    // Collected shapes go into the current recording, not into LastFrame. There is only one
    // because Update stayed silent in the last step.
    ASSERT_EQ(engine::Gizmos::Recorded().size(), 1u);
    EXPECT_EQ(engine::Gizmos::Recorded()[0].shape, engine::GizmoShape::Line);
}

// Gizmos has only static calls, so it must cope with no engine being alive. Nothing is recorded,
// and the colour reads as white, not as the translucent red set in the test above.
TEST(Gizmos, CallsWithoutAnEngineAreIgnored) {
    engine::Gizmos::DrawWireSphere({0, 0, 0}, 1.0f);
    EXPECT_TRUE(engine::Gizmos::Recorded().empty());
    EXPECT_EQ(engine::Gizmos::GetColor(), engine::Color::White());
}

}  // namespace
