/*
 * Adds up loading time per phase across threads. Each LoadTimer links itself to the enclosing
 * timer on its thread, and on destruction it charges its phase with its own share and reports its
 * full time outwards.
 */
#include "engine/core/LoadProfile.h"

#include <atomic>
#include <cstdint>

namespace engine {
namespace {

// Whole nanoseconds, so concurrent additions are single atomic operations; relaxed order is enough
// because no other data depends on these totals.
std::atomic<int64_t> g_nanos[LoadProfile::PHASE_COUNT];
std::atomic<bool> g_enabled{false};
thread_local LoadTimer* t_innermost = nullptr;

// A value outside the enum falls back to slot 0, keeping the array access in bounds.
int Index(LoadPhase phase) {
    const int i = static_cast<int>(phase);
    return i >= 0 && i < LoadProfile::PHASE_COUNT ? i : 0;
}

}  // namespace

void LoadProfile::SetEnabled(bool on) {
    g_enabled.store(on, std::memory_order_relaxed);
}

bool LoadProfile::Enabled() {
    return g_enabled.load(std::memory_order_relaxed);
}

double LoadProfile::Seconds(LoadPhase phase) {
    return static_cast<double>(g_nanos[Index(phase)].load(std::memory_order_relaxed)) * 1e-9;
}

void LoadProfile::Add(LoadPhase phase, double seconds) {
    g_nanos[Index(phase)].fetch_add(static_cast<int64_t>(seconds * 1e9), std::memory_order_relaxed);
}

const char* LoadProfile::Key(LoadPhase phase) {
    switch (phase) {
        case LoadPhase::FileRead:
            return "file_read";
        case LoadPhase::JsonParse:
            return "json_parse";
        case LoadPhase::ObjectsRead:
            return "objects_read";
        case LoadPhase::Instantiate:
            return "instantiate";
        case LoadPhase::ModelDecode:
            return "model_decode";
        case LoadPhase::ImageDecode:
            return "image_decode";
        case LoadPhase::MeshUpload:
            return "mesh_upload";
        case LoadPhase::TextureUpload:
            return "texture_upload";
        case LoadPhase::ShaderCompile:
            return "shader_compile";
        case LoadPhase::FirstDraw:
            return "first_draw";
    }
    return "unknown";
}

// The enabled state is fixed here for the timer's lifetime, so switching the profile midway cannot
// leave the chain half linked.
LoadTimer::LoadTimer(LoadPhase phase) : _phase(phase), _on(LoadProfile::Enabled()) {
    if (!_on) return;
    _outer = t_innermost;
    t_innermost = this;
    _start = std::chrono::steady_clock::now();
}

LoadTimer::~LoadTimer() {
    if (!_on) return;
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - _start).count();
    // If 10 ms contain a nested 4 ms, the outer phase gets 6 and the inner 4. The full elapsed
    // time is passed outwards, so deeper levels are subtracted once.
    LoadProfile::Add(_phase, elapsed - _inner);
    if (_outer) _outer->_inner += elapsed;
    // Restoring the outer timer relies on timers ending in reverse order of creation, as scoped
    // locals do.
    t_innermost = _outer;
}

}  // namespace engine
