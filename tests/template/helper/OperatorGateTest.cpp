// OperatorGate: which arrivals a division and a subtraction gate remove, when a multiply gate's
// copies appear and where, that nothing is handled twice, the label, and bad settings.
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/LoadError.h"
#include "engine/assets/SceneFiles.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/WorldText.h"
#include "support/GameTestFixture.h"
#include "support/TempFolder.h"
#include "template/helper/OperatorGate.h"

namespace nestwork_test {
namespace {

using TamberTemplate::Helper::OperatorGate;
constexpr float DT = 1.0f / 60.0f;

class OperatorGateTest : public GameTest {
protected:
    // A gate read from a scene file as a designer writes it: `fields` go into its OperatorGate
    // (a pivot lying on the ground, a label with a prefix and a suffix).
    OperatorGate* LoadGate(const std::string& fields, bool withPivot = true) {
        const std::string pivot = withPivot ? R"(, "spawnPivot": {"ref": "pivot"})" : "";
        const std::string text =
            R"({"objects": [{"id": "gate", "name": "Gate", "transform": {"position": [0, 0, 10]},
            "components": [
              {"type": "OperatorGate", "fields": {"Tag": "Follower", "textController": {"ref": "label", "component": "TextController"})" +
            pivot + ", " + fields + R"(}},
              {"type": "BoxCollider", "fields": {"size": [4, 2, 1], "isTrigger": true}}],
            "children": [
              {"id": "label", "name": "Label", "components": [{"type": "WorldText"},
                {"type": "TextController", "fields": {"prefix": "[", "suffix": "]"}}]},
              {"id": "pivot", "name": "Pivot", "transform": {"rotation": [90, 0, 0]}}]}]})";
        const auto file = _folder / "gate.scene.json";
        std::ofstream(file) << text;
        engine::LoadError error;
        EXPECT_TRUE(engine::LoadSceneFile(E().ActiveScene(), file.string(), &error)) << error.ToString();
        E().Step(DT);  // the gate's first frame
        return E().FindObjectOfType<OperatorGate>();
    }
    engine::GameObject* Arrival(const std::string& tag = "Follower") {
        engine::GameObject* go = E().ActiveScene().CreateObject("Arrival " + std::to_string(++_arrivals));
        go->SetTag(tag);
        return go;
    }
    int Count(const std::string& tag) {
        int n = 0;
        for (engine::GameObject* go : E().FindObjectsWithTag(tag)) n += go->IsPendingDestroy() ? 0 : 1;
        return n;
    }
    TempFolder _folder{"operator_gate"};
    int _arrivals = 0;
};

TEST_F(OperatorGateTest, DivisionAndSubtractionRemoveTheRightArrivals) {
    struct Case {
        const char* fields;
        std::vector<bool> passes;  // arrival by arrival
    };
    const Case cases[] = {
        {R"("operator": "Division", "value": 3)", {false, false, true, false, false, true, false}},
        {R"("operator": "Division", "value": 1)", {true, true, true}},
        {R"("operator": "Division", "value": 2)", {false, true, false, true}},
        {R"("operator": "Subtraction", "value": 2)", {false, false, true, true, true}},
        {R"("operator": "Subtraction", "value": 0)", {true, true}},
        {R"("operator": "Multiply", "value": 3)", {true, true}},
    };
    for (const Case& c : cases) {
        StartEngine();
        OperatorGate* gate = LoadGate(c.fields);
        ASSERT_NE(gate, nullptr) << c.fields;
        for (size_t i = 0; i < c.passes.size(); ++i) {
            engine::GameObject* o = Arrival();
            gate->HandleArrival(o);
            EXPECT_EQ(!o->IsPendingDestroy(), c.passes[i]) << c.fields << ", arrival " << i + 1;
            EXPECT_TRUE(gate->IsIgnored(o));
            gate->HandleArrival(o);  // a second pass changes nothing
            EXPECT_EQ(!o->IsPendingDestroy(), c.passes[i]) << c.fields << ", arrival " << i + 1 << " again";
        }
    }
}

