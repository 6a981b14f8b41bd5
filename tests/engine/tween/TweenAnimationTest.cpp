// TweenAnimation: forward and back between the same two values, rewind, restart, duration and
// delay set before a play, auto-play, colour hookup and its reflected declaration.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/TweenTypes.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

// Plays a TweenAnimation through whole engine frames and reads the object's height, rotation or
// colour after each stretch. Rise makes the animation that most tests share, Frames moves time on
// and Y reads the result. PlayForward and PlayBackwards only choose a direction, and the frames
// after them move the value, while Rewind and Restart put the start value back at once. A frame of
// 0.125 s is exact in binary, so a play of 0.5 s ends on its fourth frame and many checks can ask
// for equality.
constexpr float FRAME = 0.125f;

class TweenAnimationTest : public ::testing::Test {
protected:
    void Frames(int n) { e.StepFrames(n, FRAME); }
    float Y() const { return go->transform()->LocalPosition().y; }

    // A rise of one unit: relative local move, linear, 0.5 s, played by code.
    TweenAnimation* Rise() {
        // The fields are set before the first play or frame, so the tween is built from them.
        auto* a = go->AddComponent<TweenAnimation>();
        a->kind = TweenAnimationKind::LocalMove;
        a->endValue = {0, 1, 0};
        a->relative = true;
        a->duration = 0.5f;
        a->ease = Ease::Linear;
        a->autoPlay = false;
        return a;
    }

    Engine e;
    // Made from the engine's scene, so it must stay declared after `e`.
    GameObject* go = e.ActiveScene().CreateObject("product");
};

TEST_F(TweenAnimationTest, PlaysForwardAndBackBetweenTheSameValues) {
    TweenAnimation* rise = Rise();
    rise->PlayBackwards();  // at the start already: nothing moves
    Frames(2);
    EXPECT_EQ(Y(), 0.0f);
    rise->PlayForward();
    Frames(4);
    EXPECT_EQ(Y(), 1.0f);
    // The finished tween is still there, which is what lets it be played backwards next.
    EXPECT_TRUE(rise->GetTween().IsComplete());
    rise->PlayForward();  // at the end: nothing
    Frames(1);
    EXPECT_EQ(Y(), 1.0f);
    rise->PlayBackwards();
    Frames(2);
    EXPECT_NEAR(Y(), 0.5f, 1e-5f);
    rise->PlayForward();  // turn around half way, no delay
    // One frame is a quarter of the way: 0.5 + 0.25 = 0.75.
    Frames(1);
    EXPECT_NEAR(Y(), 0.75f, 1e-5f);
    rise->PlayBackwards();
    // Three frames would do from 0.75; the others show that it stops at 0.
    Frames(6);
    EXPECT_EQ(Y(), 0.0f);
    EXPECT_FALSE(rise->IsPlaying());
    // Killing the transform's tweens (as a put-down does) leaves the animation alone.
    Tweens::Kill(go->transform());
    rise->PlayForward();
    Frames(4);
    EXPECT_EQ(Y(), 1.0f);
}

TEST_F(TweenAnimationTest, DurationAndDelaySetBeforeAPlayAreUsed) {
    TweenAnimation* lid = Rise();
    lid->PlayForward();
    Frames(1);
    lid->Rewind();  // back at the start, paused
    EXPECT_EQ(Y(), 0.0f);
    // Set after the animation has already run a frame, so the new values must reach a tween that
    // may exist.
    lid->SetDelay(0.25f);
    lid->SetDuration(1.0f);
    lid->PlayForward();
    // Two frames are 0.25 s, all of it delay; the next four cover half of the 1 s move.
    Frames(2);
    EXPECT_EQ(Y(), 0.0f);  // waiting
    Frames(4);
    EXPECT_NEAR(Y(), 0.5f, 1e-5f);
    Frames(4);
    EXPECT_EQ(Y(), 1.0f);
    // Writing the fields directly works too, as Restart picks them up.
    lid->duration = 0.25f;
    lid->delay = 0.0f;
    lid->Restart();
    EXPECT_EQ(Y(), 0.0f);
    Frames(2);
    // The height was 1 before the restart and ends at 1, not 2: the relative move still counts
    // from the first start.
    EXPECT_EQ(Y(), 1.0f);
}

