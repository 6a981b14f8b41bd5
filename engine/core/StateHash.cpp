/*
 * Reduces the engine's state to 64-bit numbers that two runs can compare. SnapshotState walks the
 * root objects of the loaded scenes, and AddObject descends from there, appending a path, a hash
 * and a pointer per object. The clocks, the random generator and the systems follow as named
 * parts. Each entry has its own StateHasher, so a difference shows in that entry and in the total
 * without disturbing its neighbours.
 */
#include "engine/core/StateHash.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

constexpr uint64_t FNV_PRIME = 1099511628211ull;

uint64_t ObjectHash(const GameObject& object) {
    StateHasher h;
    h.AddString(object.Name());
    h.AddString(object.Tag());
    h.AddInt(object.Layer());
    h.Add(object.ActiveSelf());
    const Transform* t = object.transform();
    // Local values keep a moved parent from changing its children's hashes as well.
    h.AddVec3(t->LocalPosition());
    h.AddQuat(t->LocalRotation());
    h.AddVec3(t->LocalScale());
    for (const auto& c : object.Components()) {
        // The transform's values are already in the hash, so it adds no type name or enabled flag
        // here.
        if (c.get() == t) continue;
        h.AddString(c->TypeName());
        h.Add(c->IsEnabled());
    }
    return h.Value();
}

// Parents come before their children, and both vectors grow together, so index i means the same
// object in each.
void AddObject(const GameObject& object, const std::string& path, StateSnapshot& out) {
    out.objects.emplace_back(path, ObjectHash(object));
    out.objectPointers.push_back(&object);
    std::map<std::string, int> seen;  // names among these siblings, for "#2", "#3"
    const int n = object.ChildCount();
    for (int i = 0; i < n; ++i) {
        const GameObject* child = object.Child(i);
        // Children A, B, A get paths ending in A, B and A#2.
        const int k = ++seen[child->Name()];
        AddObject(*child, path + "/" + child->Name() + (k > 1 ? "#" + std::to_string(k) : ""), out);
    }
}

}  // namespace

// Bytes go in as they lie in memory, so 0.0f and -0.0f hash differently although they compare
// equal.
void StateHasher::AddBytes(const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        _hash ^= p[i];
        _hash *= FNV_PRIME;
    }
}

void StateHasher::AddString(std::string_view text) {
    AddInt(static_cast<int64_t>(text.size()));
    AddBytes(text.data(), text.size());
}

void StateHasher::AddVec3(const glm::vec3& v) {
    AddFloat(v.x);
    AddFloat(v.y);
    AddFloat(v.z);
}

void StateHasher::AddQuat(const glm::quat& q) {
    AddFloat(q.w);
    AddFloat(q.x);
    AddFloat(q.y);
    AddFloat(q.z);
}

StateSnapshot SnapshotState(Engine& engine) {
    StateSnapshot out;
    out.frame = engine.Time().frameCount;
    for (Scene* scene : engine.SceneManager().LoadedScenes()) {
        std::map<std::string, int> seen;
        for (const GameObject* root : scene->RootObjects()) {
            const int k = ++seen[root->Name()];
            AddObject(*root, scene->Name() + "/" + root->Name() + (k > 1 ? "#" + std::to_string(k) : ""), out);
        }
    }
    {
        const engine::Time& time = engine.Time();
        StateHasher h;
        h.AddInt(time.frameCount);
        h.AddDouble(time.time);
        h.AddDouble(time.unscaledTime);
        h.AddDouble(time.fixedTime);
        h.AddFloat(time.timeScale);
        h.AddFloat(time.fixedDeltaTime);
        h.AddDouble(engine.FixedTimeAccumulated());
        out.parts.emplace_back("time", h.Value());
    }
    {
        std::mt19937 copy = engine.Rng();
        StateHasher h;
        // Two outputs stand in for the generator's whole state, since equal states give equal
        // draws.
        h.AddInt(copy());
        h.AddInt(copy());
        out.parts.emplace_back("random", h.Value());
    }
    engine.ForEachSystemState([&](const System& system) {
        StateHasher h;
        system.HashState(h);
        out.parts.emplace_back(system.StateName(), h.Value());
    });
    // By name: systems are made on first use, so their order can differ between a windowed run
    // and a headless replay of it.
    std::sort(out.parts.begin(), out.parts.end());
    // Names go in with the hashes, so a renamed object or part changes the total. The hash depends
    // on order, so the parts must be sorted before this point.
    StateHasher all;
    for (const auto& [path, hash] : out.objects) {
        all.AddString(path);
        all.AddInt(static_cast<int64_t>(hash));
    }
    for (const auto& [name, hash] : out.parts) {
        all.AddString(name);
        all.AddInt(static_cast<int64_t>(hash));
    }
    out.total = all.Value();
    return out;
}

std::string HashToHex(uint64_t hash) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

bool HashFromHex(std::string_view text, uint64_t& hash) {
    // Sixteen digits fill 64 bits exactly, so the shift below cannot push a digit out.
    if (text.empty() || text.size() > 16) return false;
    uint64_t value = 0;
    for (const char c : text) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        value = value << 4 | static_cast<uint64_t>(digit);
    }
    // Written only after the whole text has parsed, so a failed call leaves the caller's value
    // alone.
    hash = value;
    return true;
}

}  // namespace engine
