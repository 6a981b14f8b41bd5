/*
 * Keeps one running byte total per owner and reads the C heap's own figures beside them. Callers
 * report gains and losses through Add; DriverMemoryScope combines both sources and charges to
 * GlDriver the heap growth that the other owners did not report. The totals and the tracking
 * switch are process-wide atomics.
 */
#include "engine/core/MemoryTally.h"

#include <atomic>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {
namespace {

std::atomic<int64_t> g_bytes[MemoryTally::OWNER_COUNT];
std::atomic<bool> g_driverTracking{false};

// A value outside the enum is counted under index 0 (TexturesCpu), so it cannot index past the
// array.
int Index(MemoryOwner owner) {
    const int i = static_cast<int>(owner);
    return i >= 0 && i < MemoryTally::OWNER_COUNT ? i : 0;
}

}  // namespace

void MemoryTally::Add(MemoryOwner owner, int64_t bytes) {
    // Relaxed order is enough: each total stands alone and no other data is published through it.
    g_bytes[Index(owner)].fetch_add(bytes, std::memory_order_relaxed);
}

int64_t MemoryTally::Bytes(MemoryOwner owner) {
    return g_bytes[Index(owner)].load(std::memory_order_relaxed);
}

const char* MemoryTally::Key(MemoryOwner owner) {
    switch (owner) {
        case MemoryOwner::TexturesCpu:
            return "textures_cpu";
        case MemoryOwner::TexturesGpu:
            return "textures_gpu";
        case MemoryOwner::MeshesCpu:
            return "meshes_cpu";
        case MemoryOwner::MeshesGpu:
            return "meshes_gpu";
        case MemoryOwner::ShadowMap:
            return "shadow_map";
        case MemoryOwner::Fonts:
            return "fonts";
        case MemoryOwner::Audio:
            return "audio";
        case MemoryOwner::Physics:
            return "physics";
        case MemoryOwner::GlDriver:
            return "gl_driver";
    }
    return "unknown";
}

int64_t MemoryTally::HeapInUse() {
#if defined(__GLIBC__)
    const struct mallinfo2 info = mallinfo2();
    // hblkhd adds the blocks glibc maps separately with mmap, so large allocations are counted
    // too.
    return static_cast<int64_t>(info.uordblks + info.hblkhd);
#else
    return 0;
#endif
}

int64_t MemoryTally::HeapFree() {
#if defined(__GLIBC__)
    const struct mallinfo2 info = mallinfo2();
    return static_cast<int64_t>(info.fordblks);
#else
    return 0;
#endif
}

void MemoryTally::TrimHeap() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void MemoryTally::SetDriverTracking(bool on) {
    g_driverTracking.store(on, std::memory_order_relaxed);
}

bool MemoryTally::DriverTracking() {
    return g_driverTracking.load(std::memory_order_relaxed);
}

int64_t MemoryTally::OwnedBytes() {
    int64_t sum = 0;
    for (int i = 0; i < OWNER_COUNT; ++i)
        if (i != static_cast<int>(MemoryOwner::GlDriver)) sum += g_bytes[i].load(std::memory_order_relaxed);
    return sum;
}

// _on is fixed here so the destructor makes the same choice even if tracking is switched in
// between; otherwise it could subtract baselines that were not taken.
DriverMemoryScope::DriverMemoryScope() : _on(MemoryTally::DriverTracking()) {
    if (!_on) return;
    _heap = MemoryTally::HeapInUse();
    _owned = MemoryTally::OwnedBytes();
}

DriverMemoryScope::~DriverMemoryScope() {
    if (!_on) return;
    const int64_t grown = MemoryTally::HeapInUse() - _heap;
    const int64_t owned = MemoryTally::OwnedBytes() - _owned;
    // If the heap grew by 500 bytes while the other owners added 300, GlDriver gains 200. The
    // difference can be negative, which lowers the total.
    MemoryTally::Add(MemoryOwner::GlDriver, grown - owned);
}

}  // namespace engine
