// TargetFollower: per-axis copies, the creation-time offset, smoothing, rotation.
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"
#include "support/GameTestFixture.h"
#include "template/controllers/TargetFollower.h"

namespace nestwork_test {
namespace {

using TamberTemplate::Controllers::TargetFollower;

// Checks that a TargetFollower copies or approaches the position and rotation of its target, one
// step at a time. MakeFollower puts the target at (1, 2, 3) and sets the follower's own position
// inside the setup callback, before the follower records its offset from the target. Tests then
// move or turn the target, step a frame and compare the follower with worked numbers.
class TargetFollowerTest : public GameTest {
protected:
    TargetFollower* MakeFollower(const glm::vec3& own, const std::function<void(TargetFollower&)>& setup) {
        _target = E().ActiveScene().CreateObject("target")->transform();
        _target->SetPosition({1, 2, 3});
        return Make<TargetFollower>("follower", [&](TargetFollower& f) {
            f.transform()->SetPosition(own);
            f.target = _target;
            setup(f);
        });
    }
    engine::Transform* _target = nullptr;
};

TEST_F(TargetFollowerTest, CopiesTheChosenAxesWithOrWithoutTheOffset) {
    struct Case {
        const char* name;
        bool x, y, z, withOffset;
        glm::vec3 expected;  // after the target moved to (5, 6, 7)
    };
    // The offset is the follower's position minus the target's at creation: (10, 20, 30) - (1, 2,
    // 3) = (9, 18, 27). With it, a target at (5, 6, 7) puts the follower at (14, 24, 34). An axis
    // that is switched off keeps the follower's own value, as 10 and 30 do in the first case.
    for (const Case& c : {Case{"height only", false, true, false, false, {10, 6, 30}},
                          Case{"all axes", true, true, true, false, {5, 6, 7}},
                          Case{"with offset", true, true, true, true, {14, 24, 34}},
                          Case{"x with offset", true, false, false, true, {14, 20, 30}}}) {
        StartEngine();
        TargetFollower* f = MakeFollower({10, 20, 30}, [&](TargetFollower& f) {
            f.followPosition = true;
            f.followPosX = c.x;
            f.followPosY = c.y;
            f.followPosZ = c.z;
            f.followPositionWithOffset = c.withOffset;
        });
        // Recorded before any frame has run, and also in the cases that do not use it.
        EXPECT_EQ(f->followPositionOffset, glm::vec3(9, 18, 27)) << c.name;
        _target->SetPosition({5, 6, 7});
        E().Step(1.0f / 60);
        EXPECT_EQ(f->transform()->Position(), c.expected) << c.name;
    }
}

TEST_F(TargetFollowerTest, SmoothingMovesAFractionOfTheWayAndClampsAtTheTarget) {
    TargetFollower* f = MakeFollower({0, 0, 0}, [](TargetFollower& f) {
        f.followPosition = true;
        f.followPositionWithLerp = true;
        f.followPositionLerpSpeed = 15.0f;  // 0.25 of the way at 60 frames per second
    });
    _target->SetPosition({4, 8, 0});
    E().Step(1.0f / 60);
    const glm::vec3 p = f->transform()->Position();
    // The fraction is speed times frame time, 15 / 60 = 0.25, so the follower covers 1 of the 4
    // units in x and 2 of the 8 in y.
    EXPECT_NEAR(p.x, 1.0f, 1e-5f);
    EXPECT_NEAR(p.y, 2.0f, 1e-5f);
    f->followPositionLerpSpeed = 1000.0f;
    E().Step(1.0f / 60);
    // 1000 / 60 is far above 1; unless the fraction were held at 1, the follower would shoot past
    // the target.
    EXPECT_EQ(f->transform()->Position(), glm::vec3(4, 8, 0));
}

TEST_F(TargetFollowerTest, RotationIsCopiedOrApproached) {
    TargetFollower* f = MakeFollower({0, 0, 0}, [](TargetFollower& f) { f.followRotation = true; });
    _target->SetEulerAngles({0, 90, 0});
    E().Step(1.0f / 60);
    EXPECT_NEAR(f->transform()->EulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(f->transform()->Position(), glm::vec3(0, 0, 0));  // position untouched

    f->followRotationWithLerp = true;
    f->followRotationLerpSpeed = 30.0f;    // half way at 60 frames per second
    _target->SetEulerAngles({0, 270, 0});  // the short way is back through 180
    E().Step(1.0f / 60);
    // 30 / 60 = 0.5 of the way from 90 to 270 is 180.
    EXPECT_NEAR(f->transform()->EulerAngles().y, 180.0f, 1e-2f);
}

TEST_F(TargetFollowerTest, WithoutATargetNothingMoves) {
    TargetFollower* f = Make<TargetFollower>("follower", [](TargetFollower& f) {
        f.transform()->SetPosition({1, 1, 1});
        // Both kinds of following are switched on, so each has to cope with the null target.
        f.followPosition = true;
        f.followRotation = true;
    });
    E().Step(1.0f / 60);
    EXPECT_EQ(f->transform()->Position(), glm::vec3(1, 1, 1));
}

}  // namespace
}  // namespace nestwork_test
