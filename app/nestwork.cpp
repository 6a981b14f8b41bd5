// The game app: runs the game in a portrait window, or headless, and prints a summary at exit.
//
//     nestwork                                   window on a desktop (headless, said so, without a display)
//     nestwork --headless --frames 600 --scene scenes/sample.scene.json --data-dir /tmp/save --dev --seed 7
//     nestwork --screenshot shot.png --frames 300 (renders offscreen, writes the last frame)
//     nestwork --analytics-dump --data-dir DIR  (prints the analytics outbox, one JSON object a line)
//     nestwork --analytics-url URL              (delivers the reports to a collector, docs/analytics.md)
//     nestwork --social-dump --data-dir DIR     (prints what the game told the social SDK, likewise)
//     nestwork --capture DIR --frames 24        (transparent PNGs of the main camera's view, offscreen)
//     nestwork --verbose (-v)                   (info messages on the console too; -vv adds debug)
//
// The console shows warnings and errors only unless --verbose is given.
// Without --frames a windowed run lasts until the window closes; a headless one runs 60 frames.
// --scene takes a scene name (runs assets/scenes/<name>.scene.json: `--scene main`), a path
// relative to the assets folder or a file path. A broken first scene prints
// the loader's error and exits with status 2; a scene that does not exist is said so at once,
// with the names of the scenes there are. With --verbose, one line is printed at exit:
//     frames: N, game time: T s
//
//     nestwork --headless --autoplay --levels 6
//     nestwork --screenshot shot.png --autoplay --frames 1500   (frame 1500 of an automatic run)
//
// --autoplay plays --levels N levels (default 1) of the scene, headless, through injected
// fingers, as fast as it can with a fixed step, printing one line per level and a summary
// (app/autoplay/Autoplayer.h); it exits 0 only when every level was won, else 1. Without
// --data-dir it plays on a fresh temporary data folder, so it starts at level 1 and never
// touches the player's saved progress; that folder is removed at the end, so its stores do not
// wait for the disk (a --data-dir folder is written durably, as in real play). Its last line is
// "speed: G game seconds in W s of wall time: Nx real time" (scripts/autoplay-speed measures the
// same from process start to exit).
//
//     nestwork --record run.replay                 (records the run: app/tools/ReplayCommand.h)
//     nestwork --replay run.replay [--headless | --screenshot end.png]   (plays it again, checked)
//     nestwork --end-picture end.png               (a windowed run writes its last frame)
//
// A replay exits 0 when it came out as recorded, 1 when it differs (the line says at which frame
// and which object). The automatic player records every run: a lost one is saved into
// failed-runs/ (--failed-runs DIR) and its path printed.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "app/autoplay/Autoplayer.h"
#include "app/autoplay/IdleAutoplayer.h"
#include "app/autoplay/RunnerAutoplayer.h"
#include "app/autoplay/TemplateAutoplayer.h"
#include "app/tools/PatternCommand.h"
#include "app/tools/ReplayCommand.h"
#include "app/tools/TypeReference.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneFiles.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputRecording.h"
#include "engine/input/InputReplayer.h"
#include "engine/platform/HotReload.h"
#include "engine/platform/MainLoop.h"
#include "engine/platform/OffscreenCapture.h"
#include "engine/platform/Screenshot.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowOpening.h"
#include "engine/core/FileWrite.h"
#include "engine/core/QuitSignal.h"
#include "engine/prefs/Preferences.h"
#include "game/GameTypes.h"
#include "sdk/analytics/Analytics.h"
#include "sdk/analytics/AnalyticsOutbox.h"
#include "sdk/analytics/RemoteConfigFetch.h"
#include "sdk/net/HttpClient.h"
#include "sdk/social/RecordingSocialSdk.h"
#include "template/helper/TransparentBackgroundShooter.h"
#include "template/sdk/Services.h"

namespace {

constexpr const char* DEFAULT_SCENE = "scenes/main.scene.json";
constexpr int EXIT_BAD_SCENE = 2;
constexpr int EXIT_BAD_OPTION = 2;  // an option's value is unusable (the message says which and why)
constexpr int EXIT_LEVEL_LOST = 1;
constexpr int EXIT_CANNOT_DUMP = 1;
constexpr int EXIT_NO_DATA_FOLDER = 2;  // an automatic run could make no temporary folder
constexpr int EXIT_WRITE_FAILED = 3;   // a picture, pattern, window.json or save could not be written
constexpr int EXIT_REPLAY_DIFFERS = 1;

struct AppOptions {
    std::string scene = DEFAULT_SCENE;
    int frames = -1;  // -1: until the window closes (windowed) or 60 (headless)
    bool headless = false;
    std::string screenshot;
    bool analyticsDump = false;
    bool socialDump = false;
    std::string capture;
    std::string remoteConfig;
    std::string analyticsUrl;
    std::string dataDir;
    bool scratchData = false;  // dataDir is a fresh folder of this run, removed at its end
    bool dev = false;
    uint32_t seed = 0;
    bool autoplay = false;
    int levels = 1;
    bool levelsGiven = false;  // --levels was on the command line
    std::string spawnPattern;  // pattern-spawner settings to turn into a template file
    std::string patternOutput;
    bool overwrite = false;  // --spawn-pattern may replace a file it did not write
    int verbose = 0;  // 0: warnings and errors on the console; 1: and info; 2: and debug
    std::string record;      // --record FILE
    std::string replay;      // --replay FILE
    int hashEvery = engine::InputRecording::DEFAULT_HASH_EVERY;
    std::string endPicture;  // --end-picture FILE (windowed runs)
    std::string failedRuns = "failed-runs";
    std::string assets;          // --assets DIR
    bool describeTypes = false;  // --describe-types [FILE]
    std::string typeReference;
};

// A whole number from minimum to maximum, with a message that says so (CLI11's own number checks
// print the range of a double).
CLI::Validator WholeNumber(long long minimum, long long maximum) {
    const std::string range = std::to_string(minimum) + " to " + std::to_string(maximum);
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            long long value = 0;
            const char* end = text.data() + text.size();
            const auto [stop, ec] = std::from_chars(text.data(), end, value);
            if (text.empty() || ec != std::errc() || stop != end || value < minimum || value > maximum)
                return "'" + text + "' is not a whole number from " + range;
            return {};
        },
        "INT " + range);
}

