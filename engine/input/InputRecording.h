#pragma once
// InputRecording: a run's input as data — everything a replay needs to step the same frames
// again — and its file.
//
//     engine::InputRecording r;
//     std::string error;
//     if (!engine::InputRecording::Load("run.replay", r, error)) { /* error names the line */ }
//
// A run is the frames stepped from a fresh engine with the recording's seed, scene and saved
// data; frame k is the (k+1)-th Engine::Step. Each frame has its time step, the screen size and
// the input events posted before it (from outside the frame, InputSystem::SetOutsideEventListener),
// in posting order. Every `hashEvery` frames, at the end of the frame, a state check
// (engine/core/StateHash.h) is kept, and one more after the last frame: enough for a replay to
// tell the first frame and the first object at which it differs.
//
// The file is JSON lines, one record a line, in frame order, so a diff of two recordings reads:
//     {"nestworkReplay":1,"header":{...}}             what the app records (seed, version, options)
//     {"f":0,"dt":0.016666668,"screen":[540,960]}     the time step / screen size from frame f on
//     {"f":12,"e":"down","i":0,"x":270.0,"y":480.0}   an event: down / move / up (finger i, at x,y;
//                                                     an up without x,y lifts where the finger is),
//                                                     mdown / mup (mouse button b), kdown / kup (key k)
//     {"f":59,"check":"<hex>","parts":{"time":"<hex>",...},"objects":{"<path>":"<hex>",...},"gone":[...]}
//     {"frames":600,"end":{...a check of the state after the last frame...}}
// A check lists only the objects whose hash changed since the check before (all of them in the
// first), and the paths that went away.
#include <cstdint>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/InputEvent.h"

namespace engine {

struct RecordedEvent {
    int64_t frame = 0;  // the frame whose Input phase applies it
    InputEvent event;
};

struct RecordedCheck {
    int64_t frame = 0;  // checked at the end of this frame (the final check: after the last one)
    uint64_t total = 0;
    std::vector<std::pair<std::string, uint64_t>> parts;    // every part of the snapshot
    std::vector<std::pair<std::string, uint64_t>> changed;  // objects new or changed since the last check
    std::vector<std::string> gone;                          // objects gone since the last check
};

struct InputRecording {
    static constexpr int FORMAT = 1;
    static constexpr int DEFAULT_HASH_EVERY = 60;

    nlohmann::json header = nlohmann::json::object();  // seed, version, the app's options ...
    int hashEvery = DEFAULT_HASH_EVERY;
    std::vector<float> frameDeltas;                      // seconds, one per frame
    std::vector<std::pair<int64_t, glm::ivec2>> screens;  // screen size from that frame on
    std::vector<RecordedEvent> events;                   // in frame order, then posting order
    std::vector<RecordedCheck> checks;                   // in frame order
    bool hasFinalCheck = false;
    RecordedCheck finalCheck;

    int64_t Frames() const { return static_cast<int64_t>(frameDeltas.size()); }

    // Writes the file (made anew); false with the reason.
    bool Save(const std::string& path, std::string& error) const;
    // Reads a file written by Save; false with the reason (the line and what is wrong with it),
    // `out` then unusable.
    static bool Load(const std::string& path, InputRecording& out, std::string& error);
};

}  // namespace engine
