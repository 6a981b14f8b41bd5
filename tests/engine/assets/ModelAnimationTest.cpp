// Animated and skinned glTF models: clips sample their keys (step, linear, cubic spline), a
// ModelAnimation plays, loops, stops, blends and cross-fades clips on each copy of a model, and a
// skinned mesh follows its bones on the GPU, each copy with its own joint matrices (drawn
// offscreen; skipped where no offscreen OpenGL is available).
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "AssetsTestFixture.h"
#include "GltfTestDoc.h"
#include "engine/assets/AnimationClip.h"
#include "engine/assets/GltfModel.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/ModelAnimation.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screenshot.h"
#include "engine/platform/Window.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkinnedMesh.h"
#include "support/VectorExpect.h"

namespace {

using engine::AnimatedProperty;
using engine::AnimationChannel;
using engine::AnimationClip;
using engine::KeyInterpolation;
using gltf_test::Doc;
using nlohmann::json;
using test_support::ExpectNear;

TEST(AnimationClipTest, ChannelsSampleTheirKeysByTheirInterpolation) {
    AnimationChannel c;
    c.times = {1, 2, 4};
    c.values = {{0, 0, 0, 0}, {10, 0, 0, 0}, {30, 0, 0, 0}};
    const struct {
        KeyInterpolation interpolation;
        float time, expected;
    } cases[] = {
        {KeyInterpolation::Linear, 0.0f, 0.0f},  {KeyInterpolation::Linear, 1.5f, 5.0f},
        {KeyInterpolation::Linear, 3.0f, 20.0f}, {KeyInterpolation::Linear, 9.0f, 30.0f},
        {KeyInterpolation::Step, 1.9f, 0.0f},    {KeyInterpolation::Step, 2.0f, 10.0f},
        {KeyInterpolation::Step, 3.9f, 10.0f},
    };
    for (const auto& k : cases) {
        c.interpolation = k.interpolation;
        EXPECT_NEAR(AnimationClip::Sample(c, k.time).x, k.expected, 1e-4f) << k.time;
    }
    // Cubic: in-tangent, value, out-tangent per key; flat tangents ease in and out, steep ones overshoot.
    c.interpolation = KeyInterpolation::CubicSpline;
    c.times = {0, 1};
    c.values = {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {10, 0, 0, 0}, {0, 0, 0, 0}};
    EXPECT_NEAR(AnimationClip::Sample(c, 0.5f).x, 5.0f, 1e-4f);
    EXPECT_NEAR(AnimationClip::Sample(c, 0.25f).x, 10.0f * (3 * 0.0625f - 2 * 0.015625f), 1e-4f);
    c.values[2] = {40, 0, 0, 0};  // leaves the first key steeply
    EXPECT_GT(AnimationClip::Sample(c, 0.25f).x, 3.0f);
    // Rotations slerp the short way and stay unit length.
    AnimationChannel r;
    r.property = AnimatedProperty::Rotation;
    r.times = {0, 1};
    const glm::quat a(1, 0, 0, 0), b = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    r.values = {{a.x, a.y, a.z, a.w}, {-b.x, -b.y, -b.z, -b.w}};  // the same turn as b, written negated
    const glm::vec4 half = AnimationClip::Sample(r, 0.5f);
    const glm::quat q(half.w, half.x, half.y, half.z);
    EXPECT_NEAR(glm::length(half), 1.0f, 1e-5f);
    EXPECT_NEAR(glm::degrees(glm::angle(q)), 45.0f, 1e-3f);
}

// A strip of two bones standing on y: the lower half follows the root bone, the upper half the
// tip bone. Clips: "Bend" turns the tip bone 90 degrees about z over a second, "Lift" moves the
// root bone up by 1 over a second, "Hop" steps it up by 2 half way through its half second.
std::string StripModel() {
    Doc d;
    json attributes = {
        {"POSITION", d.Accessor<float>({-0.1f, 0, 0, 0.1f, 0, 0, -0.1f, 1, 0, 0.1f, 1, 0, -0.1f, 2, 0, 0.1f, 2, 0},
                                       5126, "VEC3")},
        {"JOINTS_0", d.Accessor<uint8_t>({0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0},
                                         5121, "VEC4")},
        {"WEIGHTS_0", d.Accessor<float>({1, 0, 0, 0, 1, 0, 0, 0, 0.5f, 0.5f, 0, 0, 0.5f, 0.5f, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0},
                                        5126, "VEC4")}};
    d.j["meshes"] = {{{"primitives", {{{"attributes", attributes},
                                       {"indices", d.Accessor<uint16_t>({0, 1, 3, 0, 3, 2, 2, 3, 5, 2, 5, 4}, 5123, "SCALAR")}}}}}};
    // Inverse bind matrices: the root bone at the origin, the tip bone 1 up.
    const int ibm = d.Accessor<float>({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1,  //
                                       1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1, 0, 1},
                                      5126, "MAT4");
    d.j["skins"] = {{{"joints", {1, 2}}, {"inverseBindMatrices", ibm}}};
    d.j["nodes"] = {{{"name", "Strip"}, {"mesh", 0}, {"skin", 0}},
                    {{"name", "Root"}, {"children", {2}}},
                    {{"name", "Tip"}, {"translation", {0, 1, 0}}}};
    d.j["scenes"] = {{{"nodes", {0, 1}}}};
    const double s = std::sqrt(0.5);
    const int t01 = d.Accessor<float>({0, 1}, 5126, "SCALAR");
    const int hopTimes = d.Accessor<float>({0, 0.25f, 0.5f}, 5126, "SCALAR");
    d.j["animations"] = {
        {{"name", "Bend"},
         {"samplers", {{{"input", t01}, {"output", d.Accessor<float>({0, 0, 0, 1, 0, 0, float(s), float(s)}, 5126, "VEC4")}}}},
         {"channels", {{{"sampler", 0}, {"target", {{"node", 2}, {"path", "rotation"}}}}}}},
        {{"name", "Lift"},
         {"samplers", {{{"input", t01}, {"output", d.Accessor<float>({0, 0, 0, 0, 1, 0}, 5126, "VEC3")}}}},
         {"channels", {{{"sampler", 0}, {"target", {{"node", 1}, {"path", "translation"}}}}}}},
        {{"name", "Hop"},
         {"samplers", {{{"input", hopTimes}, {"interpolation", "STEP"},
                        {"output", d.Accessor<float>({0, 0, 0, 0, 2, 0, 0, 2, 0}, 5126, "VEC3")}}}},
         {"channels", {{{"sampler", 0}, {"target", {{"node", 1}, {"path", "translation"}}}}}}}};
    return d.Text();
}

class ModelAnimationTest : public AssetsTest {
protected:
    engine::GltfModel* Strip() {
        Write("models/strip.gltf", StripModel());
        std::string error;
        auto* model = dynamic_cast<engine::GltfModel*>(Db().Load<engine::Template>("models/strip.gltf", &error));
        EXPECT_NE(model, nullptr) << error;
        if (model) {
            EXPECT_FALSE(model->Refused()) << model->Refusal();
        }
        return model;
    }
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) e.Step(1.0f / 60);
    }
    static engine::Transform* Bone(engine::GameObject* copy, const char* name) { return copy->transform()->Find(name); }
};

