// The frame order and the component lifecycle, checked with a recording component.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

using namespace engine;

namespace {

// Records every hook call as a line of text and compares the resulting order with the one the
// engine promises. Recorder writes its label and the hook's name, PhaseProbe writes a bare phase
// name for system hooks, and both append to the fixture's list through this pointer. The fixture
// sets the pointer before a test and clears it afterwards. Tests alternate between acting on the
// engine and calling Take, which empties the list, so each comparison covers what happened since
// the last one.
std::vector<std::string>* g_events = nullptr;

class Recorder : public Component {
public:
    // A label given here is already in place when Awake runs, which is inside AddComponent for an
    // active object. Setting the field afterwards would be too late for that event.
    explicit Recorder(std::string l = "r") : label(std::move(l)) {}
    std::string label;
    // Both callbacks run after their event has been noted, so anything they trigger appears later
    // in the list.
    std::function<void(Recorder&)> onUpdate;
    std::function<void(Recorder&)> onAwake;

protected:
    void Awake() override {
        Note("Awake");
        if (onAwake) onAwake(*this);
    }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override {
        Note("Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnGUI() override { Note("OnGUI"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    // Events are dropped while no list is set.
    void Note(const char* what) {
        if (g_events) g_events->push_back(label + "." + what);
    }
};

// Notes the system side of the frame without a label, so these entries stand apart from those of
// components.
class PhaseProbe : public System {
public:
    explicit PhaseProbe(engine::Engine&) {}
    void Input() override { Note("Input"); }
    void FixedStep(float) override { Note("Physics"); }
    void TouchDispatch() override { Note("Touch"); }
    void Tweens(float, float) override { Note("Tweens"); }
    void Late() override { Note("LateSystems"); }
    void Render() override { Note("Render"); }
    void Overlay() override { Note("Overlay"); }
    void EndOfFrame() override { Note("EndOfFrame"); }

private:
    void Note(const char* what) {
        if (g_events) g_events->push_back(what);
    }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_events = &events; }
    // The list is destroyed before the engine, being the later member. Clearing the pointer first
    // keeps hooks that run during the engine's destruction from writing to it.
    void TearDown() override { g_events = nullptr; }
    // Returns the events so far and empties the list, so the next comparison starts fresh.
    std::vector<std::string> Take() {
        auto out = events;
        events.clear();
        return out;
    }
    Engine engine;
    std::vector<std::string> events;
};

// The coroutine keeps the pointer across its waits, so the list must outlive the routine. Both
// notes come after a wait and show where in the frame the engine resumes it.
Routine RecordingRoutine(std::vector<std::string>* events) {
    co_await NextFrame();
    events->push_back("routine.NextFrame");
    co_await WaitForEndOfFrame();
    events->push_back("routine.EndOfFrame");
}

}  // namespace

TEST_F(LifecycleTest, OneFrameRunsThePhasesInOrder) {
    engine.GetSystem<PhaseProbe>();
    GameObject* go = engine.ActiveScene().CreateObject("a");
    auto* r = go->AddComponent<Recorder>();
    // Awake and OnEnable run at once when a component is added to an active object; Start is left
    // for the next frame.
    EXPECT_EQ(Take(), (std::vector<std::string>{"r.Awake", "r.OnEnable"}));

    r->StartRoutine(RecordingRoutine(&events));
    engine.Step(0.02f);  // exactly one fixed step
    // Start comes before the first FixedUpdate. Component hooks come before the matching system
    // phase, as with FixedUpdate and Physics or LateUpdate and LateSystems. The routine was
    // started before this step, so its NextFrame wait already ends in this frame, right after
    // Update.
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"Input", "r.Start", "r.FixedUpdate", "Physics", "Touch", "r.Update",
                                        "routine.NextFrame", "Tweens", "r.LateUpdate", "LateSystems",
                                        "Render", "r.OnGUI", "Overlay", "routine.EndOfFrame", "EndOfFrame"}));

    engine.Destroy(go);
    engine.Step(0.01f);  // no fixed step this frame; destruction at the very end
    auto frame = Take();
    // Stops the test here if the list is too short for the indexing below.
    ASSERT_GE(frame.size(), 3u);
    EXPECT_EQ(frame[frame.size() - 2], "r.OnDisable");
    EXPECT_EQ(frame.back(), "r.OnDestroy");
}

