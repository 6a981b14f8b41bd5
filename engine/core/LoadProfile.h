#pragma once
// LoadProfile: where loading time goes, by phase, so a slow start can be explained without a
// profiler. The places that do each kind of work hold a LoadTimer; a timer inside another counts
// for its own phase only (the outer one's time is its own work without the inner one's), so the
// phases add up to the time spent under any timer.
//
//   FileRead       reading asset files whole (FileBytes)
//   JsonParse      parsing JSON documents (scenes, templates, materials, data assets)
//   ObjectsRead    building game objects and components from those documents (scenes and
//                  template prototypes)
//   Instantiate    copying template prototypes into a scene (a level's objects)
//   ModelDecode    reading glTF models into their prototypes and meshes
//   ImageDecode    decoding PNG and JPEG images
//   MeshUpload     building vertex streams and giving them to the GPU
//   TextureUpload  giving texture pixels (and mip levels) to the GPU
//   ShaderCompile  compiling and linking shader programs
//   FirstDraw      the draw calls of the first frame that shows the scene: a driver compiles its
//                  shader variants for each new state then (under llvmpipe, LLVM's code generator)
//
// Off by default (a timer then costs one relaxed load): a benchmark turns it on. Process-wide and
// safe from any thread; nesting is tracked per thread.
#include <chrono>

namespace engine {

enum class LoadPhase : int {
    FileRead = 0,
    JsonParse,
    ObjectsRead,
    Instantiate,
    ModelDecode,
    ImageDecode,
    MeshUpload,
    TextureUpload,
    ShaderCompile,
    FirstDraw,
};

class LoadProfile {
public:
    static constexpr int PHASE_COUNT = 10;

    static void SetEnabled(bool on);
    static bool Enabled();
    // Seconds counted for `phase` so far (its own work, without timers nested in it).
    static double Seconds(LoadPhase phase);
    // The phase's name as a key ("file_read": lower case, words joined by underscores).
    static const char* Key(LoadPhase phase);
    // Adds seconds to a phase (LoadTimer does this).
    static void Add(LoadPhase phase, double seconds);
};

// Times its own scope for `phase` while the profile is enabled, less what timers opened inside it
// on the same thread counted.
class LoadTimer {
public:
    explicit LoadTimer(LoadPhase phase);
    ~LoadTimer();
    LoadTimer(const LoadTimer&) = delete;
    LoadTimer& operator=(const LoadTimer&) = delete;

private:
    LoadPhase _phase;
    bool _on;
    LoadTimer* _outer = nullptr;
    std::chrono::steady_clock::time_point _start;
    double _inner = 0.0;  // seconds of the timers nested in this one
};

}  // namespace engine
