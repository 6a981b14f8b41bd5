// The swipe tutorial: one finger per tutorial cradle, shown after the switch-on delay and moved
// on each time a cradle is emptied into the vehicle.
#include <string>
#include <vector>

#include "engine/input/Selectable.h"
#include "engine/physics/BoxCollider.h"
#include "game/gameplay/Cradle.h"
#include "support/GameTestFixture.h"
#include "template/ui/SwipeTutorial.h"

namespace nestwork_test {
namespace {

using Nestwork::Cradle;
using TamberTemplate::UI::SwipeTutorial;

constexpr float DT = 1.0f / 60.0f;

class SwipeTutorialTest : public GameTest {
protected:
    void Steps(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / DT + 0.5f); ++i) E().Step(DT);
    }

    // A tutorial with `fingers` finger objects (hidden) and `cradles` cradles to point at.
    void Build(int fingerCount, int cradleCount) {
        tutorial = Make<SwipeTutorial>("SwipeTutorial", [&](SwipeTutorial& t) {
            for (int i = 0; i < fingerCount; ++i) {
                engine::GameObject* f = E().ActiveScene().CreateObject("Finger" + std::to_string(i));
                f->SetActive(false);
                fingers.push_back(f);
                t.fingers.emplace_back(f);
            }
        });
        for (int i = 0; i < cradleCount; ++i) {
            engine::GameObject* go = E().ActiveScene().CreateObject("Cradle" + std::to_string(i));
            go->SetActive(false);
            go->AddComponent<engine::Selectable>();
            auto* cradle = go->AddComponent<Cradle>();
            cradle->plateCollider = go->AddComponent<engine::BoxCollider>();
            go->SetActive(true);
            cradles.emplace_back(cradle);
        }
    }
    std::vector<engine::Ref<Cradle>> List(std::initializer_list<int> indices) {
        std::vector<engine::Ref<Cradle>> out;
        for (int i : indices) out.push_back(cradles[i]);
        return out;
    }
    // "0", "2", "" ...: the indices of the fingers shown.
    std::string Shown() {
        std::string out;
        for (size_t i = 0; i < fingers.size(); ++i)
            if (fingers[i]->ActiveSelf()) out += std::to_string(i);
        return out;
    }

    SwipeTutorial* tutorial = nullptr;
    std::vector<engine::GameObject*> fingers;
    std::vector<engine::Ref<Cradle>> cradles;
};

TEST_F(SwipeTutorialTest, TheFingerShowsAfterTheDelayAndMovesOnWithEachEmptiedCradle) {
    Build(3, 3);
    fingers[1]->SetActive(true);  // whatever was shown before the switch-on is hidden
    tutorial->SetActive(true, List({0, 1, 2}));
    EXPECT_EQ(Shown(), "");
    Steps(1.9f);
    EXPECT_EQ(Shown(), "");
    Steps(0.2f);
    EXPECT_EQ(Shown(), "0");
    EXPECT_EQ(tutorial->CurrentIndex(), 0);
    EXPECT_EQ(tutorial->Total(), 3);

    const char* expected[] = {"1", "2", "", ""};  // the last cradle emptied hides every finger
    for (const char* shown : expected) {
        tutorial->NextFinger();
        Steps(0.05f);
        EXPECT_EQ(Shown(), shown) << "after NextFinger to index " << tutorial->CurrentIndex();
    }
    EXPECT_EQ(tutorial->CurrentIndex(), 4);
}

TEST_F(SwipeTutorialTest, EdgeCasesOfTheSwitchOn) {
    Build(3, 3);
    // Before any switch-on has finished its delay (index -1, total 0) the next finger is finger 0.
    tutorial->SetActive(true, List({0, 2, 0}));
    tutorial->NextFinger();
    EXPECT_EQ(Shown(), "0");
    // A cradle listed twice keeps the finger of its first occurrence: finger 0 again, finger 1 off.
    Steps(2.05f);
    EXPECT_EQ(Shown(), "0");
    EXPECT_EQ(tutorial->Total(), 3);

    // Switching off hides at once, but does not cancel an earlier switch-on still waiting.
    tutorial->SetActive(true, List({1, 2}));
    Steps(1.0f);
    tutorial->SetActive(false);
    EXPECT_EQ(Shown(), "");
    Steps(1.1f);
    EXPECT_EQ(Shown(), "0");  // finger 0 now belongs to cradle 1, the first of the new list
    EXPECT_EQ(tutorial->Total(), 2);

    // A switch-on without a list shows nothing and keeps index and total.
    tutorial->NextFinger();
    tutorial->SetActive(true);
    Steps(2.1f);
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(tutorial->CurrentIndex(), 1);
    EXPECT_EQ(tutorial->Total(), 2);
}

TEST_F(SwipeTutorialTest, MoreCradlesThanFingersIsReportedAndTheExtraCradlesGetNone) {
    Build(2, 3);
    tutorial->SetActive(true, List({0, 1, 2}));
    Steps(2.1f);
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "3 tutorial cradles but only 2 fingers"));
    EXPECT_EQ(Shown(), "0");
}

}  // namespace
}  // namespace nestwork_test