TEST_F(ModelAnimationTest, AClipPlaysLoopsStopsAndEachCopyMovesOnItsOwn) {
    engine::GltfModel* model = Strip();
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->Clips().size(), 3u);
    EXPECT_EQ(model->Clips()[0].name, "Bend");
    EXPECT_FLOAT_EQ(model->Clips()[0].duration, 1.0f);
    EXPECT_TRUE(model->Warnings().empty()) << model->Warnings().front();

    engine::GameObject* a = engine::Instantiate(*model);
    engine::GameObject* b = engine::Instantiate(*model);
    auto* animB = b->GetComponent<engine::ModelAnimation>();
    ASSERT_NE(animB, nullptr);
    animB->playOnStart = false;
    e.Step(1.0f / 60);  // starts
    auto* animA = a->GetComponent<engine::ModelAnimation>();
    ASSERT_NE(animA, nullptr);
    EXPECT_TRUE(animA->IsPlaying());
    EXPECT_FALSE(animB->IsPlaying());
    Run(0.49f);
    // Half way: the tip turned 45 degrees about z (x mirrored: the turn runs the other way).
    const glm::vec3 up = Bone(a, "Root/Tip")->LocalRotation() * glm::vec3(0, 1, 0);
    EXPECT_NEAR(glm::degrees(std::acos(glm::clamp(up.y, -1.0f, 1.0f))), 45.0f, 2.0f);
    EXPECT_GT(up.x, 0.0f) << "glTF's turn towards -x is the engine's towards +x";
    ExpectNear(Bone(b, "Root/Tip")->LocalRotation() * glm::vec3(0, 1, 0), {0, 1, 0}, 1e-5f);
    // Looping: past the end it starts again.
    Run(0.75f);
    EXPECT_LT(animA->Time(), 1.5f);
    const float afterLoop = glm::degrees(glm::angle(Bone(a, "Root/Tip")->LocalRotation()));
    EXPECT_LT(afterLoop, 30.0f);
    animA->Stop();
    Run(0.2f);
    EXPECT_NEAR(glm::degrees(glm::angle(Bone(a, "Root/Tip")->LocalRotation())), afterLoop, 1e-3f) << "held";
    // Not looping: it ends holding its last pose.
    animB->loop = false;
    ASSERT_TRUE(animB->Play("Lift"));
    Run(1.5f);
    EXPECT_FALSE(animB->IsPlaying());
    ExpectNear(Bone(b, "Root")->LocalPosition(), {0, 1, 0}, 1e-4f);
    EXPECT_FALSE(animB->Play("Dance"));
    EXPECT_TRUE(e.LogRecords().Contains(engine::LogLevel::Error, "has no clip 'Dance' (it has Bend, Lift, Hop)"));
}

