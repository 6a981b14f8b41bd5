// The floating joystick (appears under the finger, knob held within its range, vector in canvas
// units, one finger at a time) and the idle movement it drives (speed from the knob's distance,
// a bounded turn, no height change, only during a run).
#include <fmt/format.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "support/UITestFixture.h"
#include "support/VectorExpect.h"
#include "template/controllers/IdleMovementController.h"
#include "template/controllers/JoystickController.h"
#include "template/managers/GameController.h"

namespace nestwork_test {
namespace {

using TamberTemplate::Controllers::IdleMovementController;
using TamberTemplate::Controllers::JoystickController;
using TamberTemplate::Managers::GameController;

constexpr float DT = 1.0f / 60.0f;

struct Rig {
    float centerWidth = 200.0f;  // canvas units
    float maximumRange = 0.5f;
    float canvasScale = 1.0f;  // screen pixels per canvas unit
    float movementSpeed = 0.05f;
    float rotationSpeed = 90.0f;
    bool inputOnlyInGameplay = false;  // the game controller's allowInputOnlyInGameplay
};

std::string SceneText(const Rig& r) {
    return fmt::format(R"({{"objects": [
  {{"name": "Game", "components": [{{"type": "GameController", "fields": {{"autoStart": false, "allowInputOnlyInGameplay": {}}}}}, {{"type": "TouchInput"}}]}},
  {{"name": "Canvas", "components": [{{"type": "RectTransform"}}, {{"type": "Canvas"}},
      {{"type": "CanvasScaler", "fields": {{"uiScaleMode": "ConstantPixelSize", "scaleFactor": {}}}}}],
   "children": [
    {{"name": "Joystick", "components": [
        {{"type": "RectTransform", "fields": {{"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}}},
        {{"type": "JoystickController", "fields": {{"maximumRange": {},
            "center": {{"ref": "center", "component": "RectTransform"}}, "knob": {{"ref": "knob", "component": "RectTransform"}}}}}}],
     "children": [
       {{"id": "center", "name": "Center", "components": [{{"type": "RectTransform", "fields": {{"sizeDelta": [{}, {}]}}}}, {{"type": "Image"}}]}},
       {{"id": "knob", "name": "Knob", "components": [{{"type": "RectTransform", "fields": {{"sizeDelta": [80, 80]}}}}, {{"type": "Image"}}]}}]}}]}},
  {{"name": "Hero", "transform": {{"position": [0, 0.5, 0]}}, "components": [
      {{"type": "IdleMovementController", "fields": {{"movementSpeed": {}, "rotationSpeed": {}}}}}]}}]}})",
                       r.inputOnlyInGameplay, r.canvasScale, r.maximumRange, r.centerWidth, r.centerWidth, r.movementSpeed,
                       r.rotationSpeed);
}

class JoystickMovementTest : public UITest {
protected:
    void Build(const Rig& rig = {}) {
        Load(SceneText(rig));
        _joystick = Get<JoystickController>("Joystick");
        _hero = Find("Hero")->transform();
        _game = GameController::Instance();
        _joystick->OnJoystickStart.Add([this] { ++_starts; });
        _joystick->OnJoystickEnd.Add([this] { ++_ends; });
        _joystick->OnJoystickUpdate.Add([this](glm::vec2 v) { _updates.push_back(v); });
        Frames(1);
    }
    glm::vec2 ScreenOf(const std::string& name) { return glm::vec2(Find(name)->transform()->Position()); }
    float YawOfHero() { return _hero->EulerAngles().y; }

