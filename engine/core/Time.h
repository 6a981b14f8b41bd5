#pragma once
// Time of one engine run. Advanced once per Engine::Step (step 1 of the frame).
#include <cstdint>
#include <string>

#include "engine/core/BuildVersion.h"

namespace engine {

struct Time {
    float deltaTime = 0.0f;          // scaled frame time, seconds (the fixed step inside fixed updates)
    float unscaledDeltaTime = 0.0f;  // frame time ignoring the time scale, seconds
    float fixedDeltaTime = 0.02f;    // fixed step length, seconds
    double time = 0.0;               // game time (scaled), seconds since start
    double unscaledTime = 0.0;       // unscaled time since start, seconds
    double realtimeSinceStartup = 0.0;
    double fixedTime = 0.0;  // game time of the last fixed step
    float timeScale = 1.0f;
    float maximumDeltaTime = 1.0f / 3.0f;  // scaled frame time is clamped to this
    int captureFramerate = 0;              // > 0: every frame advances exactly 1 / rate seconds
    int64_t frameCount = 0;                // frames completed before the current one
    bool inFixedTimeStep = false;
    bool inFrame = false;  // inside Engine::Step
};

struct Application {
    std::string version = BuildVersion();
    int targetFrameRate = -1;  // -1: platform default
    int vSyncCount = 1;
    bool isEditor = false;  // development mode (--dev)
    // Built with assertions (NDEBUG not defined): the default, debug and asan presets.
    bool isDebugBuild =
#ifdef NDEBUG
        false;
#else
        true;
#endif
    // What the game runs on, fixed when it is compiled: "Android" for a build made for Android,
    // "WebGL" for the web build, "Linux" for the desktop builds (windowed and headless).
    std::string platform =
#if defined(__ANDROID__)
        "Android";
#elif defined(__EMSCRIPTEN__)
        "WebGL";
#else
            "Linux";
#endif
    bool quitRequested = false;
    int exitCode = 0;
    std::string persistentDataPath;  // folder for saved data
    std::string assetsPath = NESTWORK_ASSETS_DIR;
};

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

// Edges of the screen that the system's own furniture covers (a notch, rounded corners, a home
// indicator): pixels from each edge. Filled by the platform layer (the browser passes its
// env(safe-area-inset-*) values times the pixel ratio); a desktop window has none.
struct SafeAreaInsets {
    float left = 0.0f, right = 0.0f, bottom = 0.0f, top = 0.0f;
    bool operator==(const SafeAreaInsets&) const = default;
};

struct Screen {
    int width = 1080;
    int height = 1920;
    float dpi = 160.0f;
    ScreenOrientation orientation = ScreenOrientation::Portrait;
    SafeAreaInsets safeAreaInsets;  // pixels; see SafeAreaInsets

    // The safe area's lower-left corner and size in pixels (origin lower-left, y up): the screen
    // less its insets, never negative in size.
    float SafeX() const { return safeAreaInsets.left; }
    float SafeY() const { return safeAreaInsets.bottom; }
    float SafeWidth() const {
        const float w = static_cast<float>(width) - safeAreaInsets.left - safeAreaInsets.right;
        return w > 0.0f ? w : 0.0f;
    }
    float SafeHeight() const {
        const float h = static_cast<float>(height) - safeAreaInsets.bottom - safeAreaInsets.top;
        return h > 0.0f ? h : 0.0f;
    }
};

}  // namespace engine