// Every command-line option of the game. Add new options here (and their field above).
void AddOptions(CLI::App& cli, AppOptions& o) {
    cli.add_option("--scene", o.scene,
                   "Scene to run: a name (main; the samples: idle, runner, gallery), a path relative to assets/, or a "
                   "file path");
    cli.add_option("--frames", o.frames, "Number of frames to run")->check(WholeNumber(0, INT32_MAX));
    cli.add_flag("--headless", o.headless, "Run without a window");
    cli.add_option("--screenshot", o.screenshot,
                   "Render offscreen and write frame N (--frames; default the last) as PNG");
    cli.add_flag("--analytics-dump", o.analyticsDump,
                 "Print the analytics outbox of --data-dir as JSON lines and exit");
    cli.add_flag("--social-dump", o.socialDump,
                 "Print the social SDK log of --data-dir (every call the game made) as JSON lines and exit");
    cli.add_option(
        "--capture", o.capture,
        "Render offscreen and write --frames N frames (default 24) of the main camera's view with a "
        "transparent background as PNGs into DIR/Screenshots (or Screenshots1, 2 ... when taken)");
    cli.add_option("--remote-config", o.remoteConfig,
                   "Remote-configuration JSON file, or an http:// or https:// URL to fetch it from (cached in "
                   "the data folder; default: remote_config.json in the data folder)");
    cli.add_option("--analytics-url", o.analyticsUrl,
                   "Deliver the analytics reports to this collector (http:// or https://; see "
                   "docs/analytics.md and scripts/analytics-server)");
    cli.add_option("--data-dir", o.dataDir, "Folder for preferences and other saved data");
    cli.add_flag("--dev", o.dev, "Development mode");
    cli.add_option("--seed", o.seed, "Random seed (0: random)")->check(WholeNumber(0, UINT32_MAX));
    cli.add_flag("--autoplay", o.autoplay, "Play levels automatically through injected fingers");
    cli.add_option("--levels", o.levels, "Number of levels to play with --autoplay")
        ->check(WholeNumber(1, INT32_MAX));
    cli.add_option(
        "--spawn-pattern", o.spawnPattern,
        "Lay out the pattern of a spawner settings template (e.g. "
        "samples/runner/patterns/coins_line.spawner.template.json) and write it as a template file");
    cli.add_option("--pattern-output", o.patternOutput,
                   "File --spawn-pattern writes (default: the settings name without .spawner)");
    cli.add_flag("--overwrite", o.overwrite,
                 "Let --spawn-pattern replace a file at its output that it did not write (a pattern it "
                 "wrote before is replaced without this)");
    cli.add_option("--record", o.record,
                   "Record the run (input, seed, options, state checks) into FILE, for --replay");
    cli.add_option("--replay", o.replay,
                   "Play a recorded run again and check it comes out the same (--headless; --screenshot "
                   "writes its last frame offscreen)");
    cli.add_option("--hash-every", o.hashEvery, "Frames between the state checks of --record (1: every frame)")
        ->check(WholeNumber(1, INT32_MAX));
    cli.add_option("--end-picture", o.endPicture, "A windowed run writes its last frame as PNG");
    cli.add_option("--failed-runs", o.failedRuns,
                   "Folder where the automatic player keeps the recordings of lost runs (default failed-runs)");
    cli.add_option("--assets", o.assets,
                   "Assets folder to play from (default: the source tree's assets/), e.g. a copy being edited");
    cli.add_option("--describe-types", o.typeReference,
                   "Write the reference of every registered component, data asset, record and enum (fields, "
                   "types, defaults) into FILE (default: docs/components.md of the source tree) and exit")
        ->expected(0, 1);
    cli.add_flag("-v,--verbose", o.verbose,
                 "Show info messages on the console (twice, -vv: debug messages as well, such as haptics)");
}

// The console shows warnings and errors unless asked for more.
engine::LogLevel ConsoleLevel(const AppOptions& o) {
    if (o.verbose >= 2) return engine::LogLevel::Debug;
    return o.verbose == 1 ? engine::LogLevel::Info : engine::LogLevel::Warning;
}

engine::EngineOptions ToEngineOptions(const AppOptions& o) {
    engine::EngineOptions options;
    options.headless = o.headless;
    options.dataFolder = o.dataDir;
    // A folder the run made for itself needs no durable writes; every named one keeps them.
    options.saveDurability =
        o.scratchData ? engine::SaveDurability::Scratch : engine::SaveDurability::Durable;
    options.developmentMode = o.dev;
    options.seed = o.seed;
    // An automatic run without a picture has no one to show its frame timings to.
    options.frameProfile = !(o.autoplay && o.screenshot.empty());
    return options;
}