    JoystickController* _joystick = nullptr;
    engine::Transform* _hero = nullptr;
    GameController* _game = nullptr;
    int _starts = 0, _ends = 0;
    std::vector<glm::vec2> _updates;
};

TEST_F(JoystickMovementTest, AppearsUnderTheFingerAndHoldsTheKnobWithinItsRange) {
    Build();  // centre 200 wide, range 0.5: the knob stays within 100 units
    EXPECT_FALSE(Shown("Center"));
    EXPECT_FALSE(Shown("Knob"));

    Fingers().InjectPress(0, {300, 400});
    Frames(1);
    EXPECT_TRUE(Shown("Center"));
    EXPECT_TRUE(Shown("Knob"));
    EXPECT_EQ(_starts, 1);
    test_support::ExpectNear(glm::vec3(ScreenOf("Center"), 0), {300, 400, 0});

    struct Case {
        glm::vec2 finger, knob;
    };
    for (const Case& c : {Case{{340, 430}, {340, 430}},   // inside the range: under the finger
                          Case{{900, 400}, {400, 400}},   // far right: on the circle
                          Case{{300, -500}, {300, 300}},  // far down
                          Case{{1000, 1100}, {300 + 70.7107f, 400 + 70.7107f}}}) {  // diagonal
        Fingers().InjectMove(0, c.finger);
        Frames(1);
        test_support::ExpectNear(glm::vec3(ScreenOf("Knob"), 0), glm::vec3(c.knob, 0), 0.01f);
        test_support::ExpectNear(glm::vec3(_joystick->joystickVector, 0),
                                 glm::vec3(c.knob - glm::vec2(300, 400), 0), 0.01f);
        ASSERT_FALSE(_updates.empty());
        test_support::ExpectNear(glm::vec3(_updates.back(), 0), glm::vec3(_joystick->joystickVector, 0));
    }
    EXPECT_NEAR(_joystick->Magnitude(), 100.0f, 0.01f);
    test_support::ExpectNear(_joystick->Direction(), {0.7071f, 0.7071f, 0.0f});

    // A second finger neither moves nor re-centres the joystick.
    Fingers().InjectPress(1, {50, 50});
    Frames(1);
    test_support::ExpectNear(glm::vec3(ScreenOf("Center"), 0), {300, 400, 0});
    EXPECT_EQ(_starts, 1);
    Fingers().InjectRelease(1);
    Frames(1);
    EXPECT_TRUE(Shown("Knob"));
    EXPECT_EQ(_ends, 0);

    const size_t updatesBeforeLift = _updates.size();
    Fingers().InjectRelease(0);
    Frames(2);
    EXPECT_FALSE(Shown("Center"));
    EXPECT_FALSE(Shown("Knob"));
    EXPECT_EQ(_ends, 1);
    test_support::ExpectNear(glm::vec3(_joystick->joystickVector, 0), glm::vec3(0.0f));
    for (size_t i = updatesBeforeLift; i < _updates.size(); ++i)
        EXPECT_GT(glm::length(_updates[i]), 0.0f) << i;
}

TEST_F(JoystickMovementTest, TheVectorIsInCanvasUnitsWhateverTheScreenScale) {
    Rig rig;
    rig.canvasScale = 2.0f;  // a screen twice as dense: the same joystick is 400 pixels wide
    rig.centerWidth = 200.0f;
    rig.maximumRange = 1.0f;
    Build(rig);
    Fingers().InjectPress(0, {500, 500});
    Frames(1);
    Fingers().InjectMove(0, {2000, 500});
    Frames(1);
    test_support::ExpectNear(glm::vec3(ScreenOf("Knob"), 0), {900, 500, 0}, 0.01f);  // 200 units = 400 px
    test_support::ExpectNear(glm::vec3(_joystick->joystickVector, 0), {200, 0, 0}, 0.01f);
}

TEST_F(JoystickMovementTest, TheCharacterWalksOnlyDuringARunAtTheKnobsSpeed) {
    Build();  // knob at most 100 units away, movementSpeed 0.05: at most 5 units a second
    Fingers().InjectPress(0, {300, 400});
    Frames(1);
    Fingers().InjectMove(0, {900, 400});
    Frames(10);
    EXPECT_TRUE(Shown("Knob"));                                 // the joystick works before the run...
    test_support::ExpectNear(_hero->Position(), {0, 0.5f, 0});  // ...but the character stays

    _game->StartGame();
    const glm::vec3 before = _hero->Position();
    Frames(1);
    // One frame at the edge: 100 units x dt x 0.05 along +x, no change of height.
    test_support::ExpectNear(_hero->Position() - before, {100 * DT * 0.05f, 0, 0}, 1e-4f);

    // Screen up is world +z; half the range is half the speed; the finger held still keeps going.
    Fingers().InjectMove(0, {300, 450});
    Frames(1);
    const glm::vec3 mid = _hero->Position();
    Frames(30);
    test_support::ExpectNear(_hero->Position() - mid, {0, 0, 30 * 50 * DT * 0.05f}, 1e-3f);
    EXPECT_FLOAT_EQ(_hero->Position().y, 0.5f);

    // Lifting stops at once; the character keeps facing its last direction.
    Fingers().InjectRelease(0);
    Frames(2);
    const glm::vec3 stopped = _hero->Position();
    const glm::quat facing = _hero->Rotation();
    Frames(20);
    test_support::ExpectNear(_hero->Position(), stopped);
    EXPECT_NEAR(std::abs(glm::dot(_hero->Rotation(), facing)), 1.0f, 1e-6f);

    // After the run the joystick moves nothing.
    _game->WinGame();
    Fingers().InjectPress(0, {300, 400});
    Frames(1);
    Fingers().InjectMove(0, {300, 900});
    Frames(5);
    test_support::ExpectNear(_hero->Position(), stopped);
}

TEST_F(JoystickMovementTest, TheTurnTowardsThePushIsBoundedByTheRotationSpeed) {
    Build();  // rotationSpeed 90: 1.5 degrees a frame
    _game->StartGame();
    Fingers().InjectPress(0, {300, 400});
    Frames(1);
    EXPECT_NEAR(YawOfHero(), 0.0f, 1e-3f);  // a knob on the centre (press frame) does not turn
    Fingers().InjectMove(0, {400, 400});    // push right: +x is a quarter turn from +z
    Frames(1);
    EXPECT_NEAR(YawOfHero(), 1.5f, 1e-2f);
    Frames(9);
    EXPECT_NEAR(YawOfHero(), 15.0f, 1e-2f);
    Frames(60);
    EXPECT_NEAR(YawOfHero(), 90.0f, 1e-2f);  // reached and held, no overshoot
    test_support::ExpectNear(_hero->Forward(), {1, 0, 0});
}

}  // namespace
}  // namespace nestwork_test

