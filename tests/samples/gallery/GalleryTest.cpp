// The gallery sample scene, run headless and played with injected fingers: each small behaviour
// does its thing there (the ragdoll falls and stands again, the sphere pops in, a batch of cubes
// is spread over frames into the hollow square, the time keeper holds slow motion, a drag turns
// the chair, the animator helpers feed their animators, and this build's removals happen).
#include <filesystem>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/GltfModel.h"
#include "engine/assets/ModelAnimation.h"
#include "engine/assets/SceneFiles.h"
#include "engine/camera/Camera.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Screenshot.h"
#include "engine/platform/Window.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/SkinnedMesh.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldText.h"
#include "samples/gallery/AnimatorReadout.h"
#include "samples/gallery/GalleryDirector.h"
#include "support/GameTestFixture.h"
#include "support/TempFolder.h"
#include "support/VectorExpect.h"
#include "template/helper/HollowSquare.h"
#include "template/helper/Photographer.h"
#include "template/helper/RagdollKiller.h"

namespace nestwork_test {
namespace {

using Samples::Gallery::GalleryDirector;
using test_support::ExpectNear;

// Plays the loaded gallery scene without a display, putting touches, mouse moves and key presses
// into the input system and then looking at what the scene's objects did. Time passes just when a
// test steps frames, so an injected press has an effect in the step that follows it, not at the
// call. SetUp leaves the scene one second old with its start-up motion over, and the tests measure
// from that state. Objects are found by name, so renaming one in the scene file breaks the tests
// that look for it. The photo test also opens a small hidden window, because a picture needs
// something to be read from.
class GalleryTest : public GameTest {
protected:
    // A failed ASSERT in here makes gtest skip the test body, which is why the tests use director
    // without checking it again.
    void SetUp() override {
        GameTest::SetUp();
        std::string error;
        ASSERT_TRUE(engine::LoadStartScene(E(), "scenes/gallery.scene.json", error)) << error;
        director = E().FindObjectOfType<GalleryDirector>();
        ASSERT_NE(director, nullptr);
        Seconds(1.0f);  // the sphere has popped in at the start
    }
    // Turns seconds into whole frames of 1/60 s, and the added 0.5 rounds to the nearest one.
    // Without it 1/60 s could come out a hair under 1 and step no frame at all; with it 0.3 s
    // gives 18.5, cut to 18.
    void Seconds(float s) { E().StepFrames(static_cast<int>(s * 60.0f + 0.5f), 1.0f / 60); }
    engine::GameObject* Object(const std::string& name) { return E().FindObject(name); }
    // Corners 0 and 2 are diagonal to each other, so their average is the centre of the rectangle.
    // The object has to exist and have a RectTransform, as nothing is checked here.
    glm::vec2 Middle(const std::string& name) {
        const auto corners = engine::ui::RectTransform::Of(*Object(name))->GetWorldCorners();
        return glm::vec2((corners[0] + corners[2]) * 0.5f);
    }
    // Press and release fall in separate frames, so the button sees a finger go down and then come
    // up. A tap therefore costs two frames, which tests that look at something right after it have
    // to count in.
    void Tap(const std::string& button) {
        auto& input = E().GetSystem<engine::InputSystem>();
        const glm::vec2 at = Middle(button);
        input.InjectPress(0, at);
        Seconds(1.0f / 60);
        input.InjectRelease(0, at);
        Seconds(1.0f / 60);
    }
    // Belongs to the loaded scene, not to the fixture.
    GalleryDirector* director = nullptr;
};

TEST_F(GalleryTest, TheRagdollFallsOnDieAndStandsInItsPoseAgainOnRevive) {
    auto* killer = E().FindObjectOfType<TamberTemplate::Helper::RagdollKiller>();
    ASSERT_NE(killer, nullptr);
    ASSERT_EQ(killer->Bodies().size(), 6u);
    // Taken before the fall, as the pose that the revive has to bring back.
    const glm::vec3 head = Object("Head")->transform()->LocalPosition();
    Tap("DieButton");
    Seconds(1.5f);
    // Bodies that are not kinematic are moved by the physics, so the ragdoll is really falling and
    // not playing a motion.
    for (const auto& body : killer->Bodies()) EXPECT_FALSE(body->isKinematic);
    EXPECT_GT(glm::distance(Object("Head")->transform()->LocalPosition(), head), 0.3f);
    Tap("ReviveButton");
    // The way back into the pose takes time too, so the head is compared after half a second and
    // not right after the tap.
    Seconds(0.5f);
    ExpectNear(Object("Head")->transform()->LocalPosition(), head);
    for (const auto& body : killer->Bodies()) EXPECT_TRUE(body->isKinematic);
}

TEST_F(GalleryTest, TheSpherePopsInAgainFromNothing) {
    engine::Transform* sphere = Object("PopIn")->transform();
    // Full size is 1.2, not 1. The second stepped in SetUp let the first pop-in end, so this also
    // shows that the scale comes to rest there.
    ExpectNear(sphere->LocalScale(), glm::vec3(1.2f));
    Tap("PopInButton");
    // Just the two frames of the tap have gone by, so the sphere must still be small. A sphere
    // that jumped straight to 1.2, or ignored the button, fails here.
    EXPECT_LT(sphere->LocalScale().x, 0.5f);
    Seconds(0.8f);
    ExpectNear(sphere->LocalScale(), glm::vec3(1.2f));
}

TEST_F(GalleryTest, ABatchOfCubesIsSpreadOverFramesAndLandsInsideTheHollowSquare) {
    auto* pen = Object("Pen")->GetComponent<TamberTemplate::Helper::HollowSquare>();
    ASSERT_NE(pen, nullptr);
    ASSERT_EQ(pen->Walls().size(), 4u);
    Tap("SpawnButton");
    // With the tap's two frames this is 20 frames into the batch: late enough for a first cube,
    // too early for the last one.
    Seconds(0.3f);
    EXPECT_GT(director->CubesSpawned(), 0);
    EXPECT_LT(director->CubesSpawned(), GalleryDirector::CUBES_PER_BATCH) << "not all in one frame";
    Seconds(1.0f);
    EXPECT_EQ(director->CubesSpawned(), GalleryDirector::CUBES_PER_BATCH);
    EXPECT_EQ(director->BatchesCompleted(), 1);
    // No object of this name may stay in the scene once the batch is done, or each further batch
    // could leave another one behind.
    EXPECT_EQ(Object("multi_command"), nullptr);
    // Spawning is over by now; these two seconds let the cubes fall and settle before their places
    // are judged.
    Seconds(2.0f);
    const glm::vec3 centre = pen->transform()->Position();
    int inside = 0;
    for (auto* body : E().FindObjectsOfType<engine::Rigidbody>()) {
        // The scene may hold other rigidbodies, so the cubes are picked out by the name they are
        // given when spawned.
        if (body->gameObject()->Name() != "Spawned cube") continue;
        const glm::vec3 p = body->transform()->Position();
        // Adds 1 for a cube within half the width and half the depth of the pen's centre and below
        // the top of the walls. The height test matters: a cube resting on a wall or on a heap
        // above it does not count as inside.
        inside += std::abs(p.x - centre.x) < pen->Width * 0.5f &&
                  std::abs(p.z - centre.z) < pen->Depth() * 0.5f && p.y < pen->Height();
    }
    EXPECT_EQ(inside, GalleryDirector::CUBES_PER_BATCH);
    EXPECT_NE(director->StatusText().find("12 cubes"), std::string::npos);
}

TEST_F(GalleryTest, TheTimeKeeperHoldsSlowMotionUntilItIsSwitchedBack) {
    // The button is a switch: this first tap turns slow motion on and the second one, at the end,
    // turns it off.
    Tap("SlowTimeButton");
    EXPECT_FLOAT_EQ(E().Time().timeScale, GalleryDirector::SLOW_TIME_SCALE);
    E().Time().timeScale = 1.0f;  // someone else speeds the game up: put back next frame
    // One frame has to be enough for the scale to be put back. A longer wait would also accept a
    // keeper that reacts late.
    Seconds(1.0f / 60);
    EXPECT_FLOAT_EQ(E().Time().timeScale, GalleryDirector::SLOW_TIME_SCALE);
    EXPECT_NE(director->StatusText().find("time x0.30"), std::string::npos);
    Tap("SlowTimeButton");
    EXPECT_FLOAT_EQ(E().Time().timeScale, 1.0f);
}

TEST_F(GalleryTest, DraggingTurnsTheChairAndTheAnimatorHelpersFeedTheirAnimators) {
    engine::Transform* chair = Object("Turntable")->transform();
    // The chair need not start unrotated, so the turn is measured from this rotation.
    const glm::quat before = chair->LocalRotation();
    auto& input = E().GetSystem<engine::InputSystem>();
    input.InjectMouseMove({700.0f, 1100.0f});  // the pointer gets there first, as a mouse does
    Seconds(1.0f / 60);
    input.InjectPress(0, {700.0f, 1100.0f});
    // The press gets a frame of its own without movement, so that the drag starts from a known
    // point.
    Seconds(1.0f / 60);
    // Five moves of 20 px, one a frame: x goes 720, 740, 760, 780, 800, which is 100 px in all.
    // Spreading them out checks that the turn adds up over frames.
    for (int i = 1; i <= 5; ++i) {
        input.InjectMove(0, {700.0f + 20.0f * i, 1100.0f});
        Seconds(1.0f / 60);
    }
    input.InjectRelease(0);
    Seconds(1.0f / 60);
    // The inverse of the old rotation times the new one is the turn between them. Its angle
    // carries no sign, so this measures how far the chair went round.
    const float turned = glm::degrees(glm::angle(glm::inverse(before) * chair->LocalRotation()));
    EXPECT_NEAR(turned, 150.0f, 1.0f) << "100 px to the right: -15 degrees per 0.1 px";

    auto* walker = Object("Walker")->GetComponent<engine::Animator>();
    float fastest = 0.0f;
    // The speed changes along the way, so the highest value in one second is kept. The mean is 2.4
    // / 1.6 = 1.5 units a second, and a walker that slows down at its ends has to be faster than
    // that in between.
    for (int i = 0; i < 60; ++i) {
        Seconds(1.0f / 60);
        fastest = std::max(fastest, walker->GetFloat("_speed"));
    }
    EXPECT_GT(fastest, 1.5f) << "2.4 units there and back in 1.6 s each way";
    EXPECT_EQ(Object("Crate")->GetComponent<engine::Animator>()->GetInteger("lid"), 3);
}

// The imported character (a skinned glTF model with two clips) walks: its Walk clip loops, its
// legs swing against each other, and its mesh is bent by its bones.
TEST_F(GalleryTest, TheImportedCharacterWalks) {
    engine::GameObject* character = Object("Character");
    ASSERT_NE(character, nullptr);
    auto* animation = character->GetComponent<engine::ModelAnimation>();
    ASSERT_NE(animation, nullptr);
    EXPECT_TRUE(animation->IsPlaying());
    // Compared as a list, so the order of the clips counts as well as their names.
    EXPECT_EQ(animation->ClipNames(), (std::vector<std::string>{"Walk", "Wave"}));
    EXPECT_NE(character->GetComponentInChildren<engine::SkinnedMesh>(), nullptr);
    const engine::Transform* left = character->transform()->Find("Hips/LeftLeg");
    const engine::Transform* right = character->transform()->Find("Hips/RightLeg");
    ASSERT_TRUE(left && right);
    float widest = 0.0f;
    for (int i = 0; i < 60; ++i) {
        Seconds(1.0f / 60);
        // Rotating the downward vector by a leg's local rotation gives the direction in which that
        // leg points.
        const glm::vec3 l = left->LocalRotation() * glm::vec3(0, -1, 0), r = right->LocalRotation() * glm::vec3(0, -1, 0);
        // The dot product of two unit vectors can come out slightly above 1 through rounding, and
        // acos would then give NaN; the clamp prevents that.
        widest = std::max(widest, glm::degrees(std::acos(glm::clamp(glm::dot(l, r), -1.0f, 1.0f))));
        // Legs on opposite sides have z values of opposite sign, so the product is negative: 0.5
        // and -0.5 give -0.25. Both forward at 0.1 would give 0.01 and fail. The small allowance
        // covers the moment when the legs pass each other near zero.
        EXPECT_LE(l.z * r.z, 1e-4f) << "one foot forward, the other back";
    }
    EXPECT_NEAR(widest, 60.0f, 2.0f) << "a stride of 30 degrees each way";
    // The asset is loaded as a general Template, and the cast gives null if it is not a glTF
    // model. Its import warnings can be read just through the model type.
    auto* model = dynamic_cast<engine::GltfModel*>(
        E().GetSystem<engine::AssetDatabase>().Load<engine::Template>("samples/gallery/models/walker.gltf"));
    ASSERT_NE(model, nullptr);
    // gtest evaluates the streamed message only when the check fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(model->Warnings().empty()) << model->Warnings().front();
}

// A tap on the imported character fades it from Walk to Wave (its right arm rises over the fade,
// not at once), its label says what it does and how to switch, and its key fades it back.
TEST_F(GalleryTest, TappingTheCharacterOrPressingItsKeyFadesBetweenWalkAndWave) {
    auto* animation = Object("Character")->GetComponent<engine::ModelAnimation>();
    ASSERT_NE(animation, nullptr);
    const engine::Transform* arm = Object("Character")->transform()->Find("Hips/Chest/RightArm");
    ASSERT_NE(arm, nullptr);
    auto* label = Object("CharacterStation")->transform()->Find("Label")->gameObject()->GetComponent<engine::ui::WorldText>();
    ASSERT_NE(label, nullptr);
    // Uses the arm's local rotation, so a lean of the chest or hips does not change the result. An
    // arm held out level gives 0.
    const auto hand = [&] { return (arm->LocalRotation() * glm::vec3(0, -1, 0)).y; };  // -1 down, 1 up
    EXPECT_EQ(animation->CurrentClip(), "Walk");
    EXPECT_EQ(label->GetText(), "Walking:\ntap it or press\nW to wave");
    EXPECT_LT(hand(), -0.8f);

    auto& input = E().GetSystem<engine::InputSystem>();
    // One unit above the station's origin, to aim at the character's body and not at the ground by
    // its feet. The camera then turns this into the screen point for the finger.
    const glm::vec3 body = Object("CharacterStation")->transform()->Position() + glm::vec3(0, 1.0f, 0);
    const glm::vec2 at = glm::vec2(engine::Camera::Main()->WorldToScreenPoint(body));
    input.InjectPress(0, at);
    Seconds(1.0f / 60);
    // The clip changes on the press, while the finger is still down; it does not wait for the
    // release.
    EXPECT_EQ(animation->CurrentClip(), "Wave");
    EXPECT_TRUE(animation->IsFading());
    // A looser limit than the -0.8 of the walk, because one frame of the fade has already begun to
    // lift the arm.
    EXPECT_LT(hand(), -0.6f) << "the fade starts from the walk";
    input.InjectRelease(0, at);
    // With the frame of the press this is 7 frames, 0.117 s of 0.25 s. The two limits below are
    // wide, since they just have to rule out an arm that has not moved and one that is already up.
    Seconds(6.0f / 60);  // about half of the quarter-second fade
    EXPECT_TRUE(animation->IsFading());
    EXPECT_GT(hand(), -0.8f) << "halfway up";
    EXPECT_LT(hand(), 0.5f) << "halfway up";
    // 18 more frames bring the total to 25, about 0.42 s, well past the end of the fade.
    Seconds(0.3f);
    EXPECT_FALSE(animation->IsFading());
    EXPECT_GT(hand(), 0.5f) << "waving";
    EXPECT_EQ(label->GetText(), "Waving:\ntap it or press\nW to walk");

    input.InjectKey(engine::KeyCode::W, true);
    Seconds(1.0f / 60);
    input.InjectKey(engine::KeyCode::W, false);
    // The clip's name changes at once, while the arm needs the fade to come down; that is why the
    // pose is checked half a second later.
    EXPECT_EQ(animation->CurrentClip(), "Walk");
    Seconds(0.5f);
    EXPECT_LT(hand(), -0.8f);
    EXPECT_EQ(label->GetText(), "Walking:\ntap it or press\nW to wave");
}

TEST_F(GalleryTest, TheBuildRemovesItsSignposts) {
    const engine::Application& app = E().Application();
    EXPECT_NE(Object("DestroyOnAndroid"), nullptr) << "our builds are not Android";
    // Two conditions decide what is left. A debug build loses DestroyOnDebug and keeps
    // DestroyOnRelease; a release build outside the editor does the reverse; a release build in
    // the editor loses both.
    EXPECT_EQ(Object("DestroyOnDebug") != nullptr, !app.isDebugBuild && !app.isEditor);
    EXPECT_EQ(Object("DestroyOnRelease") != nullptr, app.isDebugBuild);
    EXPECT_NE(director->StatusText().find(app.isDebugBuild ? "removed in this build: DestroyOnDebug"
                                                           : "removed in this build: DestroyOnRelease"),
              std::string::npos)
        << director->StatusText();
}

// Each station's label lies flat on the ground in front of it and says in plain words what the
// station shows: no component's name, every line inside the label's box, no two labels on each
// other.
TEST_F(GalleryTest, TheStationLabelsSayWhatTheyShowInPlainWordsFitAndKeepApart) {
    // The labels are measured with this font's own metrics, so without it the sizes below would
    // mean nothing.
    const engine::FontAtlas* atlas = engine::FontAtlas::Default(E());
    ASSERT_NE(atlas, nullptr);
    // Searched for as parts of the text, with upper and lower case told apart, so "DestroyOn" also
    // catches DestroyOnDebug and the like. The list is kept by hand: a new component shown in the
    // gallery has to be added to it.
    const char* typeNames[] = {"RagdollKiller", "HollowSquare", "MultiCommand", "ScaleUpEffect", "RotateObject",
                               "TimeGod", "AnimatorMoveSync", "AnimatorSetter", "DestroyOn", "_speed"};
    // The rectangle a label covers on the ground, seen from above, with its text for the failure
    // message.
    struct Ground {
        std::string text;
        float x0, z0, x1, z1;
    };
    std::vector<Ground> labels;
    for (auto* label : E().FindObjectsOfType<engine::ui::WorldText>()) {
        const std::string& text = label->GetText();
        // Names the station in each failure inside this loop. It needs the label to have a parent.
        SCOPED_TRACE(label->gameObject()->Parent()->Name() + ": '" + text + "'");
        ASSERT_FALSE(text.empty());
        for (const char* name : typeNames) EXPECT_EQ(text.find(name), std::string::npos) << "a name from the code";
        // 10 points to a world unit: lines broken at the box's width must fit its width and height.
        const float size = label->fontSize, width = label->size.x * 10.0f, height = label->size.y * 10.0f;
        const auto lines = engine::TextLayout::BreakLines(*atlas, text, size, width);
        float widest = 0.0f;
        for (const auto& line : lines) widest = std::max(widest, line.width);
        // The first line takes ascent minus descent, and each further one adds a line height, so
        // three lines need two line heights more. The max keeps an empty result from counting 0 -
        // 1, which would wrap to a huge number in an unsigned type.
        const float tall = atlas->Ascent(size) - atlas->Descent(size) +
                           atlas->LineHeight(size) * static_cast<float>(std::max<size_t>(lines.size(), 1) - 1);
        EXPECT_LE(widest, width) << "too wide for its box";
        EXPECT_LE(tall, height) << "too tall for its box";
        // A text with two line breaks must give three lines. A fourth means that the box was too
        // narrow and a line was wrapped.
        EXPECT_EQ(lines.size(), static_cast<size_t>(std::count(text.begin(), text.end(), '\n') + 1))
            << "a line broken where the text does not break it";
        // The label lies flat, so the height of its box runs along z, and the position is the
        // middle of the box.
        const glm::vec3 at = label->transform()->Position();
        labels.push_back({text, at.x - label->size.x * 0.5f, at.z - label->size.y * 0.5f, at.x + label->size.x * 0.5f,
                          at.z + label->size.y * 0.5f});
    }
    // Guards the loops: if no labels were found, the checks in them would pass without having
    // tested anything.
    EXPECT_GE(labels.size(), 10u);
    for (size_t i = 0; i < labels.size(); ++i)
        for (size_t j = i + 1; j < labels.size(); ++j) {
            const Ground &a = labels[i], &b = labels[j];
            // Two rectangles overlap when their ranges cross on both axes. Edges that just touch
            // are allowed: with one from 0 to 2 and the next from 2 to 4, 2 < 2 is false.
            EXPECT_FALSE(a.x0 < b.x1 && b.x0 < a.x1 && a.z0 < b.z1 && b.z0 < a.z1)
                << "'" << a.text << "' lies on '" << b.text << "'";
        }
}

// S takes a photo; the line under the status says so beforehand, and afterwards where the file
// went (its full path), or why there is none.
TEST_F(GalleryTest, PressingSSaysWhereThePhotoWentOrWhyThereIsNone) {
    auto* photographer = E().FindObjectOfType<TamberTemplate::Helper::Photographer>();
    ASSERT_NE(photographer, nullptr);
    auto* note = Object("PhotoNote")->GetComponent<engine::ui::Text>();
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->GetText(), "Press S to take a photo");
    // The caller says what a frame is, so the same key press drives the bare engine first and the
    // window later. The key is down for one frame and up for the next, and one more frame leaves
    // time for the note to change.
    auto pressS = [&](const std::function<void()>& frame) {
        auto& input = E().GetSystem<engine::InputSystem>();
        input.InjectKey(engine::KeyCode::S, true);
        frame();
        input.InjectKey(engine::KeyCode::S, false);
        frame();
        frame();
    };
    // Headless: nothing to read the picture from.
    pressS([&] { Seconds(1.0f / 60); });
    // Finding the text at position 0 means that the note starts with it; the reason that follows
    // may be worded freely.
    EXPECT_EQ(note->GetText().rfind("No photo taken: ", 0), 0u) << note->GetText();

    // The driver is chosen before the window is made, and the window is small and hidden because
    // just its picture is wanted.
    engine::platform::UseOffscreenVideoDriver();
    engine::platform::WindowOptions options;
    options.width = 90;
    options.height = 160;
    options.hidden = true;
    options.imgui = false;
    options.audio = false;
    auto window = std::make_unique<engine::platform::Window>(E(), options);
    // A machine without offscreen OpenGL skips the rest, but the headless half above has been
    // checked by then.
    if (!window->IsOpen()) GTEST_SKIP() << "no offscreen OpenGL here: " << window->Error();
    TempFolder dir("gallery_photos");
    // An empty temporary folder keeps photos of earlier runs out of the way, so the first one can
    // be expected to be number 0001.
    photographer->folderPath = (dir / "Photos").string();
    pressS([&] {
        window->PollEvents();
        E().Step(1.0f / 60);
        window->Present();
    });
    // Made absolute and normalised because the note shows the full path and the two are compared
    // as text.
    const std::filesystem::path file = std::filesystem::absolute(dir / "Photos" / "Photo 0001.png").lexically_normal();
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(note->GetText(), "Photo saved to " + file.string());
    director = nullptr;
    window.reset();  // before the engine
}

}  // namespace
}  // namespace nestwork_test
