#pragma once
// StateHash: a fingerprint of a run's simulated state, for checking that a replay reproduces a
// recorded run bit for bit (engine/input/InputRecorder.h, InputReplayer.h).
//
//     engine::StateSnapshot s = engine::SnapshotState(engine);
//     s.total                        // one 64-bit hash of everything below
//     s.objects[i] = {path, hash}    // every object of the loaded scenes, hierarchy order
//     s.parts[j] = {name, hash}      // "time", "random", then each system that hashes its state
//
// An object's hash covers its name, tag, layer, active flag, local position, rotation and scale
// (the exact bits of each float) and the type and enabled flag of each component, in order; not
// its children (each has its own entry), so the first differing entry names the object that
// differs. Paths are "scene/root/child", a repeated name among siblings numbered "name#2", "#3"...
// Systems add their part by overriding System::StateName and System::HashState (the physics world
// its bodies' velocities, the input system its fingers, the tween scheduler its running tweens).
//
// Hashes are FNV-1a, 64 bits: a checksum for equality, not a cryptographic digest. Taking a
// snapshot reads the scenes and changes nothing (the random generator is copied, not drawn from);
// it costs a walk over every object and component, so recorders take one every N frames.
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Engine;
class GameObject;

// Accumulates bytes into an FNV-1a 64-bit hash. Floats are hashed by their bits.
class StateHasher {
public:
    void AddBytes(const void* data, size_t size);
    void Add(bool value) { AddInt(value ? 1 : 0); }
    void AddInt(int64_t value) { AddBytes(&value, sizeof value); }
    void AddFloat(float value) { AddBytes(&value, sizeof value); }
    void AddDouble(double value) { AddBytes(&value, sizeof value); }
    // The length, then the characters (so "ab"+"c" and "a"+"bc" differ).
    void AddString(std::string_view text);
    void AddVec3(const glm::vec3& v);
    void AddQuat(const glm::quat& q);
    uint64_t Value() const { return _hash; }

private:
    uint64_t _hash = 14695981039346656037ull;
};

struct StateSnapshot {
    int64_t frame = 0;  // Time().frameCount when taken
    uint64_t total = 0;
    std::vector<std::pair<std::string, uint64_t>> objects;  // hierarchy order
    std::vector<const GameObject*> objectPointers;          // the same objects; valid until the scene changes
    std::vector<std::pair<std::string, uint64_t>> parts;    // "time", "random", systems by priority
};

// The state of every loaded scene, inactive objects included, and of the engine's own clocks,
// random generator and systems.
StateSnapshot SnapshotState(Engine& engine);

// 16 lower-case hex digits; and back (false when `text` is not 1-16 hex digits).
std::string HashToHex(uint64_t hash);
bool HashFromHex(std::string_view text, uint64_t& hash);

}  // namespace engine
