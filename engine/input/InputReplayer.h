#pragma once
// InputReplayer: plays a recorded run again (InputRecorder.h, InputRecording.h) and checks that
// it comes out the same, bit for bit. The app makes the engine with the recording's seed and a
// fresh data folder, then:
//
//     auto& replayer = engine.GetSystem<engine::InputReplayer>();
//     replayer.Begin(std::move(recording));     // before the scene loads: restores saved preferences
//     ... load the recording's scene ...
//     while (!replayer.Finished() && !replayer.Diverged())
//         engine.Step(replayer.BeginFrame());   // a window's loop: BeginFrame in its per-frame hook
//     const engine::ReplayResult& r = replayer.Finish();
//     if (r.diverged) puts(r.message.c_str());
//
// While it runs, events posted from outside a frame (a window's real mouse) are dropped: the
// recording is the input. At the end of each frame that the recording checked (after every other
// system, as the recorder did) the state snapshot is compared with the recorded one; the first
// difference is kept: its frame, the frame of the last check that matched, and what differs
// (the first object in hierarchy order whose hash differs, or that one run has and the other
// has not; else the first part of the engine's state: time, random, physics, input, tweens).
// Frames go on after a difference (a window shows where the run went); only the first counts.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/input/InputRecording.h"

namespace engine {

struct StateSnapshot;

struct ReplayResult {
    bool diverged = false;
    int64_t frame = -1;      // the first frame whose check differs (diverged)
    int64_t lastMatch = -1;  // the last checked frame that matched (-1: none)
    std::string what;        // what differs first, e.g. "object 'main/Level/Cradle#2' differs (...)"
    std::string message;     // one line for a person: frame, last match and what
    int checksCompared = 0;
    int64_t frames = 0;       // frames replayed
    uint64_t finalHash = 0;   // the replay's state after its last frame (Finish)
};

class InputReplayer : public System {
public:
    explicit InputReplayer(engine::Engine& engine);
    ~InputReplayer() override;

    // After every other system in each phase, as the recorder.
    int Priority() const override { return 1'000'000; }

    // Takes the recording: writes its saved preferences into this run's store (which should be
    // fresh) and blocks input from outside. Call once, before the first frame and the scene load.
    void Begin(InputRecording recording);
    const InputRecording& Recording() const { return _recording; }

    // True once every recorded frame has been stepped.
    bool Finished() const { return _next >= _recording.Frames(); }
    bool Diverged() const { return _result.diverged; }
    // Call before each Step: sets the screen size, posts the frame's events; returns the frame's
    // time step in seconds (1/60 once the recording is over).
    float BeginFrame();

    void EndOfFrame() override;

    // Compares the state now with the recording's final check (when the recording has one and
    // every frame was stepped) and returns the result. Outside input flows again.
    const ReplayResult& Finish();
    const ReplayResult& Result() const { return _result; }

private:
    void Compare(const RecordedCheck& check, int64_t frame);
    std::string FirstDifference(const StateSnapshot& live, const RecordedCheck& check) const;

    engine::Engine& _engine;
    InputRecording _recording;
    bool _active = false;
    int64_t _next = 0;  // the frame BeginFrame prepares next
    size_t _nextEvent = 0, _nextCheck = 0, _nextScreen = 0;
    std::unordered_map<std::string, uint64_t> _recordedObjects;  // as of the last check compared
    ReplayResult _result;
};

}  // namespace engine