// Types of every folder (engine and game), before any scene is read.
void RegisterTypes() {
    RegisterGameTypes();
}

// A bare name ("main", "runner") is the scene file of that name under assets/scenes/; anything
// with a folder or an extension is a path as given.
// A game made by scripts/new-game keeps its scene with its content, assets/samples/<name>/, so a
// bare name not found in scenes/ is looked up there.
std::string g_assetsFolder = NESTWORK_ASSETS_DIR;  // --assets

std::string ScenePath(const std::string& scene) {
    if (scene.find('/') != std::string::npos || scene.find('.') != std::string::npos) return scene;
    const std::string inScenes = "scenes/" + scene + ".scene.json";
    const std::string inSamples = "samples/" + scene + "/" + scene + ".scene.json";
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::path(g_assetsFolder) / inScenes, ec) &&
        std::filesystem::exists(std::filesystem::path(g_assetsFolder) / inSamples, ec))
        return inSamples;
    return inScenes;
}

// True when --scene names a file that exists (under the assets folder or as given); else `error`
// says so and names the scenes of assets/scenes/.
bool SceneExists(const std::string& scene, std::string& error) {
    const std::string path = ScenePath(scene);
    std::error_code ec;
    if (std::filesystem::is_regular_file(std::filesystem::path(g_assetsFolder) / path, ec) ||
        std::filesystem::is_regular_file(path, ec))
        return true;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(g_assetsFolder) / "scenes", ec)) {
        const std::string file = entry.path().filename().string();
        const std::string suffix = ".scene.json";
        if (file.size() > suffix.size() && file.compare(file.size() - suffix.size(), suffix.size(), suffix) == 0)
            names.push_back(file.substr(0, file.size() - suffix.size()));
    }
    std::sort(names.begin(), names.end());
    std::string list;
    for (const std::string& n : names) list += (list.empty() ? "" : ", ") + n;
    error = "--scene " + scene + ": no scene file '" + path + "' in " + g_assetsFolder +
            (list.empty() ? std::string() : "; the scenes are: " + list);
    return false;
}

// A scene of a game made by scripts/new-game: played by the template's automatic player.
bool IsNewGameScene(const std::string& scene) {
    const std::string path = ScenePath(scene);
    return path.rfind("samples/", 0) == 0 && path != "samples/runner/runner.scene.json";
}

// Saved data of the main scene lives in the user's data folder; every other scene (a sample
// game) keeps its own progress in a folder of its name below it, so playing a sample never moves
// the house game's level or money.
std::string DataFolder(const AppOptions& o) {
    if (!o.dataDir.empty()) return o.dataDir;
    const std::string path = ScenePath(o.scene);
    if (path == DEFAULT_SCENE) return engine::Preferences::DefaultDataFolder();
    std::string name = std::filesystem::path(path).filename().string();
    if (const size_t dot = name.find('.'); dot != std::string::npos) name.resize(dot);
    return (std::filesystem::path(engine::Preferences::DefaultDataFolder()) / "scenes" / name).string();
}

// Options whose values can be checked before anything starts; false with the message.
bool CheckOptions(const AppOptions& o, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!o.dataDir.empty() && fs::exists(o.dataDir, ec) && !fs::is_directory(o.dataDir, ec)) {
        error = "--data-dir " + o.dataDir + " is a file, not a folder";
        return false;
    }
    if (sdk::RemoteConfigFetch::IsUrl(o.remoteConfig)) {
        if (const std::string why = sdk::CheckHttpUrl(o.remoteConfig); !why.empty()) {
            error = "--remote-config: " + why;
            return false;
        }
    } else if (!o.remoteConfig.empty()) {
        if (!fs::exists(o.remoteConfig, ec)) {
            error = "--remote-config: there is no file " + o.remoteConfig;
            return false;
        }
        if (!fs::is_regular_file(o.remoteConfig, ec)) {
            error = "--remote-config " + o.remoteConfig + " is not a regular file";
            return false;
        }
    }
    if (!o.analyticsUrl.empty()) {
        if (const std::string why = sdk::CheckHttpUrl(o.analyticsUrl); !why.empty()) {
            error = "--analytics-url: " + why;
            return false;
        }
    }
    if (!o.capture.empty() && fs::exists(o.capture, ec) && !fs::is_directory(o.capture, ec)) {
        error = "--capture " + o.capture + " is a file, not a folder";
        return false;
    }
    for (const std::string* file : {&o.record, &o.endPicture}) {
        const fs::path folder = fs::path(*file).parent_path();
        if (!file->empty() && !folder.empty() && !fs::is_directory(folder, ec)) {
            error = (file == &o.record ? "--record" : "--end-picture") + std::string(": the folder ") +
                    folder.string() + " does not exist";
            return false;
        }
    }
    if (!o.replay.empty() && !o.record.empty()) {
        error = "--replay and --record together: a replay is checked against its recording, not recorded again";
        return false;
    }
    if (!o.screenshot.empty()) {
        const fs::path folder = fs::path(o.screenshot).parent_path();
        if (!folder.empty() && !fs::is_directory(folder, ec)) {
            error = "--screenshot: the folder " + folder.string() + " does not exist";
            return false;
        }
    }
    return true;
}

