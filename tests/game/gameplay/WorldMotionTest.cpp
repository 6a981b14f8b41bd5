// How the yard's actors look while they move and while they stand: the worker of the game's own
// template walks with swinging legs and a bobbing body while it carries, and stands still when it
// stops; the dog and the cat of the pets template breathe, wag and look round while they wait,
// without moving from where they were placed (that they stay clear of what is near them in the
// hall is HouseOverlapTest's).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "game/gameplay/PetIdleMotion.h"
#include "game/gameplay/Worker.h"
#include "support/GameTestFixture.h"
#include "template/helper/ProceduralWalk.h"

namespace nestwork_test {
namespace {

using TamberTemplate::Helper::ProceduralWalk;

// The first transform named `name` under `root`.
engine::Transform* Part(engine::Transform* root, const std::string& name) {
    for (engine::Transform* child : root->Children()) {
        if (child->gameObject()->Name() == name) return child;
        if (engine::Transform* found = Part(child, name)) return found;
    }
    return nullptr;
}

// How far q is turned from no turn, degrees.
float TurnDegrees(const glm::quat& from, const glm::quat& to) {
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(from, to)))));
}

class WorldMotionTest : public GameTest {
protected:
    engine::GameObject* Spawn(const std::string& path) {
        auto* t = E().GetSystem<engine::AssetDatabase>().Load<engine::Template>(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? engine::Instantiate(*t) : nullptr;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) E().Step(1.0f / 60.0f);
    }
};

TEST_F(WorldMotionTest, TheWorkerSwingsItsLegsWhileItRunsAndStandsStillWhenItStops) {
    engine::GameObject* go = Spawn("templates/gameplay/worker.template.json");
    ASSERT_NE(go, nullptr);
    auto* worker = go->GetComponent<Nestwork::Worker>();
    auto* walk = go->GetComponent<ProceduralWalk>();
    ASSERT_NE(worker, nullptr);
    ASSERT_NE(walk, nullptr) << "the worker template walks";
    Step();
    ASSERT_TRUE(walk->HasParts()) << "the worker model has a body and two legs to move";
    engine::Transform* left = Part(go->transform(), "LegLeft");
    engine::Transform* right = Part(go->transform(), "LegRight");
    engine::Transform* body = Part(go->transform(), "Body");
    const glm::quat leftRest = left->LocalRotation(), rightRest = right->LocalRotation();
    const float bodyRest = body->LocalPosition().y;

    // Running at 4 units a second along z, as a carry moves it.
    worker->SetRunning(true);
    float leftMost = 0, rightMost = 0, bobLow = 1e9f, bobHigh = -1e9f;
    int legsOpposite = 0, frames = 0;
    for (int i = 0; i < 90; ++i) {
        go->transform()->SetPosition(go->transform()->Position() + glm::vec3(0, 0, 4.0f / 60.0f));
        Step();
        const float l = TurnDegrees(leftRest, left->LocalRotation()), r = TurnDegrees(rightRest, right->LocalRotation());
        leftMost = std::max(leftMost, l);
        rightMost = std::max(rightMost, r);
        bobLow = std::min(bobLow, body->LocalPosition().y);
        bobHigh = std::max(bobHigh, body->LocalPosition().y);
        if (i > 20) {
            ++frames;
            // Opposite phase: one leg forward while the other is back (the swing about x has
            // opposite signs), or both passing the middle.
            const float ls = glm::eulerAngles(left->LocalRotation()).x, rs = glm::eulerAngles(right->LocalRotation()).x;
            legsOpposite += ls * rs <= 1e-6f;
        }
    }
    EXPECT_GT(leftMost, 20.0f) << "the left leg swings";
    EXPECT_GT(rightMost, 20.0f) << "the right leg swings";
    EXPECT_EQ(legsOpposite, frames) << "the legs swing in opposite phase";
    EXPECT_GT(bobHigh - bobLow, 0.03f) << "the body bobs while walking";

    // Stopped: within half a second both legs and the body are back at rest, and stay.
    worker->SetRunning(false);
    Step(30);
    EXPECT_LT(TurnDegrees(leftRest, left->LocalRotation()), 0.5f);
    EXPECT_LT(TurnDegrees(rightRest, right->LocalRotation()), 0.5f);
    EXPECT_NEAR(body->LocalPosition().y, bodyRest, 0.002f);
    EXPECT_EQ(walk->Amount(), 0.0f);

    // Pushed along while not running (the game's speed says it stands): no steps.
    for (int i = 0; i < 30; ++i) {
        go->transform()->SetPosition(go->transform()->Position() + glm::vec3(0, 0, 4.0f / 60.0f));
        Step();
    }
    EXPECT_LT(TurnDegrees(leftRest, left->LocalRotation()), 0.5f) << "a worker not running does not walk";
}

