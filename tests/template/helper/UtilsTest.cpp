// Utils, ColorScope: the template's class-wide helpers.
#include <gtest/gtest.h>

#include <glm/gtx/norm.hpp>

#include "engine/assets/Material.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Gizmos.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "template/helper/ColorScope.h"
#include "template/helper/Utils.h"

using TamberTemplate::Helper::ColorScope;
using TamberTemplate::Helper::Utils;

namespace {

// Checks the static helpers against hand-worked values, and the scene helpers against a small
// scene built in the fixture's own engine. The helpers take no engine argument: random draws, the
// holder object and the default camera are found through the engine that is running. A fixed seed
// makes the random tests repeatable. Gizmo colour is shared state too, which is why the scope test
// sets a known colour before it starts.
class UtilsTest : public ::testing::Test {
protected:
    engine::Engine e{engine::EngineOptions{.seed = 7}};
    engine::GameObject* Make(const char* name, engine::GameObject* parent = nullptr,
                             const char* tag = "Untagged") {
        engine::GameObject* go = e.ActiveScene().CreateObject(name, parent);
        go->SetTag(tag);
        return go;
    }
};

TEST_F(UtilsTest, AngleAndRangeArithmetic) {
    struct Case {
        float angle, min, max, expected;
    };
    // One full turn at most is added or taken off before clamping: -400 becomes -40, but -800 only
    // reaches -440 and 800 only 440. 45 needs no turn and is raised to the minimum, 50.
    for (const Case& c : {Case{-400, -1000, 1000, -40}, Case{-800, -1000, 1000, -440}, Case{370, 0, 90, 10},
                          Case{800, -1000, 1000, 440}, Case{45, 50, 90, 50}})
        EXPECT_FLOAT_EQ(Utils::ClampAngle(c.angle, c.min, c.max), c.expected) << c.angle;
    EXPECT_FLOAT_EQ(Utils::Remap(5, 0, 10, 100, 200), 150);
    EXPECT_FLOAT_EQ(Utils::Remap(20, 0, 10, 100, 200), 300) << "not clamped";
    // 2 is a fifth of the way along the source, and a fifth of the way from 200 down to 100 is
    // 180.
    EXPECT_FLOAT_EQ(Utils::Remap(2, 0, 10, 200, 100), 180) << "falling target range";
}

TEST_F(UtilsTest, RandomValuesStayInTheirRanges) {
    const glm::vec3 max(1, 2, 3);
    engine::Bounds box{{1, 2, 3}, {0.5f, 1, 2}};
    for (int i = 0; i < 500; ++i) {
        const glm::vec3 p = Utils::GetRandomVector3Between(glm::vec3(0.0f), max);
        // max.x is 1 and the segment starts at 0, so the x coordinate is the drawn fraction itself
        // and predicts the other two axes.
        const float t = p.x;
        EXPECT_GE(t, 0.0f);
        EXPECT_LE(t, 1.0f);
        EXPECT_NEAR(glm::distance(p, max * t), 0.0f, 1e-5f) << "one fraction on all axes";

        // The two margins cut a quarter off either end, which leaves fractions from 0.25 to 0.75.
        const glm::vec3 q = Utils::GetRandomVector3Between(glm::vec3(0.0f), max, 0.25f, 0.25f);
        EXPECT_GE(q.x, 0.25f - 1e-6f);
        EXPECT_LE(q.x, 0.75f + 1e-6f) << "the middle half of the segment";
        EXPECT_NEAR(glm::distance(q, max * q.x), 0.0f, 1e-5f);

        const glm::vec3 r = Utils::RandomPointInBounds(box);
        EXPECT_TRUE(glm::all(glm::greaterThanEqual(r, box.Min())) &&
                    glm::all(glm::lessThanEqual(r, box.Max())));

        const engine::Color c = Utils::RandomColor();
        EXPECT_EQ(c.a, 1.0f);
        EXPECT_TRUE(c.r >= 0 && c.r <= 1 && c.g >= 0 && c.g <= 1 && c.b >= 0 && c.b <= 1);
    }
}

TEST_F(UtilsTest, SeededRunsDrawTheSameValues) {
    const glm::vec3 first = Utils::GetRandomVector3Between(glm::vec3(0.0f), glm::vec3(10.0f));
    // Once this second engine exists, the next draw must come from its fresh generator. A further
    // draw from the fixture's engine would be the second of its sequence and almost surely differ.
    engine::Engine again{engine::EngineOptions{.seed = 7}};
    EXPECT_EQ(Utils::GetRandomVector3Between(glm::vec3(0.0f), glm::vec3(10.0f)), first);
}

TEST_F(UtilsTest, TagSearchIsDepthFirstBelowTheParent) {
    // The root carries the tag as well, so a search that tested its starting object would return
    // the root instead of the grandchild.
    engine::GameObject* root = Make("root", nullptr, "Goal");
    engine::GameObject* first = Make("first", root);
    engine::GameObject* grandchild = Make("grandchild", first, "Goal");
    Make("second", root, "Goal");
    EXPECT_EQ(Utils::FindSceneObjectInChildWithTag(root, "Goal"), grandchild)
        << "first child's subtree first";
    EXPECT_EQ(Utils::FindSceneObjectInChildWithTag(grandchild, "Goal"), nullptr)
        << "the parent is not tested";
    EXPECT_EQ(Utils::FindSceneObjectInChildWithTag(root, "goal"), nullptr) << "exact letter case";
    EXPECT_EQ(Utils::FindSceneObjectInChildWithTag(nullptr, "Goal"), nullptr);
}

TEST_F(UtilsTest, RequestKeepsOneHolderUntilItIsDestroyed) {
    Utils* a = Utils::Request();
    EXPECT_EQ(Utils::Request(), a);
    EXPECT_EQ(a->gameObject()->Name(), "tamber_miscellaneous");
    int holders = 0;
    e.ActiveScene().ForEachObject(
        [&](engine::GameObject& go) { holders += go.Name() == "tamber_miscellaneous"; });
    EXPECT_EQ(holders, 1);
    engine::Destroy(a->gameObject());
    // Destroy takes effect by the end of a frame, so one step is needed before the holder is
    // really gone.
    e.Step(1.0f / 60);
    // Request must notice that its remembered holder is dead and make another. The pointers are
    // not compared, since a new object may reuse the old address.
    Utils* b = Utils::Request();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->gameObject()->Name(), "tamber_miscellaneous");
}