TEST_F(TweenAnimationTest, AutoPlaysAtStartUnlessControlledBefore) {
    TweenAnimation* playing = Rise();
    playing->autoPlay = true;
    GameObject* box = e.ActiveScene().CreateObject("box");
    auto* shake = box->AddComponent<TweenAnimation>();
    shake->kind = TweenAnimationKind::LocalRotate;
    shake->endValue = {0, 0, 10};
    shake->loops = -1;
    shake->loopType = LoopType::Yoyo;
    // Control before the first frame cancels the auto-play, which would otherwise begin in Frames
    // below.
    shake->Rewind();  // a box that is told to stand still before its first frame
    shake->Pause();
    Frames(4);
    EXPECT_EQ(Y(), 1.0f);
    EXPECT_FALSE(shake->IsPlaying());
    // The glm constructor takes w first, so this is no rotation.
    EXPECT_EQ(box->transform()->LocalRotation(), glm::quat(1, 0, 0, 0));
    shake->PlayForward();
    Frames(2);
    EXPECT_TRUE(shake->IsPlaying());
    // Duration and ease are left at their defaults here, so only a clear turn is asked for.
    EXPECT_GT(box->transform()->LocalEulerAngles().z, 1.0f);
}

TEST_F(TweenAnimationTest, FadeUsesTheColourAccessOrReportsItsAbsence) {
    auto* fade = go->AddComponent<TweenAnimation>();
    fade->kind = TweenAnimationKind::Fade;
    fade->endAlpha = 0.0f;
    fade->duration = 0.5f;
    fade->ease = Ease::Linear;
    fade->autoPlay = false;
    // The error is expected, so the console is muted for this one call; the record is still kept.
    Log::SetConsoleEnabled(false);
    fade->PlayForward();
    Log::SetConsoleEnabled(true);
    EXPECT_TRUE(
        e.LogRecords().Contains(LogLevel::Error, "TweenAnimation on 'product': a Fade animation needs"));

    Color graphic = Color(1, 0, 0, 1);
    // The accessors refer to the local `graphic`, so no frame may run once it is out of scope.
    TweenAnimation::SetColorResolver(e, [&](GameObject&, TweenAnimation::ColorAccess& out) {
        out.get = [&] { return graphic; };
        out.set = [&](const Color& c) { graphic = c; };
        return true;
    });
    // The failed play before must not stick: the colour access is looked for again.
    fade->PlayForward();
    Frames(2);
    // Half of 0.5 s takes alpha from 1 to 0.5 and leaves the red alone.
    EXPECT_EQ(graphic, Color(1, 0, 0, 0.5f));
    fade->PlayBackwards();
    Frames(2);
    EXPECT_EQ(graphic, Color(1, 0, 0, 1));
}

TEST_F(TweenAnimationTest, IsDeclaredForDataAndEvents) {
    RegisterTweenTypes(TypeRegistry::Global());
    const TypeInfo* info = TypeRegistry::Global().Find("TweenAnimation");
    ASSERT_NE(info, nullptr);
    // Data and events use these members by name, so renaming one breaks them without a compile
    // error.
    for (const char* field :
         {"kind", "endValue", "duration", "delay", "ease", "relative", "autoPlay", "loops"})
        EXPECT_NE(info->FindField(field), nullptr) << field;
    for (const char* method : {"PlayForward", "PlayBackwards", "Rewind", "Pause", "Restart", "SetDuration"})
        EXPECT_NE(info->FindMethod(method), nullptr) << method;
    ASSERT_NE(TypeRegistry::Global().Find("Ease"), nullptr);
}

}  // namespace