// Prints the outbox without starting the game, reading a private copy of it: nothing in the data
// folder is created or changed. Non-zero when there is no outbox or not every report could be read.
int DumpAnalytics(const AppOptions& o) {
    const std::string folder = DataFolder(o);
    std::string error;
    const auto outbox = sdk::AnalyticsOutbox::OpenForReading(folder, error);
    if (!outbox) {
        std::fprintf(stderr, "nestwork: --analytics-dump: %s\n", error.c_str());
        return EXIT_CANNOT_DUMP;
    }
    bool complete = false;
    const std::string lines = outbox->DumpJsonLines(&complete);
    std::fputs(lines.c_str(), stdout);
    if (!complete) {
        std::fprintf(stderr,
                     "nestwork: --analytics-dump: the analytics outbox %s is damaged: %zu reports were read, "
                     "and the others cannot be\n",
                     outbox->Path().c_str(),
                     static_cast<size_t>(std::count(lines.begin(), lines.end(), '\n')));
        return EXIT_CANNOT_DUMP;
    }
    return 0;
}

// Prints the social SDK log without starting the game, reading a private copy of it, as
// DumpAnalytics does: nothing is created or changed; non-zero when it cannot all be read.
int DumpSocial(const AppOptions& o) {
    std::string error;
    const auto log = sdk::RecordingSocialSdk::OpenForReading(DataFolder(o), error);
    if (!log) {
        std::fprintf(stderr, "nestwork: --social-dump: %s\n", error.c_str());
        return EXIT_CANNOT_DUMP;
    }
    bool complete = false;
    const std::string lines = log->DumpJsonLines(&complete);
    std::fputs(lines.c_str(), stdout);
    if (!complete) {
        std::fprintf(stderr,
                     "nestwork: --social-dump: the social SDK log %s is damaged: %zu records were read, "
                     "and the others cannot be\n",
                     log->Path().c_str(), static_cast<size_t>(std::count(lines.begin(), lines.end(), '\n')));
        return EXIT_CANNOT_DUMP;
    }
    return 0;
}

// The hidden windows of --capture and --screenshot (the picture's default size).
engine::platform::WindowOptions CaptureWindowOptions() {
    const engine::platform::ScreenshotOptions picture;
    return engine::platform::OffscreenWindowOptions(picture.width, picture.height);
}

// --capture: a hidden window on SDL's offscreen driver, a TransparentBackgroundShooter on the main
// camera, frames stepped until it has written them all (or failed).
int Capture(engine::Engine& engine, const AppOptions& o,
            std::unique_ptr<engine::platform::WindowOpening> opening) {
    constexpr int DEFAULT_CAPTURE_FRAMES = 24;
    const int frames = o.frames > 0 ? o.frames : DEFAULT_CAPTURE_FRAMES;
    std::error_code ec;
    std::filesystem::create_directories(o.capture, ec);
    if (ec || !std::filesystem::is_directory(o.capture)) {
        std::fprintf(stderr, "capture: cannot make the folder '%s' (%s)\n", o.capture.c_str(),
                     ec ? ec.message().c_str() : "not a folder");
        return 1;
    }
    engine::platform::UseOffscreenVideoDriver();
    engine::platform::Window window(engine, CaptureWindowOptions(), std::move(opening));
    if (!window.IsOpen()) {
        std::fprintf(stderr, "capture: no offscreen OpenGL (%s)\n", window.Error().c_str());
        return 1;
    }
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) {
        std::fprintf(stderr,
                     "capture: the scene has no main camera (a Camera on an object tagged MainCamera)\n");
        return 1;
    }
    auto made = std::make_unique<TamberTemplate::Helper::TransparentBackgroundShooter>();
    made->folderBaseName = (std::filesystem::path(o.capture) / "Screenshots").string();
    made->framesToCapture = frames;
    auto* shooter = static_cast<TamberTemplate::Helper::TransparentBackgroundShooter*>(
        camera->gameObject()->AddComponentInstance(std::move(made)));
    engine::Ref<TamberTemplate::Helper::TransparentBackgroundShooter> ref = shooter;
    // Frames to write, the frame that notices the end, and a few to spare.
    const int64_t steps = static_cast<int64_t>(frames) + 8;  // --frames may be as large as an int goes
    for (int64_t i = 0; i < steps && ref && !ref->Done() && !engine.Application().quitRequested; ++i) {
        window.PollEvents();
        engine.Step(1.0f / 60.0f);
        window.Present();
    }
    if (!ref || ref->Failed() || !ref->Done()) {
        std::fprintf(stderr, "capture: failed (see the log above)\n");
        return 1;
    }
    std::printf("capture: %d frames with a transparent background in %s\n", ref->VideoFrame(),
                ref->FolderName().c_str());
    return 0;
}

void RunFrames(engine::Engine& engine, int frames) {
    const float dt = 1.0f / 60.0f;
    for (int i = 0; i < frames && !engine.Application().quitRequested; ++i) engine.Step(dt);
}