TEST_F(LifecycleTest, ComponentsCreatedDuringAFrameStartAtTheNextStartPass) {
    GameObject* go = engine.ActiveScene().CreateObject("a");
    auto* r = go->AddComponent<Recorder>();
    bool spawned = false;
    r->onUpdate = [&](Recorder& self) {
        // The callback runs again in the second step, and without this flag it would add another
        // component each time.
        if (spawned) return;
        spawned = true;
        self.gameObject()->AddComponent<Recorder>("late");
    };
    engine.Step(1.0f / 60);
    auto first = Take();
    // Added in the middle of Update, the new component is awake at once but gets neither Start nor
    // Update in the same frame.
    EXPECT_NE(std::find(first.begin(), first.end(), "late.Awake"), first.end());
    EXPECT_EQ(std::find(first.begin(), first.end(), "late.Start"), first.end());
    EXPECT_EQ(std::find(first.begin(), first.end(), "late.Update"), first.end());

    // Long enough to bring a fixed step with it, so the order Start, FixedUpdate, Update can be
    // seen in one frame.
    engine.Step(0.02f);
    auto second = Take();
    auto start = std::find(second.begin(), second.end(), "late.Start");
    auto fixed = std::find(second.begin(), second.end(), "late.FixedUpdate");
    auto update = std::find(second.begin(), second.end(), "late.Update");
    ASSERT_NE(start, second.end());
    EXPECT_LT(start, fixed);
    EXPECT_LT(fixed, update);
}

TEST_F(LifecycleTest, InactiveObjectsWakeAtFirstActivationParentsFirst) {
    GameObject* parent = engine.ActiveScene().CreateObject("p");
    // Switched off before anything is added, so no Awake runs yet; the child created below it is
    // inactive through its parent. That is also why the labels can still be set after
    // AddComponent.
    parent->SetActive(false);
    GameObject* child = engine.ActiveScene().CreateObject("c", parent);
    parent->AddComponent<Recorder>()->label = "p";
    child->AddComponent<Recorder>()->label = "c";
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(child->ActiveInHierarchy());

    parent->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable"}));
    parent->SetActive(false);
    // Disabling goes the opposite way to enabling, children before parents.
    EXPECT_EQ(Take(), (std::vector<std::string>{"c.OnDisable", "p.OnDisable"}));
    // Awake runs once per lifetime.
    parent->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"p.OnEnable", "c.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentsSkipUpdatesAndStartWhenEnabled) {
    GameObject* go = engine.ActiveScene().CreateObject("a");
    auto* r = go->AddComponent<Recorder>();
    r->SetEnabled(false);
    // Throws away the events from adding and disabling the component.
    Take();
    engine.Step(1.0f / 60);
    EXPECT_TRUE(Take().empty());
    r->SetEnabled(true);
    // OnEnable is immediate, while the Start that was held back waits for the next step.
    EXPECT_EQ(Take(), (std::vector<std::string>{"r.OnEnable"}));
    engine.Step(1.0f / 60);
    auto frame = Take();
    EXPECT_EQ(frame.front(), "r.Start");
}

TEST_F(LifecycleTest, DestroyIsDeferredChildrenFirstAndRefsBecomeNone) {
    GameObject* parent = engine.ActiveScene().CreateObject("p");
    GameObject* child = engine.ActiveScene().CreateObject("c", parent);
    auto* pr = parent->AddComponent<Recorder>();
    pr->label = "p";
    child->AddComponent<Recorder>()->label = "c";
    Ref<GameObject> parentRef(parent), childRef(child);
    Ref<Recorder> compRef(pr);
    // Gets Start out of the way, so that the frame with the destruction holds regular events
    // followed by the teardown.
    engine.Step(1.0f / 60);
    Take();

    engine.Destroy(parent);
    EXPECT_TRUE(parentRef);  // still found until the end of the frame
    EXPECT_EQ(engine.FindObject("c"), child);
    engine.Step(1.0f / 60);
    auto frame = Take();
    // The last four events are the teardown. The child is finished completely before the parent is
    // touched, so a child can still reach its parent in OnDestroy.
    std::vector<std::string> tail(frame.end() - 4, frame.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"c.OnDisable", "c.OnDestroy", "p.OnDisable", "p.OnDestroy"}));
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    // References to components are cleared together with those to their objects.
    EXPECT_FALSE(compRef);
    EXPECT_EQ(engine.ActiveScene().ObjectCount(), 0);
}