TEST_F(ModelAnimationTest, TwoClipsBlendByWeightAndACrossFadeEndsOnTheNewClip) {
    engine::GltfModel* model = Strip();
    ASSERT_NE(model, nullptr);
    engine::GameObject* copy = engine::Instantiate(*model);
    auto* anim = copy->GetComponent<engine::ModelAnimation>();
    anim->clip = "Lift";
    anim->blendClip = "Hop";
    anim->blendWeight = 0.25f;
    e.Step(1.0f / 60);
    Run(0.75f);  // Lift at 0.75 + 1/60; Hop, kept in step, past half way: stepped to 2
    const float lift = 0.75f + 1.0f / 60;
    EXPECT_NEAR(Bone(copy, "Root")->LocalPosition().y, 0.75f * lift + 0.25f * 2.0f, 0.02f);
    // Cross-fading to Bend: the root's share of Lift (held at its end) fades to Bend's rest (0).
    anim->blendClip.clear();
    anim->loop = false;
    ASSERT_TRUE(anim->CrossFade("Bend", 0.5f));
    Run(0.25f);
    const float during = Bone(copy, "Root")->LocalPosition().y;
    EXPECT_GT(during, 0.1f);
    EXPECT_LT(during, 0.9f);
    Run(0.5f);
    ExpectNear(Bone(copy, "Root")->LocalPosition(), {0, 0, 0}, 1e-4f);
    EXPECT_GT(glm::degrees(glm::angle(Bone(copy, "Root/Tip")->LocalRotation())), 20.0f) << "Bend plays";
}