// A fresh folder for the saved data of an automatic run; removed when the run ends. When none can
// be made, path is empty and error says why (the run must then not fall back on the player's own
// folder).
struct TemporaryDataFolder {
    std::filesystem::path path;
    std::string error;
    TemporaryDataFolder() {
        std::error_code ec;
        const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
        if (ec) {
            error = "no temporary folder (" + ec.message() + "; see TMPDIR)";
            return;
        }
        std::string pattern = (temp / "nestwork_autoplay_XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            path = pattern;
        else
            error = "cannot make a folder in " + temp.string() + " (" + std::strerror(errno) + ")";
    }
    ~TemporaryDataFolder() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};

// --assets: the engine reads its files from there.
void UseAssetsFolder(engine::Engine& engine) {
    engine.Application().assetsPath = g_assetsFolder;
    if (auto* assets = engine.FindSystem<engine::AssetDatabase>()) assets->SetRoot(g_assetsFolder);
}

// --spawn-pattern: a development-mode engine without a scene builds the pattern and writes it.
int SpawnPattern(const AppOptions& o) {
    TemporaryDataFolder data;
    if (data.path.empty()) {
        std::fprintf(stderr, "nestwork: --spawn-pattern: %s\n", data.error.c_str());
        return EXIT_NO_DATA_FOLDER;
    }
    engine::EngineOptions options;
    options.dataFolder = data.path.string();
    options.saveDurability = engine::SaveDurability::Scratch;
    options.developmentMode = true;
    options.seed = o.seed;
    engine::Engine engine(options);
    UseAssetsFolder(engine);
    const Nestwork::Tools::PatternResult r =
        Nestwork::Tools::SpawnPatternToFile(engine, o.spawnPattern, o.patternOutput, o.overwrite);
    if (!r.ok) {
        std::fprintf(stderr, "%s\n", r.error.c_str());
        return EXIT_BAD_SCENE;
    }
    std::printf("pattern: %d copies written to %s\n", r.copies, r.outputFile.c_str());
    return 0;
}

// The runner sample has an automatic player of its own (app/autoplay/RunnerAutoplayer.h).
bool IsRunnerScene(const std::string& scene) {
    return ScenePath(scene) == "scenes/runner.scene.json";
}

int Autoplay(engine::Engine& engine, int levels) {
    Nestwork::Autoplay::AutoplayOptions options;
    options.levels = levels;
    Nestwork::Autoplay::Autoplayer player(engine, options);
    const auto reports = player.Run([](const Nestwork::Autoplay::LevelReport& r) {
        std::printf("%s\n", Nestwork::Autoplay::Autoplayer::FormatReport(r).c_str());
        std::fflush(stdout);
    });
    std::printf("%s\n", Nestwork::Autoplay::Autoplayer::FormatSummary(reports, levels).c_str());
    const bool allWon = static_cast<int>(reports.size()) == levels &&
                        std::all_of(reports.begin(), reports.end(), [](const auto& r) { return r.won; });
    return allWon ? 0 : EXIT_LEVEL_LOST;
}

// --autoplay with --screenshot: the player's frames go through an offscreen window, which writes
// frame N (--frames; default 60); the player stops there. When the levels end first, the game
// runs on unattended up to frame N. The player pauses before each gesture as a person would, so
// each phase lasts long enough to be caught on a picture.
constexpr float SCREENSHOT_PAUSE_SECONDS = 2.0f;

int AutoplayScreenshot(engine::Engine& engine, const AppOptions& o,
                       std::unique_ptr<engine::platform::WindowOpening> opening) {
    engine::platform::ScreenshotOptions shot;
    shot.path = o.screenshot;
    shot.frames = o.frames > 0 ? o.frames : 60;
    engine::platform::OffscreenCapture capture(engine, shot, std::move(opening));
    if (!capture.IsOpen()) return 1;
    Nestwork::Autoplay::AutoplayOptions options;
    options.levels = o.levels;
    options.pauseSeconds = SCREENSHOT_PAUSE_SECONDS;
    options.stepFrame = [&capture](engine::Engine& e, float dt) {
        capture.StepFrame(dt);
        if (capture.Done()) e.Application().quitRequested = true;
    };
    if (IsRunnerScene(o.scene)) {
        options.levels = o.levelsGiven ? o.levels : 0;
        Nestwork::Autoplay::RunnerAutoplayer(engine, options).Run();
    } else {
        Nestwork::Autoplay::Autoplayer(engine, options).Run();
    }
    while (!capture.Done()) capture.StepFrame(options.deltaTime);
    if (!capture.Written()) return 1;
    std::printf("screenshot: %s (frame %d)\n", shot.path.c_str(), capture.CaptureFrame());
    return 0;
}

// "speed: G game seconds in W s of wall time: Nx real time", wall time counted from the start of
// main() (the process's loading of its libraries before it and its teardown after are not in it).
void PrintSpeed(engine::Engine& engine, std::chrono::steady_clock::time_point start) {
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double game = engine.Time().time;
    std::printf("speed: %.1f game seconds in %.3f s of wall time: %.0fx real time\n", game, wall,
                wall > 0 ? game / wall : 0.0);
    std::fflush(stdout);
}

// --end-picture: keeps each drawn frame of a window (read back before it is shown) and writes
// the last one at the end.
struct EndPicture {
    std::string path;
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    void Keep(engine::platform::Window& window) {
        if (!path.empty()) window.ReadPixels(width, height, rgba);
    }
    bool Write() const {
        if (path.empty()) return true;
        std::string error;
        if (rgba.empty() || !engine::platform::WritePng(path, width, height, rgba, error)) {
            std::fprintf(stderr, "nestwork: --end-picture %s: %s\n", path.c_str(),
                         rgba.empty() ? "no frame was drawn" : error.c_str());
            return false;
        }
        std::printf("end picture: %s (%dx%d)\n", path.c_str(), width, height);
        return true;
    }
};

// The remote-configuration file a run reads (--remote-config, else the data folder's).
std::string RemoteConfigFile(const AppOptions& o) {
    if (!o.remoteConfig.empty()) return o.remoteConfig;
    return (std::filesystem::path(DataFolder(o)) / sdk::Analytics::REMOTE_CONFIG_FILE_NAME).string();
}

Nestwork::Tools::RunSettings RunSettingsOf(const AppOptions& o, engine::Engine& engine) {
    Nestwork::Tools::RunSettings settings;
    settings.scene = o.scene;
    settings.dev = o.dev;
    settings.seed = engine.Seed();
    return settings;
}

// After a recorded run: --record FILE keeps it; the automatic player keeps a lost one in
// --failed-runs. Returns the run's exit code.
int KeepRecording(engine::Engine& engine, const AppOptions& o, int code) {
    std::string path = o.record;
    const bool lost = o.autoplay && code != 0;
    std::string error;
    if (path.empty()) {
        if (!lost) return code;
        path = Nestwork::Tools::FailedRunPath(o.failedRuns, o.scene, engine.Seed(), error);
    }
    if (path.empty() || !Nestwork::Tools::SaveRecording(engine, path, error)) {
        std::fprintf(stderr, "nestwork: the run could not be recorded: %s\n", error.c_str());
        return code != 0 ? code : 1;
    }
    if (lost)
        std::fprintf(stderr, "nestwork: the lost run is recorded in %s; play it again with: nestwork --replay %s\n",
                     path.c_str(), path.c_str());
    else
        std::printf("recorded: %s\n", path.c_str());
    return code;
}

// --replay FILE: the recorded run again, in a fresh data folder, headless, offscreen (with
// --screenshot: its last frame) or in a window.
int Replay(AppOptions& o) {
    engine::InputRecording recording;
    Nestwork::Tools::RunSettings settings;
    std::string error;
    if (!Nestwork::Tools::ReadRecording(o.replay, recording, settings, error)) {
        std::fprintf(stderr, "nestwork: --replay: %s\n", error.c_str());
        return EXIT_BAD_OPTION;
    }
    TemporaryDataFolder data;
    if (data.path.empty()) {
        std::fprintf(stderr, "nestwork: --replay needs a data folder of its own: %s\n", data.error.c_str());
        return EXIT_NO_DATA_FOLDER;
    }
    if (settings.hasRemoteConfig) {
        std::ofstream out(data.path / sdk::Analytics::REMOTE_CONFIG_FILE_NAME, std::ios::binary);
        out << settings.remoteConfigText;
    }
    const bool shot = !o.screenshot.empty();
    const bool windowed = !o.headless && !shot && engine::platform::HasDisplay();
    RegisterTypes();
    engine::EngineOptions eo;
    eo.headless = !windowed;
    eo.dataFolder = data.path.string();
    eo.saveDurability = engine::SaveDurability::Scratch;
    eo.developmentMode = settings.dev;
    eo.seed = settings.seed;
    eo.frameProfile = windowed;
    engine::Engine engine(eo);
    UseAssetsFolder(engine);
    auto& replayer = engine.GetSystem<engine::InputReplayer>();
    replayer.Begin(recording);
    if (!engine::LoadStartScene(engine, ScenePath(settings.scene), error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return EXIT_BAD_SCENE;
    }
    glm::ivec2 size(540, 960);
    if (!recording.screens.empty()) size = recording.screens.front().second;
    EndPicture picture;
    picture.path = o.endPicture;
    if (shot) {
        engine::platform::ScreenshotOptions so;
        so.path = o.screenshot;
        so.frames = static_cast<int>(std::max<int64_t>(1, recording.Frames()));
        so.width = size.x;
        so.height = size.y;
        engine::platform::OffscreenCapture capture(engine, so);
        if (!capture.IsOpen()) return 1;
        while (!replayer.Finished()) capture.StepFrame(replayer.BeginFrame());
        if (!capture.Written()) return 1;
        std::printf("screenshot: %s (frame %d)\n", so.path.c_str(), capture.CaptureFrame());
    } else if (windowed) {
        engine::platform::WindowOptions wo;
        wo.width = size.x;
        wo.height = size.y;
        engine::platform::FrameHooks hooks;
        hooks.beforeStep = [&](engine::Engine& e) {
            if (replayer.Finished()) e.Application().quitRequested = true;
        };
        hooks.frameDelta = [&](float) { return replayer.BeginFrame(); };
        hooks.afterStep = [&](engine::Engine&, engine::platform::Window& w) { picture.Keep(w); };
        if (engine::platform::RunWindowed(engine, wo, hooks, -1, nullptr) < 0) {
            std::printf("No window could be opened: replaying headless\n");
            Nestwork::Tools::ReplayHeadless(engine);
        }
    } else {
        engine.GetSystem<engine::AssetDatabase>().SetImagesReadForSizeOnly(true);
        Nestwork::Tools::ReplayHeadless(engine);
    }
    const engine::ReplayResult& result = replayer.Finish();
    std::printf("%s\n", Nestwork::Tools::FormatReplayResult(result, recording).c_str());
    if (!picture.Write()) return 1;
    return result.diverged ? EXIT_REPLAY_DIFFERS : 0;
}

// Reads the command line into options and applies what it says to the whole process (the assets
// folder, the console level). An exit status when the run ends here (--help, a bad option).
std::optional<int> ReadCommandLine(int argc, char** argv, AppOptions& options) {
    CLI::App cli{"nestwork: a house-building puzzle game"};
    AddOptions(cli, options);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help is a "parse error" of exit code 0; every real one is a bad option: status 2.
        const int code = cli.exit(e);
        return code == 0 ? 0 : EXIT_BAD_OPTION;
    }
    options.levelsGiven = cli.count("--levels") > 0;
    options.describeTypes = cli.count("--describe-types") > 0;
    if (!options.assets.empty()) {
        std::error_code ec;
        if (!std::filesystem::is_directory(options.assets, ec)) {
            std::fprintf(stderr, "nestwork: --assets %s is not a folder\n", options.assets.c_str());
            return EXIT_BAD_OPTION;
        }
        g_assetsFolder = std::filesystem::absolute(options.assets).lexically_normal().string();
    }
    engine::Log::SetConsoleLevel(ConsoleLevel(options));
    if (std::string error; !CheckOptions(options, error)) {
        std::fprintf(stderr, "nestwork: %s\n", error.c_str());
        return EXIT_BAD_OPTION;
    }
    return std::nullopt;
}

// The commands that run instead of the game (the dumps, the type reference, a pattern, a replay):
// their exit status, or nothing when the options ask for none of them.
std::optional<int> RunCommand(AppOptions& options) {
    if (options.analyticsDump) return DumpAnalytics(options);
    if (options.describeTypes) {
        RegisterTypes();
        const std::string path =
            options.typeReference.empty() ? Nestwork::Tools::DefaultTypeReferencePath() : options.typeReference;
        if (std::string error; !Nestwork::Tools::WriteTypeReference(path, error)) {
            std::fprintf(stderr, "nestwork: --describe-types: %s\n", error.c_str());
            return 1;
        }
        std::printf("type reference: %s\n", path.c_str());
        return 0;
    }
    if (!options.spawnPattern.empty()) {
        RegisterTypes();
        return SpawnPattern(options);
    }
    if (options.socialDump) return DumpSocial(options);
    if (!options.replay.empty()) return Replay(options);
    return std::nullopt;
}

// Decides how the game runs: with nothing to show a window on, the automatic player plays
// (said so); an automatic run is headless, on a fresh temporary data folder unless --data-dir
// names one. An exit status when no such folder can be made.
std::optional<int> ChooseRunMode(AppOptions& options, std::optional<TemporaryDataFolder>& autoplayData) {
    const bool screenshot = !options.screenshot.empty();
    if (!options.headless && !screenshot && options.capture.empty() && !options.autoplay &&
        !engine::platform::HasDisplay()) {
        std::printf(
            "No display found: running headless, and the automatic player plays %d level%s "
            "(set DISPLAY to play in a window)\n",
            options.levels, options.levels == 1 ? "" : "s");
        std::fflush(stdout);
        options.autoplay = true;
    }
    if (!options.autoplay) return std::nullopt;
    options.headless = true;
    if (!options.dataDir.empty()) return std::nullopt;
    options.dataDir = autoplayData.emplace().path.string();
    if (options.dataDir.empty()) {
        std::fprintf(stderr,
                     "nestwork: the automatic player needs a data folder of its own: %s. Name one "
                     "with --data-dir.\n",
                     autoplayData->error.c_str());
        return EXIT_NO_DATA_FOLDER;
    }
    options.scratchData = true;
    return std::nullopt;
}

bool IsWindowed(const AppOptions& o) { return !o.headless && o.screenshot.empty() && o.capture.empty(); }

// A windowed run's window starts opening (its GL driver loads) while the game registers its types,
// makes its engine and loads the scene; so does the hidden window of a picture (the idle sample's
// automatic player opens its own).
std::unique_ptr<engine::platform::WindowOpening> StartOpeningWindow(
    const AppOptions& options, const engine::platform::WindowOptions& windowOptions) {
    std::unique_ptr<engine::platform::WindowOpening> opening;
    if (IsWindowed(options)) opening = engine::platform::WindowOpening::Start(windowOptions);
    const bool picture = !options.screenshot.empty() || !options.capture.empty();
    if (picture && !(options.autoplay && options.scene == "idle")) {
        engine::platform::UseOffscreenVideoDriver();
        opening = engine::platform::WindowOpening::Start(CaptureWindowOptions());
    }
    return opening;
}

// Every automatic run is recorded (a lost one is kept), and any run given --record.
bool IsRecorded(const AppOptions& o) {
    return !o.record.empty() || (o.autoplay && o.screenshot.empty() && o.capture.empty());
}

// The engine's services as the options set them, before the first scene loads.
void ConfigureEngine(engine::Engine& engine, const AppOptions& options) {
    UseAssetsFolder(engine);
    if (!options.remoteConfig.empty())
        TamberTemplate::SDK::Services::SetRemoteConfigPath(options.remoteConfig);
    if (!options.analyticsUrl.empty()) TamberTemplate::SDK::Services::SetCollectorUrl(options.analyticsUrl);
    if (IsRecorded(options))
        Nestwork::Tools::BeginRecording(engine, RunSettingsOf(options, engine), RemoteConfigFile(options),
                                        options.hashEvery);
    // An automatic run without a picture draws nothing: images are read for their size only.
    if (options.autoplay && options.screenshot.empty())
        engine.GetSystem<engine::AssetDatabase>().SetImagesReadForSizeOnly(true);
    // Development mode watches every file the game reads and reloads what changes.
    if (options.dev) engine.GetSystem<engine::platform::HotReload>();
}

// The automatic player of the scene plays (the idle sample's, the runner's, the new-game
// template's or the house game's); prints the speed and keeps the recording.
int PlayAutomatically(engine::Engine& engine, const AppOptions& options, std::chrono::steady_clock::time_point start) {
    if (options.scene == "idle") {
        // Every yard unless --levels says.
        const int code = Nestwork::Autoplay::IdleAutoplayer::RunFromCommandLine(
            engine, options.levelsGiven ? options.levels : 0, options.screenshot, options.frames);
        if (options.screenshot.empty()) PrintSpeed(engine, start);
        return IsRecorded(options) ? KeepRecording(engine, options, code) : code;
    }
    const int code = IsRunnerScene(options.scene)
                         ? Nestwork::Autoplay::RunRunnerAutoplay(engine, options.levelsGiven ? options.levels : 0)
                     : IsNewGameScene(options.scene) ? Nestwork::Autoplay::RunTemplateAutoplay(engine, options.levels)
                                                     : Autoplay(engine, options.levels);
    PrintSpeed(engine, start);
    return KeepRecording(engine, options, code);
}

// A person's run: a screenshot, the window (headless when none opens) or a headless run of
// frames; the summary under --verbose.
int PlayFrames(engine::Engine& engine, const AppOptions& options,
               const engine::platform::WindowOptions& windowOptions,
               std::unique_ptr<engine::platform::WindowOpening> opening) {
    if (!options.screenshot.empty()) {
        engine::platform::ScreenshotOptions shot;
        shot.path = options.screenshot;
        shot.frames = options.frames > 0 ? options.frames : 60;
        if (!engine::platform::RenderScreenshot(engine, shot, {}, std::move(opening))) return 1;
        std::printf("screenshot: %s\n", shot.path.c_str());
    } else if (IsWindowed(options)) {
        EndPicture picture;
        picture.path = options.endPicture;
        engine::platform::FrameHooks hooks;
        hooks.afterStep = [&](engine::Engine&, engine::platform::Window& w) { picture.Keep(w); };
        if (engine::platform::RunWindowed(engine, windowOptions, hooks, options.frames, std::move(opening)) < 0) {
            std::printf("No window could be opened: running headless\n");
            RunFrames(engine, options.frames > 0 ? options.frames : 60);
        }
        picture.Write();
    } else {
        RunFrames(engine, options.frames >= 0 ? options.frames : 60);
    }
    if (options.verbose > 0)
        std::printf("frames: %lld, game time: %.2f s\n", static_cast<long long>(engine.Time().frameCount),
                    engine.Time().time);
    const int code = engine.Application().exitCode;
    return IsRecorded(options) ? KeepRecording(engine, options, code) : code;
}

}  // namespace