TEST_F(WorldMotionTest, TheStrideFollowsTheDistanceCoveredNotTheTime) {
    // One full stride of the worker's walk per strideLength covered, slow or fast.
    engine::GameObject* go = Spawn("templates/gameplay/worker.template.json");
    ASSERT_NE(go, nullptr);
    auto* walk = go->GetComponent<ProceduralWalk>();
    go->GetComponent<Nestwork::Worker>()->SetRunning(true);
    Step();
    auto angleAfter = [&](float speed) {
        // Exactly three strides, slow or fast: the leg ends where it began.
        const float distance = 3.0f * walk->strideLength;
        const int frames = static_cast<int>(std::lround(distance / speed * 60.0f));
        const glm::vec3 start = go->transform()->Position();
        for (int i = 1; i <= frames; ++i) {
            go->transform()->SetPosition(start + glm::vec3(0, 0, distance * i / frames));
            Step();
        }
        return walk->LegAngle() / std::max(walk->Amount(), 1e-3f);
    };
    EXPECT_NEAR(angleAfter(2.0f), 0.0f, 1.0f) << "slow: three strides end where they began";
    EXPECT_NEAR(angleAfter(5.0f), 0.0f, 1.0f) << "fast: the same";
    EXPECT_NEAR(angleAfter(3.3f), 0.0f, 1.0f);
}

TEST_F(WorldMotionTest, ThePetsBreatheWagAndLookRoundWhereTheyStand) {
    engine::GameObject* pets = Spawn("templates/gameplay/pets.template.json");
    ASSERT_NE(pets, nullptr);
    for (const char* name : {"Dog", "Cat"}) {
        SCOPED_TRACE(name);
        engine::Transform* pet = pets->transform()->Find(name);
        ASSERT_NE(pet, nullptr);
        ASSERT_NE(pet->gameObject()->GetComponent<Nestwork::PetIdleMotion>(), nullptr) << "the pet idles";
    }
    Step();
    struct Watch {
        engine::Transform *pet, *body, *tail, *head, *ear;
        glm::vec3 place, bodyScale;
        glm::quat tailRest, headRest;
        float headToEar;
        float breath = 0, widened = 0, wag = 0, look = 0, earDrift = 0, moved = 0;
    };
    std::vector<Watch> watches;
    for (const char* name : {"Dog", "Cat"}) {
        engine::Transform* pet = pets->transform()->Find(name);
        Watch w{pet, pet->Find("Body"), pet->Find("Tail"), pet->Find("Head"), pet->Find("EarLeft")};
        w.place = pet->Position();
        w.bodyScale = w.body->LocalScale();
        w.tailRest = w.tail->LocalRotation();
        w.headRest = w.head->LocalRotation();
        w.headToEar = glm::distance(w.head->LocalPosition(), w.ear->LocalPosition());
        watches.push_back(w);
    }
    for (int i = 0; i < 60 * 10; ++i) {
        Step();
        for (Watch& w : watches) {
            // The body lies flat (turned 90 degrees about x): its own z is the world's height.
            w.breath = std::max(w.breath, std::abs(w.body->LocalScale().z / w.bodyScale.z - 1.0f));
            w.widened = std::max(w.widened, std::abs(w.body->LocalScale().x - w.bodyScale.x) +
                                                std::abs(w.body->LocalScale().y - w.bodyScale.y));
            w.wag = std::max(w.wag, TurnDegrees(w.tailRest, w.tail->LocalRotation()));
            w.look = std::max(w.look, TurnDegrees(w.headRest, w.head->LocalRotation()));
            w.earDrift = std::max(w.earDrift,
                                  std::abs(glm::distance(w.head->LocalPosition(), w.ear->LocalPosition()) - w.headToEar));
            w.moved = std::max(w.moved, glm::distance(w.pet->Position(), w.place));
        }
    }
    for (const Watch& w : watches) {
        SCOPED_TRACE(w.pet->gameObject()->Name());
        EXPECT_GT(w.breath, 0.02f) << "it breathes";
        EXPECT_LT(w.widened, 1e-6f) << "breathing raises the back, it does not widen the pet on the floor";
        EXPECT_GT(w.wag, 10.0f) << "it wags its tail";
        EXPECT_GT(w.look, 20.0f) << "it looks round";
        EXPECT_LT(w.earDrift, 1e-4f) << "the ears turn with the head";
        EXPECT_LT(w.moved, 1e-5f) << "idling does not move the pet from its place";
    }
}

}  // namespace
}  // namespace nestwork_test