TEST_F(ModelAnimationTest, TheSkinIsReadWithItsBonesAndBindposes) {
    engine::GltfModel* model = Strip();
    ASSERT_NE(model, nullptr);
    const engine::GameObject* strip = model->Root()->transform()->Find("Strip")->gameObject();
    const auto* skin = strip->GetComponent<engine::SkinnedMesh>();
    ASSERT_NE(skin, nullptr);
    ASSERT_EQ(skin->bones.size(), 2u);
    EXPECT_EQ(skin->bones[1].Get(), model->Root()->transform()->Find("Root/Tip"));
    const engine::Mesh& mesh = *strip->GetComponent<engine::MeshFilter>()->SharedMesh();
    ASSERT_TRUE(mesh.IsSkinned());
    EXPECT_EQ(mesh.BoneIndices()[4], glm::vec4(1, 0, 0, 0));
    EXPECT_EQ(mesh.BoneWeights()[2], glm::vec4(0.5f, 0.5f, 0, 0));
    ExpectNear(glm::vec3(mesh.Bindposes()[1] * glm::vec4(0, 1, 0, 1)), {0, 0, 0});
    // A copy's bones are the copy's own objects.
    engine::GameObject* copy = engine::Instantiate(*model);
    const auto* copied = copy->transform()->Find("Strip")->gameObject()->GetComponent<engine::SkinnedMesh>();
    EXPECT_EQ(copied->bones[1].Get(), copy->transform()->Find("Root/Tip"));
    // At rest every joint matrix is the identity.
    std::vector<glm::mat4> joints;
    copy->GetComponent<engine::ModelAnimation>()->playOnStart = false;
    e.Step(1.0f / 60);
    copied->JointMatrices(copied->transform()->LocalToWorldMatrix(), mesh, joints);
    ASSERT_EQ(joints.size(), 2u);
    for (const glm::mat4& m : joints) ExpectNear(glm::vec3(m * glm::vec4(3, 4, 5, 1)), {3, 4, 5}, 1e-3f);
}

// Drawn: two copies of the strip side by side, one lifted by its root bone; the lifted copy shows
// higher on the screen (skinned on the GPU, each copy with its own joints).
TEST_F(ModelAnimationTest, EachSkinnedCopyIsDrawnBentByItsOwnBones) {
    engine::platform::UseOffscreenVideoDriver();
    engine::GltfModel* model = Strip();
    ASSERT_NE(model, nullptr);
    engine::GameObject* still = engine::Instantiate(*model);
    engine::GameObject* lifted = engine::Instantiate(*model);
    still->transform()->SetPosition({-0.5f, 0, 0});
    lifted->transform()->SetPosition({0.5f, 0, 0});
    for (engine::GameObject* g : {still, lifted}) g->GetComponent<engine::ModelAnimation>()->playOnStart = false;
    auto* go = e.ActiveScene().CreateObject("Main Camera");
    go->SetTag("MainCamera");
    auto* camera = go->AddComponent<engine::Camera>();
    camera->backgroundColor = engine::Color(0.0f, 0.0f, 0.0f);
    go->transform()->SetPosition({0, 2, 5});  // in front of the strips (they face +z)
    go->transform()->LookAt({0, 2, 0});
    engine::platform::Window window(e, {.width = 64, .height = 64, .hidden = true, .audio = false, .placementFile = ""});
    if (!window.IsOpen()) GTEST_SKIP() << "no offscreen OpenGL here";
    e.Step(1.0f / 60);
    Bone(lifted, "Root")->SetLocalPosition({0, 1.5f, 0});
    e.Step(1.0f / 60);
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(window.ReadPixels(w, h, rgba));
    // The highest lit row of each copy's column.
    auto top = [&](const glm::vec3& at) {
        const int x = static_cast<int>(camera->WorldToScreenPoint(at).x);
        for (int y = 0; y < h; ++y) {
            const size_t i = (static_cast<size_t>(y) * w + x) * 4;
            if (rgba[i] + rgba[i + 1] + rgba[i + 2] > 60) return y;
        }
        return h;
    };
    const int stillTop = top({-0.5f, 1, 0}), liftedTop = top({0.5f, 1, 0});
    EXPECT_LT(stillTop, h) << "the resting strip is drawn";
    EXPECT_LT(liftedTop + 5, stillTop) << "the lifted strip reaches higher: " << liftedTop << " vs " << stillTop;
    const engine::GlRenderer* renderer = e.GetSystem<engine::RenderSystem>().Renderer();
    ASSERT_NE(renderer, nullptr);
    EXPECT_TRUE(renderer->MeshProgramVariants() & (1u << 1)) << "drawn by the skinned program";
}

}  // namespace