namespace nestwork_test {
namespace {

TEST_F(JoystickMovementTest, ARunEndingUnderAHeldFingerLetsTheJoystickGo) {
    Rig rig;
    rig.inputOnlyInGameplay = true;  // the win closes touch input while the finger is down
    Build(rig);
    _game->StartGame();
    Fingers().InjectPress(0, {300, 400});
    Frames(1);
    Fingers().InjectMove(0, {340, 400});
    Frames(1);
    ASSERT_TRUE(_joystick->IsHeld());
    _game->WinGame();
    Frames(1);
    EXPECT_FALSE(_joystick->IsHeld());
    EXPECT_FALSE(Shown("Center")) << "nothing of the joystick over the level-end screen";
    EXPECT_FALSE(Shown("Knob"));
    EXPECT_EQ(_ends, 1);
    test_support::ExpectNear(glm::vec3(_joystick->joystickVector, 0), glm::vec3(0.0f));

    // The finger lifts behind the closed gate; the next run's first touch takes the joystick
    // where it lands.
    Fingers().InjectRelease(0);
    Frames(1);
    _game->StartGame();
    Fingers().InjectPress(0, {600, 700});
    Frames(1);
    EXPECT_TRUE(_joystick->IsHeld());
    EXPECT_EQ(_starts, 2);
    test_support::ExpectNear(glm::vec3(ScreenOf("Center"), 0), {600, 700, 0});
}

}  // namespace
}  // namespace nestwork_test
