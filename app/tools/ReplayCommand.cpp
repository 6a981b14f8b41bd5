/*
 * Stores a run's settings with its recorded input, and plays such a recording back without a
 * display loop of its own. BeginRecording fills the header and SaveRecording closes and writes the
 * recording; later ReadRecording turns the header back into RunSettings, and ReplayHeadless steps
 * an engine through the frames until they end or the run stops matching. FormatReplayResult words
 * the outcome, and FailedRunPath finds an unused name for a replay file.
 */
#include "app/tools/ReplayCommand.h"

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/StateHash.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputRecording.h"
#include "engine/input/InputReplayer.h"

namespace Nestwork::Tools {
namespace {

bool ReadText(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str();
    // An empty file counts as success: inserting no characters sets the fail bit on the string
    // stream, not on the input.
    return static_cast<bool>(in) || in.eof();
}

}  // namespace

void BeginRecording(engine::Engine& engine, const RunSettings& settings, const std::string& remoteConfigFile,
                    int hashEvery) {
    auto& recorder = engine.GetSystem<engine::InputRecorder>();
    recorder.Begin(hashEvery);
    nlohmann::json& h = recorder.Header();
    h["scene"] = settings.scene;
    h["dev"] = settings.dev;
    std::string text;
    std::error_code ec;
    // The text itself is stored, not the path, so a replay does not depend on the file still being
    // there. If it cannot be read, the key is left out and the recording goes on.
    if (!remoteConfigFile.empty() && std::filesystem::is_regular_file(remoteConfigFile, ec) &&
        ReadText(remoteConfigFile, text))
        h["remoteConfig"] = text;
}

bool SaveRecording(engine::Engine& engine, const std::string& path, std::string& error) {
    return engine.GetSystem<engine::InputRecorder>().Finish().Save(path, error);
}

bool ReadRecording(const std::string& path, engine::InputRecording& recording, RunSettings& settings,
                   std::string& error) {
    if (!engine::InputRecording::Load(path, recording, error)) return false;
    const nlohmann::json& h = recording.header;
    const auto scene = h.find("scene");
    const auto seed = h.find("seed");
    // The type checks come before settings is touched, so a refusal leaves it unchanged. A
    // negative, fractional or quoted seed is refused, and so is a header that is not an object,
    // where find gives end().
    if (scene == h.end() || !scene->is_string() || seed == h.end() || !seed->is_number_unsigned()) {
        error = path + ": the header names no scene or seed; it was not written by nestwork --record";
        return false;
    }
    settings.scene = scene->get<std::string>();
    settings.seed = seed->get<uint32_t>();
    settings.dev = h.value("dev", false);
    if (const auto rc = h.find("remoteConfig"); rc != h.end() && rc->is_string()) {
        settings.hasRemoteConfig = true;
        settings.remoteConfigText = rc->get<std::string>();
    }
    return true;
}

const engine::ReplayResult& ReplayHeadless(engine::Engine& engine) {
    auto& replayer = engine.GetSystem<engine::InputReplayer>();
    // A quit request also ends the loop, and Finish still runs, so a run cut short gets a result
    // as well.
    while (!replayer.Finished() && !replayer.Diverged() && !engine.Application().quitRequested)
        engine.Step(replayer.BeginFrame());
    return replayer.Finish();
}

std::string FormatReplayResult(const engine::ReplayResult& result, const engine::InputRecording& recording) {
    if (result.diverged) return "replay: " + result.message;
    std::string line = fmt::format("replay: {} of {} frames, {} checks matched, final state hash {}", result.frames,
                                   recording.Frames(), result.checksCompared, engine::HashToHex(result.finalHash));
    // Both conditions are needed: 120 of 300 frames, or a recording without a final check, gets
    // the other ending.
    if (recording.hasFinalCheck && result.frames == recording.Frames())
        line += " (the recording's)";
    else
        line += " (the recording's end was not reached)";
    return line;
}

std::string FailedRunPath(const std::string& folder, const std::string& scene, uint32_t seed, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(folder, ec);
    // The folder is tested directly because create_directories also returns false when it already
    // exists.
    if (!fs::is_directory(folder, ec)) {
        error = fmt::format("cannot make the folder {} ({})", folder, ec ? ec.message() : "not a folder");
        return {};
    }
    std::string name = fs::path(scene).filename().string();
    // Cuts at the first dot, so "levels/cave.scene.json" gives "cave"; a name starting with a dot
    // becomes empty and falls back to "run".
    if (const size_t dot = name.find('.'); dot != std::string::npos) name.resize(dot);
    if (name.empty()) name = "run";
    // Counts up to the first unused name, so earlier files are kept: with "cave-7-1.replay"
    // present, the result is "cave-7-2.replay".
    for (int n = 1;; ++n) {
        const fs::path path = fs::path(folder) / fmt::format("{}-{}-{}.replay", name, seed, n);
        if (!fs::exists(path, ec)) return path.string();
    }
}

}  // namespace Nestwork::Tools
