#pragma once
// MemoryTally: the bytes the engine holds, counted by owner at the places that make and free them,
// so a memory figure can be explained without a profiler.
//
//   TexturesCpu  texture pixels kept in memory (decoded images, generated textures)
//   TexturesGpu  the renderer's GPU copies of textures, mip levels included (a software driver
//                such as Mesa's llvmpipe keeps them in the process)
//   MeshesCpu    mesh vertex streams and indices kept in memory
//   MeshesGpu    the renderer's vertex and index buffers
//   ShadowMap    the light's depth texture (made at the first frame that draws shadows)
//   Fonts        font atlases' glyph tables and kerning, and font files kept for them
//   Audio        sounds decoded for the mixer
//   Physics      Bullet's allocations (pools, broadphase, shapes, bodies, manifolds)
//   GlDriver     heap growth inside the renderer's GL calls that no owner above accounts for: the
//                driver's compiled shaders and their variants, its state; counted only while
//                SetDriverTracking is on (it walks the heap's statistics around every frame)
//
// Process-wide (every Engine of the process together, like the resident memory it explains) and
// safe from any thread. Each figure is the live total: Add with a negative count on release.
#include <cstdint>

namespace engine {

enum class MemoryOwner : int {
    TexturesCpu = 0,
    TexturesGpu,
    MeshesCpu,
    MeshesGpu,
    ShadowMap,
    Fonts,
    Audio,
    Physics,
    GlDriver,
};

class MemoryTally {
public:
    static constexpr int OWNER_COUNT = 9;

    // Adds bytes (negative: released) to owner's total.
    static void Add(MemoryOwner owner, int64_t bytes);
    // The owner's live total in bytes.
    static int64_t Bytes(MemoryOwner owner);
    // The owner's name as a key ("textures_cpu": lower case, words joined by underscores).
    static const char* Key(MemoryOwner owner);

    // Bytes the C heap hands out now (glibc: mallinfo2's in-use figures; 0 where unknown).
    static int64_t HeapInUse();
    // Bytes the C heap holds from the system but has free (glibc; 0 where unknown).
    static int64_t HeapFree();
    // Gives free heap pages back to the system (glibc's malloc_trim; nothing elsewhere).
    static void TrimHeap();

    // Turns the GlDriver count on or off (off by default: it costs a heap walk per frame).
    static void SetDriverTracking(bool on);
    static bool DriverTracking();
    // Sum of every owner's total except GlDriver: what a driver bracket subtracts.
    static int64_t OwnedBytes();
};

// Counts the heap growth between its construction and destruction as GlDriver bytes, less what the
// other owners counted meanwhile. Does nothing while driver tracking is off.
class DriverMemoryScope {
public:
    DriverMemoryScope();
    ~DriverMemoryScope();
    DriverMemoryScope(const DriverMemoryScope&) = delete;
    DriverMemoryScope& operator=(const DriverMemoryScope&) = delete;

private:
    bool _on;
    int64_t _heap = 0, _owned = 0;
};

}  // namespace engine
