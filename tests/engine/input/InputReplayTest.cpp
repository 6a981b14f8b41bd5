// Recording a run and replaying it: the file keeps what the run needs, a replay comes out the
// same bit for bit, and a changed input, seed or step is caught at the frame it changes things,
// naming the object that differs first.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <random>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/StateHash.h"
#include "engine/core/Transform.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputRecording.h"
#include "engine/input/InputReplayer.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/Preferences.h"
#include "support/TempFolder.h"

namespace {

// Runs one scripted scene twice, recording it in a first engine and replaying it in a second, then
// compares the two by their state checks. The scene's components turn touches, a key and random
// draws into transforms and new objects, so a difference in input, seed or step shows in the
// hashed state. Recording and replaying both begin before the scene is built, and both build it
// with the same function. The tests in between either leave the recording alone, alter a copy of
// it, or send it through a file; the last one feeds broken text to the loader.
constexpr float DT = 1.0f / 60.0f;

// Follows finger 0 while it touches; a press also makes a marker child at a random height.
class Follower : public engine::Component {
protected:
    void Update() override {
        engine::InputSystem& input = engine::Engine::Current().GetSystem<engine::InputSystem>();
        engine::Finger* f = input.GetFinger(0);
        if (f && f->IsSet()) {
            const glm::vec2 p = f->ScreenPosition();
            // Screen pixels become local units at 1/100, y going to z: the press at (100, 200)
            // puts the object at (1, 0, 2). One pixel in a recorded move is therefore a shift of
            // 0.01, enough to change the hash.
            transform()->SetLocalPosition({p.x * 0.01f, 0.0f, p.y * 0.01f});
        }
        if (f && f->IsDown()) {
            engine::GameObject* marker = gameObject()->Scene()->CreateObject("Marker", gameObject());
            // The height comes from the engine's generator, so a press also advances the random
            // stream that Drifter draws from later. A generator of its own would not follow the
            // engine's seed.
            std::uniform_real_distribution<float> height(0.0f, 1.0f);
            marker->transform()->SetLocalPosition({0.0f, height(engine::Engine::Current().Rng()), 0.0f});
        }
        // Nothing sets the scale back, so a missing key press stays visible in the state from that
        // frame on.
        if (input.GetKeyDown(engine::KeyCode::Space)) transform()->SetLocalScale(glm::vec3(2.0f));
    }
};

// Drifts by a random amount each frame from `startFrame` on (a seed shows from there).
class Drifter : public engine::Component {
public:
    int startFrame = 30;

protected:
    void Update() override {
        engine::Engine& e = engine::Engine::Current();
        // Returns before drawing, so until startFrame this component leaves the engine's random
        // stream untouched.
        if (e.Time().frameCount < startFrame) return;
        std::uniform_real_distribution<float> step(-0.01f, 0.01f);
        // Each step adds to the last position, so one differing draw carries over into the frames
        // after it.
        transform()->SetLocalPosition(transform()->LocalPosition() + glm::vec3(step(e.Rng()), 0.0f, 0.0f));
    }
};

// Injects a touch of finger 3 from inside a frame (as a game's finger simulator would).
class InsideInjector : public engine::Component {
protected:
    void Update() override {
        engine::Engine& e = engine::Engine::Current();
        // The script never uses finger 3, so a recorded event with that finger could come from
        // nowhere but here. In a replay this component runs again and makes the press itself; a
        // recorded copy would apply it twice.
        if (e.Time().frameCount == 10) e.GetSystem<engine::InputSystem>().InjectPress(3, {5.0f, 5.0f});
    }
};

// Record and Replay must both build through this function: the checks name objects by path, and
// the order of creation has to be the same in both runs. Floor gets no component, so it stays as
// it was created.
void BuildScene(engine::Engine& e) {
    engine::Scene& scene = e.ActiveScene();
    scene.CreateObject("Floor");
    scene.CreateObject("Follower")->AddComponent<Follower>();
    scene.CreateObject("Drifter")->AddComponent<Drifter>();
    scene.CreateObject("Injector")->AddComponent<InsideInjector>();
}

// One scripted run: the input a person would give, frame by frame.
struct Script {
    int frames = 120;
    std::function<void(engine::InputSystem&, int frame)> input = [](engine::InputSystem& in, int frame) {
        if (frame == 20) in.InjectPress(0, {100.0f, 200.0f});
        // Moves cover frames 21 to 49. At frame 33, which a test alters later, the position is
        // (232, 134).
        if (frame > 20 && frame < 50) in.InjectMove(0, {100.0f + 4.0f * frame, 200.0f - 2.0f * frame});
        // This release gives no position, while the one at frame 71 does, so both forms pass
        // through the recording.
        if (frame == 50) in.InjectRelease(0);
        // Key and press share a frame on purpose of coverage: with the key removed, the press
        // still moves the follower and the scale alone tells the runs apart.
        if (frame == 70) {
            in.InjectKey(engine::KeyCode::Space, true);
            in.InjectPress(0, {300.0f, 300.0f});
        }
        if (frame == 71) {
            in.InjectKey(engine::KeyCode::Space, false);
            in.InjectRelease(0, {310.0f, 305.0f});
        }
        if (frame == 90) in.InjectMouseButton(1, true);
        if (frame == 91) in.InjectMouseButton(1, false);
    };
    std::function<float(int frame)> dt = [](int) { return DT; };
};

// Runs the script in a new engine and returns what the recorder gathered. The prepare callback
// runs before Begin, so preferences it saves are already there when recording starts. A check
// falls at the end of each group of hashEvery frames: 30 gives frames 29, 59, 89 and 119.
engine::InputRecording Record(const Script& script, uint32_t seed, int hashEvery,
                              const std::function<void(engine::Engine&)>& prepare = {}) {
    // Declared before the engine, so it is destroyed after it and the data folder outlives the
    // engine using it.
    nestwork_test::TempFolder data("record");
    engine::EngineOptions options;
    options.dataFolder = data.String();
    options.saveDurability = engine::SaveDurability::Scratch;
    options.seed = seed;
    engine::Engine e(options);
    // The default argument is an empty function, and calling that would throw.
    if (prepare) prepare(e);
    auto& recorder = e.GetSystem<engine::InputRecorder>();
    recorder.Begin(hashEvery);
    BuildScene(e);
    auto& input = e.GetSystem<engine::InputSystem>();
    for (int f = 0; f < script.frames; ++f) {
        // Injected before Step, so the input comes from outside a frame and belongs to the frame
        // that this Step runs.
        script.input(input, f);
        e.Step(script.dt(f));
    }
    // The window's last events (the key that quits it) come after the last frame it steps.
    input.InjectKey(engine::KeyCode::Escape, true);
    return recorder.Finish();
}

// Holds what the tests need by value, since the replaying engine is gone once Replay returns.
struct Replayed {
    engine::ReplayResult result;
    std::string preference;  // "saved" as the replay's store holds it
};

// Plays a recording in a new engine with its own data folder. The seed comes from the caller and
// not from the recording's header, which lets a test replay with the wrong one.
Replayed Replay(const engine::InputRecording& recording, uint32_t seed) {
    nestwork_test::TempFolder data("replay");
    engine::EngineOptions options;
    options.dataFolder = data.String();
    options.saveDurability = engine::SaveDurability::Scratch;
    options.seed = seed;
    engine::Engine e(options);
    auto& replayer = e.GetSystem<engine::InputReplayer>();
    // Begins before the scene is built, as Record does, so objects are created from the same
    // starting state in both runs.
    replayer.Begin(recording);
    BuildScene(e);
    // A window's real mouse moving meanwhile: dropped, the recording is the input.
    auto& input = e.GetSystem<engine::InputSystem>();
    while (!replayer.Finished()) {
        // If this press got through, the follower would jump to (9.99, 0, 9.99) and the checks
        // would diverge.
        input.InjectPress(0, {999.0f, 999.0f});
        // The step length comes from the recording through BeginFrame, so uneven steps are
        // repeated as they were.
        e.Step(replayer.BeginFrame());
    }
    Replayed out;
    out.result = replayer.Finish();
    out.preference = e.Prefs().GetString("saved", "(none)");
    return out;
}

TEST(InputReplay, AReplayOfARecordedRunComesOutTheSameBitForBit) {
    const engine::InputRecording recording = Record(Script{}, 7, 1);
    ASSERT_EQ(recording.Frames(), 120);
    ASSERT_TRUE(recording.hasFinalCheck);
    const Replayed r = Replay(recording, 7);
    EXPECT_FALSE(r.result.diverged) << r.result.message;
    EXPECT_EQ(r.result.checksCompared, 121);  // every frame, and the state after the last one
    EXPECT_EQ(r.result.finalHash, recording.finalCheck.total);
    EXPECT_EQ(r.result.frames, 120);
}

TEST(InputReplay, OnlyInputFromOutsideAFrameIsRecordedWithTheFrameThatAppliesIt) {
    const engine::InputRecording recording = Record(Script{}, 7, 60);
    // The injector's press inside frame 10 is the game's own doing: not input.
    for (const engine::RecordedEvent& r : recording.events) EXPECT_NE(r.event.finger, 3);
    ASSERT_FALSE(recording.events.empty());
    // The script's first input is at frame 20, so an earlier first event would mean that the press
    // made inside frame 10 had been recorded.
    EXPECT_EQ(recording.events.front().frame, 20);
    EXPECT_EQ(recording.events.front().event.kind, engine::InputEventKind::PointerDown);
    ASSERT_EQ(recording.checks.size(), 2u);  // frames 59 and 119
    EXPECT_EQ(recording.checks[0].frame, 59);
    EXPECT_EQ(recording.checks[1].frame, 119);
    // The second check lists only what changed since the first.
    EXPECT_LT(recording.checks[1].changed.size(), recording.checks[0].changed.size());
}

// A changed run is caught at the first frame whose state it changes, naming what differs first.
TEST(InputReplay, AChangedInputSeedOrStepIsCaughtAtTheFrameItChangesNamingTheObject) {
    // One alteration and where it must be noticed. The text in says is looked for in the result's
    // what field; the message is searched for the frame number.
    struct Case {
        const char* what;
        std::function<void(engine::InputRecording&)> change;
        uint32_t replaySeed;
        int64_t frame;     // the first frame that differs
        const char* says;  // in the message
    };
    // The explicit reference return type lets a case edit the event in place; a plain auto would
    // return a copy and leave the recording unchanged. Throwing when no move exists keeps a
    // changed script from turning the case into a test of nothing.
    auto moveOf = [](engine::InputRecording& r, int64_t frame) -> engine::InputEvent& {
        for (auto& e : r.events)
            if (e.frame == frame && e.event.kind == engine::InputEventKind::PointerMove) return e.event;
        throw std::runtime_error("no move at that frame");
    };
    // Each expected frame is the first whose state the change touches. The generator's state is
    // itself part of the check, so another seed shows at frame 0, long before Drifter draws. The
    // longer step at frame 12 comes before any scripted input, so time is what differs.
    const std::vector<Case> cases = {
        {"a move one pixel off", [&](engine::InputRecording& r) { moveOf(r, 33).position.x += 1.0f; }, 7, 33,
         "object 'Untitled/Follower' differs"},
        {"a press a frame later",
         [](engine::InputRecording& r) {
             // The late press lands on the frame of the first move but still stands before it in
             // the list, so frames stay in order. At frame 20 the recorded run already has a moved
             // follower and the replay does not.
             for (auto& e : r.events)
                 if (e.frame == 20) e.frame = 21;
         },
         7, 20, "object 'Untitled/Follower' differs"},
        {"a key left out",
         [](engine::InputRecording& r) {
             // Removes key presses of whatever key, and leaves the release at frame 71 in place.
             std::erase_if(r.events, [](const auto& e) { return e.event.kind == engine::InputEventKind::KeyDown; });
         },
         7, 70, "object 'Untitled/Follower' differs"},
        // Another seed is another run from its first frame on.
        {"another seed", [](engine::InputRecording&) {}, 8, 0, "the engine's state differs: random"},
        {"a longer step", [](engine::InputRecording& r) { r.frameDeltas[12] = 0.02f; }, 7, 12, "time"},
    };
    const engine::InputRecording recorded = Record(Script{}, 7, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case alters its own copy, so the changes do not pile up on the shared recording.
        engine::InputRecording changed = recorded;
        c.change(changed);
        const Replayed r = Replay(changed, c.replaySeed);
        EXPECT_TRUE(r.result.diverged);
        EXPECT_EQ(r.result.frame, c.frame);
        // With a check on each frame, the last match is the frame just before. For the other seed
        // that is -1: no check matched at all.
        EXPECT_EQ(r.result.lastMatch, c.frame - 1);
        EXPECT_NE(r.result.what.find(c.says), std::string::npos) << r.result.what;
        EXPECT_NE(r.result.message.find("frame " + std::to_string(c.frame)), std::string::npos) << r.result.message;
    }
}

TEST(InputReplay, ChecksEveryNFramesCatchADifferenceAtTheNextCheck) {
    const engine::InputRecording recorded = Record(Script{}, 7, 30);
    engine::InputRecording changed = recorded;
    // The script presses twice, at frames 20 and 70, so the frame picks the second. It lies after
    // the check at 59, which makes 89 the first check that can see the change.
    for (auto& e : changed.events)
        if (e.frame == 70 && e.event.kind == engine::InputEventKind::PointerDown) e.event.position.y -= 3.0f;
    const Replayed r = Replay(changed, 7);
    EXPECT_TRUE(r.result.diverged);
    EXPECT_EQ(r.result.frame, 89);  // checks at frames 29, 59, 89 and 119
    EXPECT_EQ(r.result.lastMatch, 59);
    EXPECT_NE(r.result.message.find("frame 89 (the check at frame 59 matched)"), std::string::npos)
        << r.result.message;
}

TEST(InputReplay, SavedPreferencesAtTheStartAreRestoredForTheReplay) {
    const engine::InputRecording recording = Record(Script{}, 7, 60, [](engine::Engine& e) {
        e.Prefs().SetString("saved", "coat 3");
        e.Prefs().SetInt("money", 120);
        e.Prefs().SetFloat("volume", 0.25f);
    });
    const nlohmann::json& prefs = recording.header["preferences"];
    ASSERT_EQ(prefs.size(), 3u);
    // Entries are arrays of key, type and value, ordered by key and not by when they were set:
    // "saved" was set first, yet "money" leads and "volume" is last.
    EXPECT_EQ(prefs[0], nlohmann::json({"money", "int", 120}));
    EXPECT_EQ(prefs[2], nlohmann::json({"volume", "float", 0.25f}));
    // The replay has a different data folder, so the value can reach its store only through the
    // recording; otherwise the fallback "(none)" would come back.
    EXPECT_EQ(Replay(recording, 7).preference, "coat 3");
    EXPECT_EQ(recording.header["seed"], 7);
}

TEST(InputReplay, TheFileKeepsEveryEventStepScreenAndCheck) {
    Script script;
    // Sixty equal steps, then a new length each frame, starting at 0.0219 for frame 60. The deltas
    // are compared for exact equality later, so the file must not round them.
    script.dt = [](int frame) { return frame < 60 ? DT : 0.0213f + frame * 1e-5f; };
    engine::InputRecording recording = Record(script, 7, 10);
    // The scripted run never resizes a screen, so an entry is added by hand to have a known one to
    // read back.
    recording.screens.emplace_back(80, glm::ivec2(960, 540));
    recording.header["scene"] = "scenes/main.scene.json";
    nestwork_test::TempFolder dir("replayfile");
    std::string error;
    ASSERT_TRUE(recording.Save((dir / "run.replay").string(), error)) << error;
    engine::InputRecording read;
    ASSERT_TRUE(engine::InputRecording::Load((dir / "run.replay").string(), read, error)) << error;
    EXPECT_EQ(read.header, recording.header);
    EXPECT_EQ(read.hashEvery, 10);
    EXPECT_EQ(read.frameDeltas, recording.frameDeltas);
    ASSERT_EQ(read.screens.size(), recording.screens.size());
    EXPECT_EQ(read.screens.back().second, glm::ivec2(960, 540));
    ASSERT_EQ(read.events.size(), recording.events.size());
    for (size_t i = 0; i < read.events.size(); ++i) {
        const engine::InputEvent& a = read.events[i].event;
        const engine::InputEvent& b = recording.events[i].event;
        EXPECT_EQ(read.events[i].frame, recording.events[i].frame);
        EXPECT_EQ(a.kind, b.kind);
        EXPECT_EQ(a.finger, b.finger);
        EXPECT_EQ(a.hasPosition, b.hasPosition);
        // The release at frame 50 has no position, so there is nothing meaningful to compare for
        // it.
        if (a.hasPosition) {
            EXPECT_EQ(a.position, b.position);
        }
        EXPECT_EQ(a.button, b.button);
        EXPECT_EQ(a.key, b.key);
    }
    ASSERT_EQ(read.checks.size(), recording.checks.size());
    for (size_t i = 0; i < read.checks.size(); ++i) {
        EXPECT_EQ(read.checks[i].frame, recording.checks[i].frame);
        EXPECT_EQ(read.checks[i].total, recording.checks[i].total);
        EXPECT_EQ(read.checks[i].changed.size(), recording.checks[i].changed.size());
    }
    EXPECT_EQ(read.finalCheck.total, recording.finalCheck.total);
    // The file read back replays as the run was (the release without a position included).
    EXPECT_FALSE(Replay(read, 7).result.diverged);
}

TEST(InputReplay, ABrokenFileIsAnErrorNamingItsLine) {
    // A valid first line, so that the error in the cases using it lies further down and its line
    // number can be checked.
    const std::string head = R"({"nestworkReplay":1,"header":{},"hashEvery":60})";
    const struct {
        std::string text;
        std::string says;
    } cases[] = {
        {"", "is empty"},
        {R"({"nestworkReplay":9})", "line 1: not a nestwork recording"},
        {head + "\n" + R"({"f":0,"dt":0.016})", "ends early"},
        {head + "\n{not json\n", "line 2: not JSON"},
        {head + "\n" + R"({"f":3,"e":"wave","i":0})", "line 2: \"e\" is not an event kind"},
        {head + "\n" + R"({"f":3,"e":"down","i":-1,"x":1,"y":2})", "line 2: finger \"i\" is negative"},
        {head + "\n" + R"({"f":3,"e":"kdown","k":"NoSuchKey"})", "line 2: \"k\" is not a key name"},
        {head + "\n" + R"({"f":5,"e":"move","i":0,"x":1,"y":2})" + "\n" + R"({"f":4,"e":"up","i":0})",
         "line 3: frame 4 comes after frame 5"},
        {head + "\n" + R"({"f":1,"check":"xyz"})", "line 2: \"check\" is not a hash"},
        {head + "\n" + R"({"f":1,"dt":-1})", "line 2: \"dt\" is not a time step"},
        {head + "\n" + R"({"frames":3})" + "\n" + R"({"f":1})", "line 3: a line after the last one"},
    };
    nestwork_test::TempFolder dir("badreplay");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string path = (dir / "bad.replay").string();
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before Load opens the file. Truncating clears the previous case's text, and the empty
        // case leaves an empty file.
        std::ofstream(path, std::ios::trunc) << c.text;
        engine::InputRecording r;
        std::string error;
        EXPECT_FALSE(engine::InputRecording::Load(path, r, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

}  // namespace
