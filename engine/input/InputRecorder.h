#pragma once
// InputRecorder: records a run as it is played, for InputReplayer to play it again
// (InputRecording.h has the file). The app makes it before the scene loads:
//
//     auto& recorder = engine.GetSystem<engine::InputRecorder>();
//     recorder.Begin();                     // seed, version, screen, saved preferences; then
//     recorder.Header()["scene"] = "main";  // whatever else the app needs to start the run again
//     ... load the scene, step frames (windowed, headless or the automatic player) ...
//     recorder.Finish().Save("run.replay", error);
//
// What it keeps: every input event posted from outside a frame (the platform's mouse, touches
// and keys, a test's or the automatic player's injected fingers), with the frame that applies
// it; each frame's time step and screen size; every `hashEvery` frames a state check
// (engine/core/StateHash.h) at the end of the frame, after every other system's end of frame.
// Frames stepped before Begin are not recorded (a replay must start from a fresh engine: Begin
// logs an error when frames were already stepped).
//
// Costs: a few bytes per event and per frame in memory; a check walks every object (about a
// millisecond for a few thousand objects), so the default is one a second at 60 frames.
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/input/InputRecording.h"

namespace engine {

class InputRecorder : public System {
public:
    explicit InputRecorder(engine::Engine& engine);
    ~InputRecorder() override;

    // After every other system in each phase: its end-of-frame check sees the frame's final state.
    int Priority() const override { return 1'000'000; }

    // Starts recording with a check every `hashEvery` frames (1: every frame). Keeps the seed,
    // the build version, the screen size and every saved preference in the header. Call once,
    // before the first frame and before the scene loads (its loading may save preferences).
    void Begin(int hashEvery = InputRecording::DEFAULT_HASH_EVERY);
    bool IsRecording() const { return _active; }
    // The header, for the app to add what it needs to start the same run again.
    nlohmann::json& Header() { return _recording.header; }

    // Frame phases: the frame's step and screen (Input); the check when one is due (EndOfFrame).
    void Input() override;
    void EndOfFrame() override;

    // Ends the recording with a check of the state now (after the last frame) and returns it;
    // later calls return the same. Frames stepped afterwards are not recorded.
    const InputRecording& Finish();
    // The recording so far (without its final check until Finish).
    const InputRecording& Recording() const { return _recording; }

private:
    void Check(RecordedCheck& into);

    engine::Engine& _engine;
    InputRecording _recording;
    bool _active = false;
    bool _finished = false;
    std::unordered_map<std::string, uint64_t> _lastObjects;  // object hashes of the last check
};

}  // namespace engine