TEST_F(LifecycleTest, DestroyImmediateDuringUpdateIsSafe) {
    GameObject* a = engine.ActiveScene().CreateObject("a");
    GameObject* b = engine.ActiveScene().CreateObject("b");
    Ref<GameObject> bRef(b);
    // The object a is created first and updates first, so b disappears while the update pass is
    // under way and before its own turn. In the second step the reference is empty and the
    // callback does nothing.
    a->AddComponent<Recorder>()->onUpdate = [&](Recorder&) {
        if (GameObject* target = bRef.Get()) engine.DestroyImmediate(target);
    };
    b->AddComponent<Recorder>()->label = "b";
    engine.Step(1.0f / 60);
    EXPECT_FALSE(bRef);
    auto frame = Take();
    EXPECT_EQ(std::find(frame.begin(), frame.end(), "b.Update"), frame.end());
    engine.Step(1.0f / 60);
    // Only the recorder on a is left; the entry for b has been removed from the list.
    EXPECT_EQ(engine.UpdateListSize(), 1u);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
    GameObject* go = engine.ActiveScene().CreateObject("a");
    auto* r = go->AddComponent<Recorder>();
    Take();
    engine.Destroy(r);
    // The component can be found until the end of the frame, just like an object waiting for
    // destruction.
    EXPECT_EQ(go->GetComponent<Recorder>(), r);
    engine.Step(1.0f / 60);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_NE(engine.FindObject("a"), nullptr);
    // A transform cannot be destroyed on its own; the request is answered with an error record.
    engine.Destroy(go->transform());
    EXPECT_TRUE(engine.LogRecords().Contains(LogLevel::Error, "transform"));
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForGameTime) {
    GameObject* go = engine.ActiveScene().CreateObject("a");
    Ref<GameObject> ref(go);
    engine.Destroy(go, 0.5f);
    engine.StepFrames(20, 0.02f);  // 0.4 s
    EXPECT_TRUE(ref);
    // Brings the total to 0.52 s. Five steps would end right at 0.5 s, where rounding could decide
    // the result.
    engine.StepFrames(6, 0.02f);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, TimeScalesFixedStepsAndCaptureFramerate) {
    int fixedSteps = 0;
    class FixedCounter : public Component {
    public:
        // Has to be set before the first fixed step, since FixedUpdate uses it without a check.
        int* counter = nullptr;

    protected:
        void FixedUpdate() override { ++*counter; }
    };
    engine.ActiveScene().CreateObject("a")->AddComponent<FixedCounter>()->counter = &fixedSteps;
    engine.StepFrames(10, 0.05f);  // 0.5 s -> 25 fixed steps of 0.02 s
    EXPECT_EQ(fixedSteps, 25);
    engine.Time().timeScale = 0.0f;
    // At scale 0 no game time passes, so no fixed step falls due. Unscaled time goes on to 0.5 +
    // 0.5 = 1.0 s while game time stays at 0.5 s.
    engine.StepFrames(10, 0.05f);
    EXPECT_EQ(fixedSteps, 25);
    EXPECT_NEAR(engine.Time().unscaledTime, 1.0, 1e-6);
    EXPECT_NEAR(engine.Time().time, 0.5, 1e-6);
    engine.Time().timeScale = 1.0f;
    // From here a frame lasts 1/30 s, whatever length is passed to Step.
    engine.Time().captureFramerate = 30;
    const double before = engine.Time().time;
    engine.Step(0.5f);  // real time is ignored
    EXPECT_NEAR(engine.Time().time - before, 1.0 / 30, 1e-6);
    // Zero turns the fixed frame length off again, so the length passed to Step counts once more.
    engine.Time().captureFramerate = 0;
    engine.Step(10.0f);  // clamped to the maximum frame time
    EXPECT_NEAR(engine.Time().deltaTime, engine.Time().maximumDeltaTime, 1e-6);
}

TEST_F(LifecycleTest, FindsComponentsAcrossTheHierarchy) {
    GameObject* root = engine.ActiveScene().CreateObject("root");
    GameObject* mid = engine.ActiveScene().CreateObject("mid", root);
    GameObject* leaf = engine.ActiveScene().CreateObject("leaf", mid);
    auto* leafRec = leaf->AddComponent<Recorder>();
    auto* rootRec = root->AddComponent<Recorder>();
    // Both searches begin with the object itself, so root finds its own recorder before the one on
    // leaf.
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), rootRec);
    EXPECT_EQ(mid->GetComponentInChildren<Recorder>(), leafRec);
    EXPECT_EQ(leaf->GetComponentInParent<Recorder>(), leafRec);
    // There is no recorder on mid, so the search goes on up to root.
    EXPECT_EQ(mid->GetComponentInParent<Recorder>(), rootRec);
    mid->SetActive(false);
    // Inactive objects are skipped unless the argument asks for them. Here leaf is inactive
    // because mid, its parent, is.
    EXPECT_EQ(mid->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(mid->GetComponentInChildren<Recorder>(true), leafRec);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>().size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true).size(), 2u);
    // Searches over the whole scene, by type or by name, leave out inactive objects as well.
    EXPECT_EQ(engine.FindObjectsOfType<Recorder>().size(), 1u);
    EXPECT_EQ(engine.FindObject("leaf"), nullptr);
}

TEST_F(LifecycleTest, ActivatingTogetherLetsAnAwakeSeeLaterObjects) {
    GameObject* a = engine.ActiveScene().CreateObject("a");
    GameObject* b = engine.ActiveScene().CreateObject("b");
    a->SetActive(false);
    b->SetActive(false);
    b->AddComponent<Recorder>("b");
    bool sawB = false;
    auto* ra = a->AddComponent<Recorder>("a");
    // FindObject skips inactive objects, so this finds b only if b is already active when the
    // Awake of a runs. Activating the two one after the other would leave sawB false.
    ra->onAwake = [&](Recorder&) { sawB = engine.FindObject("b") != nullptr; };
    engine.ActivateTogether({a, b});
    EXPECT_TRUE(sawB);
    // Both objects are made active first, but the hooks still run object by object in the order
    // given.
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
}