TEST_F(OperatorGateTest, AMultiplyGateMakesItsCopiesOneAtATimeAroundItselfAndNeverCountsThem) {
    OperatorGate* gate =
        LoadGate(R"("operator": "Multiply", "value": 3, "delayBetweenSpawns": 0.2, "spawnRadius": [1, 2])");
    ASSERT_NE(gate, nullptr);
    // A follower runs into the trigger through the physics world.
    engine::GameObject* runner = Arrival();
    runner->transform()->SetPosition({0, 0, 5});
    runner->AddComponent<engine::BoxCollider>()->size = glm::vec3(0.5f);
    runner->AddComponent<engine::Rigidbody>()->isKinematic = true;
    E().Step(DT);
    runner->transform()->SetPosition({0, 0, 10});
    while (!gate->IsIgnored(runner) && E().Time().time < 1.0) E().Step(DT);
    // The entry came in a fixed step; the frame's per-frame update after it made the first copy.
    EXPECT_EQ(Count("Follower"), 2);
    EXPECT_EQ(gate->QueuedCopies(), 1) << "value - 1 copies for one arrival, one made";
    const double entered = E().Time().time;
    while (Count("Follower") < 3 && E().Time().time < entered + 1.0) E().Step(DT);
    // 0.2 s later: the timer runs out, and the frame after it the copy comes.
    EXPECT_GE(E().Time().time - entered, 0.2);
    EXPECT_LE(E().Time().time - entered, 0.2 + 2 * DT + 1e-4);
    E().StepFrames(30, DT);
    EXPECT_EQ(Count("Follower"), 3);
    for (engine::GameObject* copy : E().FindObjectsWithTag("Follower")) {
        EXPECT_TRUE(gate->IsIgnored(copy));
        if (copy == runner) continue;
        // On the pivot's plane (right = x, up = z) between 1 and 2 units from the gate.
        const glm::vec3 d = copy->transform()->Position() - glm::vec3(0, 0, 10);
        EXPECT_NEAR(d.y, 0.0f, 1e-4f);
        EXPECT_GE(glm::length(d), 1.0f - 1e-4f);
        EXPECT_LE(glm::length(d), 2.0f + 1e-4f);
        gate->HandleArrival(copy);  // a copy in the gate: nothing
    }
    // The original leaves and comes back: nothing more.
    runner->transform()->SetPosition({0, 0, 5});
    E().StepFrames(3, DT);
    runner->transform()->SetPosition({0, 0, 10});
    E().StepFrames(30, DT);
    EXPECT_EQ(Count("Follower"), 3);
    EXPECT_EQ(gate->QueuedCopies(), 0);
}

TEST_F(OperatorGateTest, OtherTagsAreNeitherHandledNorRemembered) {
    OperatorGate* gate = LoadGate(R"("operator": "Subtraction", "value": 1)");
    engine::GameObject* stranger = Arrival("Player");
    gate->HandleArrival(stranger);
    EXPECT_FALSE(stranger->IsPendingDestroy());
    EXPECT_FALSE(gate->IsIgnored(stranger));
    engine::GameObject* follower = Arrival();
    gate->HandleArrival(follower);
    EXPECT_TRUE(follower->IsPendingDestroy()) << "the subtraction was not used up by the stranger";
}

TEST_F(OperatorGateTest, TheLabelShowsTheSignAndTheValue) {
    struct Case {
        const char* fields;
        const char* label;
    };
    for (const Case& c : {Case{R"("operator": "Multiply", "value": 3)", "[x 3]"},
                          Case{R"("operator": "Division", "value": 2)", "[/ 2]"},
                          Case{R"("operator": "Subtraction", "value": 5)", "[- 5]"}}) {
        StartEngine();
        LoadGate(c.fields);
        EXPECT_EQ(E().FindObjectOfType<engine::ui::WorldText>()->GetText(), c.label);
    }
}

TEST_F(OperatorGateTest, BadSettingsAreReportedAndNothingBreaks) {
    // No pivot: one error per queued copy, and no copy.
    OperatorGate* gate = LoadGate(R"("operator": "Multiply", "value": 3, "delayBetweenSpawns": 0)", false);
    gate->HandleArrival(Arrival());
    E().StepFrames(5, DT);
    EXPECT_EQ(Count("Follower"), 1);
    EXPECT_EQ(E().LogRecords().Count(engine::LogLevel::Error, OperatorGate::NO_SPAWN_PIVOT), 2);
    // A division by zero lets everything pass, and says so.
    StartEngine();
    gate = LoadGate(R"("operator": "Division", "value": 0)");
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "a Division gate needs a value of 1 or more"));
    engine::GameObject* o = Arrival();
    gate->HandleArrival(o);
    EXPECT_FALSE(o->IsPendingDestroy());
    // A copy whose original is gone before its turn is skipped.
    StartEngine();
    gate = LoadGate(R"("operator": "Multiply", "value": 4, "delayBetweenSpawns": 0)");
    engine::GameObject* doomed = Arrival();
    gate->HandleArrival(doomed);
    engine::DestroyImmediate(doomed);
    E().StepFrames(5, DT);
    EXPECT_EQ(Count("Follower"), 0);
    gate->HandleArrival(nullptr);
}

}  // namespace
}  // namespace nestwork_test
