// DynamicObstacle: the back-and-forth path in game time, the swing's phase from its start angle,
// circling around the centre with the up direction towards it, and bad settings.
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"
#include "support/GameTestFixture.h"
#include "support/VectorExpect.h"
#include "template/helper/DynamicObstacle.h"

namespace nestwork_test {
namespace {

using TamberTemplate::Helper::DynamicObstacle;
constexpr float PI = 3.14159265f;

class DynamicObstacleTest : public GameTest {
protected:
    // The position is set before the caller's setup runs, so the setup can still change it, and
    // both come before the obstacle's first frame.
    DynamicObstacle* MakeObstacle(const glm::vec3& at, const std::function<void(DynamicObstacle&)>& setup) {
        DynamicObstacle* o = Make<DynamicObstacle>("obstacle", [&](DynamicObstacle& o) {
            o.transform()->SetPosition(at);
            setup(o);
        });
        return o;
    }
    // Steps until the game time is `time` (in steps of at most 0.1 s).
    void StepTo(double time) {
        // The last step is cut to what remains: reaching 0.5236 s takes five steps of 0.1 s and
        // one of about 0.0236 s. The small tolerance keeps a rounding remainder from causing one
        // more step. Time only goes forward, so a target already passed does nothing.
        while (E().Time().time < time - 1e-9)
            E().Step(static_cast<float>(std::min(0.1, time - E().Time().time)));
    }
};

TEST_F(DynamicObstacleTest, AMovingObstacleFollowsItsPathInGameTime) {
    const glm::vec3 start(2, 0, 30);
    DynamicObstacle* o = MakeObstacle(start, [](DynamicObstacle&) {});
    // A step of no length runs Start while the game time stays at 0.
    E().Step(0.0f);  // Start
    test_support::ExpectNear(o->PositionAt(0.0), start, 1e-5f);
    struct Case {
        double time;
        glm::vec3 offset;
        float ratio;
    };
    // With the default settings the offset is -5 * sin(3t) along x and the ratio is (sin(3t) + 1)
    // / 2. At PI/6 the sine is 1, giving -5 and 1; at PI/2 it is -1, giving 5 and 0. The last case
    // lies one period of 2 * PI/3 after the first. Times must rise, as StepTo cannot go back.
    for (const Case& c : {Case{PI / 6, {-5, 0, 0}, 1.0f}, Case{PI / 3, {0, 0, 0}, 0.5f},
                          Case{PI / 2, {5, 0, 0}, 0.0f}, Case{2 * PI / 3 + PI / 6, {-5, 0, 0}, 1.0f}}) {
        StepTo(c.time);
        test_support::ExpectNear(o->transform()->Position(), start + c.offset, 1e-3f);
        EXPECT_NEAR(o->movementRatio, c.ratio, 1e-3f) << c.time;
    }
}

TEST_F(DynamicObstacleTest, AnAxisInSelfSpaceTurnsWithTheObstacle) {
    DynamicObstacle* o = MakeObstacle({0, 0, 0}, [](DynamicObstacle& o) {
        o.movementSpace = engine::Space::Self;
        o.movementAxis = {2, 0, 0};  // normalised before the first frame
        // A quarter turn about y takes the obstacle's own x axis to world -z, so movement along
        // world x would show up at once.
        o.transform()->SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    });
    // At this time the default path is at +5, as in the test above. An axis left at length 2 would
    // give 10.
    StepTo(PI / 2);
    EXPECT_EQ(o->movementAxis, glm::vec3(1, 0, 0));
    // Own x is world -z after the turn: start + 5 along it.
    test_support::ExpectNear(o->transform()->Position(), {0, 0, -5}, 1e-3f);
}

TEST_F(DynamicObstacleTest, ASwingTakesItsPhaseFromTheStartAngle) {
    struct Case {
        bool reversed;
        float offset;  // the time offset
        float angle;   // at game time 0
    };
    for (const Case& c : {Case{false, PI / 2, 15.0f}, Case{true, -PI / 2, -15.0f}}) {
        // Each case starts the engine anew, so that its clock begins at 0; the time reached by the
        // first case would otherwise carry over.
        StartEngine();
        DynamicObstacle* o = MakeObstacle({0, 0, 0}, [&](DynamicObstacle& o) {
            o.movementType = DynamicObstacle::Types::Rotation;
            o.pingPong = true;
            o.angle = 15.0f;
            // The full width of the swing: the angle runs from -15 to 15, so a start angle of 15
            // is one end of it.
            o.rotateAngle = 30.0f;
            o.rotateSpeed = 1.0f;
            o.reversed = c.reversed;
        });
        E().Step(0.0f);
        // The phase solves 15 * sin(offset) = 15, which gives PI/2; reversed, the sign flips and
        // the swing starts at the other end.
        EXPECT_NEAR(o->TimeOffset(), c.offset, 1e-5f);
        // At game time 0 the angle is the start angle: the obstacle stands where that angle puts it.
        const glm::vec3 at0 = o->PositionAt(0.0);
        const glm::vec3 centre = o->OrbitCenter();
        // Measures the turn from straight below the centre, where atan2(0, distance) is 0. An
        // obstacle moved towards +x gives a negative value, hence the minus in the check.
        const float turned = glm::degrees(std::atan2(-(at0 - centre).x, -(at0 - centre).y));
        EXPECT_NEAR(-turned, c.angle, 1e-3f);
        StepTo(PI / 2);
        // A quarter period later the sine is sin(PI) or sin(0), so both swings pass through the
        // middle.
        EXPECT_NEAR(o->angle, 15.0f * std::sin(PI / 2 + c.offset), 1e-3f);
    }
}

TEST_F(DynamicObstacleTest, ACirclingObstacleGoesRoundTheCentreWithItsUpTowardsIt) {
    DynamicObstacle* o = MakeObstacle({0, 0, 5}, [](DynamicObstacle& o) {
        o.movementType = DynamicObstacle::Types::Rotation;
        o.orbitDirection = {0, 1, 0};
        o.orbitDistance = 2.0f;
        o.rotateSpeed = 90.0f;  // degrees per second
        o.lookAtOrbit = true;
    });
    E().Step(0.0f);
    // The centre is the start position plus direction times distance: (0, 0, 5) + 2 * (0, 1, 0).
    test_support::ExpectNear(o->OrbitCenter(), {0, 2, 5}, 1e-5f);
    // Ten steps of 0.1 s at 90 degrees per second.
    for (int i = 0; i < 10; ++i) E().Step(0.1f);  // a quarter turn
    EXPECT_NEAR(o->angle, 90.0f, 1e-3f);
    // From below the centre the circle goes to its +x side, at distance 2, and up then points back
    // along -x.
    test_support::ExpectNear(o->transform()->Position(), {2, 2, 5}, 1e-3f);
    test_support::ExpectNear(o->transform()->Up(), {-1, 0, 0}, 1e-4f);
    // Another quarter turn brings it to the top, 2 above the centre.
    for (int i = 0; i < 10; ++i) E().Step(0.1f);
    test_support::ExpectNear(o->transform()->Position(), {0, 4, 5}, 1e-3f);
}

TEST_F(DynamicObstacleTest, BadSettingsAreReportedAndReplaced) {
    // A zero vector cannot be normalised: dividing by its length would give positions that are no
    // numbers.
    DynamicObstacle* still =
        MakeObstacle({0, 0, 0}, [](DynamicObstacle& o) { o.movementAxis = glm::vec3(0.0f); });
    E().Step(0.0f);
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "movementAxis has no direction"));
    EXPECT_EQ(still->movementAxis, glm::vec3(1, 0, 0));
    // An angle of 50 lies beyond the end at 15, and the arcsine of 50 / 15 does not exist. The
    // angle is brought back to 15, whose phase is PI/2.
    DynamicObstacle* swing = MakeObstacle({0, 0, 0}, [](DynamicObstacle& o) {
        o.movementType = DynamicObstacle::Types::Rotation;
        o.pingPong = true;
        o.angle = 50.0f;
        o.rotateAngle = 30.0f;
    });
    E().Step(0.0f);
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "outside the swing"));
    EXPECT_NEAR(swing->TimeOffset(), PI / 2, 1e-5f) << "starts at the nearer end";
    E().StepFrames(10, 0.05f);
    EXPECT_TRUE(std::isfinite(swing->transform()->Position().x));
    // A swing of no width leaves nothing to divide the start angle by; the position must stay
    // finite all the same.
    DynamicObstacle* flat = MakeObstacle({0, 0, 0}, [](DynamicObstacle& o) {
        o.movementType = DynamicObstacle::Types::Rotation;
        o.pingPong = true;
        o.rotateAngle = 0.0f;
    });
    E().StepFrames(3, 0.05f);
    EXPECT_TRUE(std::isfinite(flat->transform()->Position().y));
}

}  // namespace
}  // namespace nestwork_test
