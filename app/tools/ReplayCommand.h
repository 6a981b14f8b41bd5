#pragma once
// ReplayCommand: the game's --record and --replay (the engine's part is
// engine/input/InputRecorder.h, InputReplayer.h; the file is engine/input/InputRecording.h).
//
//     nestwork --record run.replay                      plays in the window and records the run
//     nestwork --headless --autoplay --record run.replay
//     nestwork --replay run.replay --headless           plays it again without a window
//     nestwork --replay run.replay                      ... in a window (the real mouse is ignored)
//     nestwork --replay run.replay --screenshot end.png ... offscreen, writing its last frame
//
// A recording's header holds what starts the same run: the scene, development mode, the seed
// (the one drawn when none was given), the build version, the saved preferences at the start
// and the remote-configuration file's text. A replay runs in a fresh temporary data folder
// holding those, so the player's own saved data is neither read nor changed.
// The automatic player records every run; one that is lost or fails is saved into failed-runs/
// (--failed-runs DIR), and the path printed, so a failing CI run leaves a file that reproduces it.
#include <cstdint>
#include <string>

namespace engine {
class Engine;
struct InputRecording;
struct ReplayResult;
}  // namespace engine

namespace Nestwork::Tools {

// What a replay needs, besides the input, to start the run again.
struct RunSettings {
    std::string scene;  // as given on the command line (a name or a path)
    bool dev = false;
    uint32_t seed = 0;  // the seed the engine used
    bool hasRemoteConfig = false;
    std::string remoteConfigText;  // the remote-configuration file the run read
};

// Starts recording the engine's run (call before the scene loads): the settings go into the
// header; `remoteConfigFile` (when it exists) is read into it.
void BeginRecording(engine::Engine& engine, const RunSettings& settings, const std::string& remoteConfigFile,
                    int hashEvery);
// Ends the recording (its final check) and writes it; false with the reason.
bool SaveRecording(engine::Engine& engine, const std::string& path, std::string& error);

// Reads a recording and the settings in its header; false with the reason.
bool ReadRecording(const std::string& path, engine::InputRecording& recording, RunSettings& settings,
                   std::string& error);

// Steps a replay without a window until its recording ends (or it differs), then finishes it.
const engine::ReplayResult& ReplayHeadless(engine::Engine& engine);

// "replay: N frames, C checks matched, final state hash H (the recording's)" or the difference.
std::string FormatReplayResult(const engine::ReplayResult& result, const engine::InputRecording& recording);

// A file name in `folder` for a failed run of `scene` (made when missing): "<scene>-<seed>-<n>.replay",
// n the first free number. Empty with `error` when the folder cannot be made.
std::string FailedRunPath(const std::string& folder, const std::string& scene, uint32_t seed, std::string& error);

}  // namespace Nestwork::Tools