TEST_F(UtilsTest, OpaqueSwitchSetsBlendDepthKeywordsAndQueue) {
    engine::Material m;
    m.EnableKeyword("_ALPHABLEND_ON");
    m.EnableKeyword("_ALPHATEST_ON");
    m.EnableKeyword("_EMISSION");
    m.renderQueue = engine::Material::QUEUE_TRANSPARENT;
    Utils::ChangeMaterialToOpaque(&m);
    // -9 is a fallback no expected value uses, so a property that was never set cannot pass for
    // one set to 0.
    EXPECT_EQ(m.GetInt("_SrcBlend", -9), 1);
    EXPECT_EQ(m.GetInt("_DstBlend", -9), 0);
    EXPECT_EQ(m.GetInt("_ZWrite", -9), 1);
    EXPECT_FALSE(m.IsKeywordEnabled("_ALPHABLEND_ON"));
    EXPECT_FALSE(m.IsKeywordEnabled("_ALPHATEST_ON"));
    EXPECT_TRUE(m.IsKeywordEnabled("_EMISSION")) << "other keywords stay";
    EXPECT_EQ(m.renderQueue, -1);
}

TEST_F(UtilsTest, WorldToCanvasIsRelativeToTheCanvasCentre) {
    engine::GameObject* camObject = Make("Main Camera", nullptr, "MainCamera");
    // Ten units behind the origin and looking along +z, the camera sees the origin in the middle
    // of its view.
    camObject->transform()->SetPosition({0, 0, -10});
    auto* cam = camObject->AddComponent<engine::Camera>();
    auto* canvas = Make("Canvas")->AddComponent<engine::ui::Canvas>();
    const glm::vec2 s = canvas->RectTransform()->SizeDelta();
    // With a zero-sized canvas the corner checks would expect 0 and prove nothing.
    ASSERT_GT(s.x, 0.0f);

    // No camera is passed here, so the one tagged MainCamera has to be found; the corner call
    // below passes it explicitly.
    const glm::vec2 centre = Utils::WorldToCanvas(canvas, {0, 0, 0});
    EXPECT_NEAR(centre.x, 0.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 0.0f, 1e-3f);
    // The viewport's (0, 0) is its lower left corner, so the result must be minus half the canvas
    // size on both axes.
    const glm::vec3 lowerLeft = cam->ViewportToWorldPoint({0, 0, 10});
    const glm::vec2 corner = Utils::WorldToCanvas(canvas, lowerLeft, cam);
    EXPECT_NEAR(corner.x, -s.x / 2, 0.05f);
    EXPECT_NEAR(corner.y, -s.y / 2, 0.05f);
}

TEST_F(UtilsTest, TestPositionPlacesANamedCube) {
    engine::GameObject* cube = Utils::TestPosition({1, 2, 3});
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->Name(), "TestObject");
    EXPECT_EQ(cube->transform()->Position(), glm::vec3(1, 2, 3));
}

TEST_F(UtilsTest, ColorScopeRestoresTheGizmoColourAndKeepsItForClear) {
    engine::Gizmos::SetColor(engine::Color::Blue());
    {
        ColorScope scope(engine::Color::Red());
        EXPECT_EQ(engine::Gizmos::GetColor(), engine::Color::Red());
        {
            // Clear stands for "leave the colour alone": red stays in force inside this scope and
            // after it ends.
            ColorScope keep(engine::Color::Clear());
            EXPECT_EQ(engine::Gizmos::GetColor(), engine::Color::Red());
        }
        EXPECT_EQ(engine::Gizmos::GetColor(), engine::Color::Red());
    }
    EXPECT_EQ(engine::Gizmos::GetColor(), engine::Color::Blue());
}

}  // namespace