// The run: the command line, a command instead of the game, or the game in its run mode (the
// window opens while the engine is made and the first scene loads).
static int Run(int argc, char** argv) {
    const auto start = std::chrono::steady_clock::now();
    engine::InstallQuitSignalHandlers();
    AppOptions options;
    if (std::optional<int> code = ReadCommandLine(argc, argv, options)) return *code;
    if (std::optional<int> code = RunCommand(options)) return *code;
    if (std::string error; !SceneExists(options.scene, error)) {
        // Before anything announces what would have been run.
        std::fprintf(stderr, "nestwork: %s\n", error.c_str());
        return EXIT_BAD_SCENE;
    }
    std::optional<TemporaryDataFolder> autoplayData;  // outlives the engine
    if (std::optional<int> code = ChooseRunMode(options, autoplayData)) return *code;
    engine::platform::WindowOptions windowOptions;
    windowOptions.placementFile = (std::filesystem::path(DataFolder(options)) / "window.json").string();
    std::unique_ptr<engine::platform::WindowOpening> opening = StartOpeningWindow(options, windowOptions);
    RegisterTypes();
    if (options.dataDir.empty()) options.dataDir = DataFolder(options);
    engine::Engine engine(ToEngineOptions(options));
    ConfigureEngine(engine, options);
    if (std::string error; !engine::LoadStartScene(engine, ScenePath(options.scene), error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return EXIT_BAD_SCENE;
    }
    if (options.autoplay && options.scene == "idle") return PlayAutomatically(engine, options, start);
    if (!options.capture.empty()) return Capture(engine, options, std::move(opening));
    if (options.autoplay && !options.screenshot.empty())
        return AutoplayScreenshot(engine, options, std::move(opening));
    if (options.autoplay) return PlayAutomatically(engine, options, start);
    return PlayFrames(engine, options, windowOptions, std::move(opening));
}

// Every run ends with a non-zero status when a write it made failed (a full disk, a file-size
// limit, a read-only folder), whatever it was doing: the message of each failure is above.
int main(int argc, char** argv) {
    const int code = Run(argc, argv);
    if (const int failed = engine::WriteFailures(); failed > 0 && code == 0) {
        std::fprintf(stderr, "nestwork: %d write%s failed (see the messages above)\n", failed, failed == 1 ? "" : "s");
        return EXIT_WRITE_FAILED;
    }
    return code;
}
