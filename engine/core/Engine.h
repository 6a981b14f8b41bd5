#pragma once
// Engine: everything of one run (scenes, time, systems, routines, log records, per-run storage).
//
// The frame. One Step(dt) is, in this order:
//   1. Time: unscaled delta = dt (or 1 / captureFramerate); scaled delta = delta x timeScale,
//      clamped to maximumDeltaTime; game, unscaled and real time advance.
//   2. Input: systems turn platform or injected events into finger states   (System::Input)
//   3. Start: components created since the last pass, enabled and active, get Start, in
//      creation order. Components created during this frame wait for the next pass.
//   4. Fixed steps, as many as the accumulated scaled time holds, each: FixedUpdate of every
//      component; routines waiting for the fixed step resume; physics step and contact
//      callbacks                                                               (System::FixedStep)
//   5. Touch dispatch: finger events, selectables and buttons                (System::TouchDispatch)
//   6. Update of every started, enabled component on an active object, in creation order.
//   7. Routines waiting for the next frame or for elapsed time resume.
//   8. Tweens and delayed calls advance                                      (System::Tweens)
//   9. LateUpdate; then late systems: virtual-camera brain, UI layout        (System::Late)
//  10. Render (windowed only) (System::Render); OnGUI of components; overlay  (System::Overlay)
//  11. Routines waiting for the end of the frame resume.
//  12. Destruction: objects and components destroyed during the frame go (OnDisable, OnDestroy,
//      children first) and references to them become none; then a queued scene load runs.
// Each step is timed every frame: Profile() (FrameProfile.h).
//
// Only one Engine is current at a time (the last constructed that is still alive); class-wide
// look-ups of game code (singletons, Time, Random) go through Engine::Current().
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/FrameProfile.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/prefs/SaveDurability.h"
#include "engine/routine/Routine.h"

namespace engine {

class Component;
class GameObject;
class Scene;
class Engine;
class Preferences;
class StateHasher;

// A subsystem of the engine (physics, input, tweens, UI, renderer …). Systems are created on
// first use through Engine::GetSystem<T>() and run their phases in order of Priority().
class System {
public:
    virtual ~System() = default;
    virtual int Priority() const { return 0; }  // lower runs first within a phase
    virtual void Input() {}
    virtual void FixedStep(float fixedDeltaTime) {}
    virtual void TouchDispatch() {}
    virtual void Tweens(float deltaTime, float unscaledDeltaTime) {}
    virtual void Late() {}
    virtual void Render() {}
    virtual void Overlay() {}
    virtual void EndOfFrame() {}
    // An object is about to be destroyed (before its components' OnDestroy).
    virtual void OnObjectDestroyed(GameObject& object) {}
    virtual void OnComponentDestroyed(Component& component) {}
    // The state this system adds to a state snapshot (StateHash.h): a name (nullptr: none) and
    // what it hashes. Only simulated state that a replay must reproduce, never timings or caches.
    virtual const char* StateName() const { return nullptr; }
    virtual void HashState(StateHasher& hasher) const {}
};

struct EngineOptions {
    std::string dataFolder;  // preferences and saved data; empty: the user's data folder
    // Scratch only for a data folder the run made for itself and removes at its end.
    SaveDurability saveDurability = SaveDurability::Durable;
    bool headless = true;
    bool developmentMode = false;
    uint32_t seed = 0;  // 0: random seed
    // False: the frame's steps are not timed and Profile() stays empty (for runs that nobody
    // watches, such as the headless automatic player: thirteen clock reads a frame saved).
    bool frameProfile = true;
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const engine::Engine&) = delete;
    engine::Engine& operator=(const engine::Engine&) = delete;

    // The engine of the run in progress. Fatal when none exists.
    static engine::Engine& Current();
    static engine::Engine* CurrentOrNull();

    // Advances one frame of dt seconds (see the frame order above).
    void Step(float dt);
    // Steps n frames of dt seconds each.
    void StepFrames(int n, float dt = 1.0f / 60.0f);

    engine::Time& Time() { return _time; }
    engine::Application& Application() { return _application; }
    engine::Screen& Screen() { return _screen; }
    engine::SceneManager& SceneManager() { return *_sceneManager; }
    Scene& ActiveScene();
    LogBook& LogRecords() { return _log; }
    const EngineOptions& Options() const { return _options; }
    std::mt19937& Rng() { return _rng; }
    // The seed the random generator started from: EngineOptions::seed, or the random one drawn
    // when that was 0 (what a recording keeps so that a replay draws the same numbers).
    uint32_t Seed() const { return _seed; }
    // The preferences store of this run, opened on first use in the data folder
    // (EngineOptions::dataFolder, else the user's data folder).
    Preferences& Prefs();
    // The folder of saved data of this run (created on first use of the store).
    const std::string& DataFolder() const { return _application.persistentDataPath; }

    // The system of type T, created on first use.
    template <class T>
    T& GetSystem() {
        auto it = _systems.find(std::type_index(typeid(T)));
        if (it != _systems.end()) return static_cast<T&>(*it->second);
        auto sys = std::make_unique<T>(*this);
        T& ref = *sys;
        InsertSystem(std::type_index(typeid(T)), std::move(sys));
        return ref;
    }
    template <class T>
    T* FindSystem() {
        auto it = _systems.find(std::type_index(typeid(T)));
        return it == _systems.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // Per-run storage for class-wide state of game classes: one T per run, made on first use.
    template <class T>
    T& Storage() {
        auto& slot = _storage[StorageKey<T>()];
        if (!slot) slot = std::shared_ptr<void>(new T(), [](void* p) { delete static_cast<T*>(p); });
        return *static_cast<T*>(slot.get());
    }

    // Destruction. Destroy queues for the end of the frame (children too); DestroyImmediate
    // destroys now. Destroying a Transform is refused (destroy its object).
    void Destroy(GameObject* object, float delaySeconds = 0.0f);
    void Destroy(Component* component);
    void DestroyImmediate(GameObject* object);
    void DestroyImmediate(Component* component);

    // First T on an active object of the loaded scenes (hierarchy order; the active scene first),
    // or nullptr. With includeInactive, objects that are inactive count too.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) {
        T* found = nullptr;
        ForEachComponent(includeInactive, [&](Component& c) {
            if (auto* t = dynamic_cast<T*>(&c)) {
                found = t;
                return false;
            }
            return true;
        });
        return found;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
        std::vector<T*> out;
        ForEachComponent(includeInactive, [&](Component& c) {
            if (auto* t = dynamic_cast<T*>(&c)) out.push_back(t);
            return true;
        });
        return out;
    }
    // Visits every component of the loaded scenes; the visitor returns false to stop.
    void ForEachComponent(bool includeInactive, const std::function<bool(Component&)>& visit);
    // First object with this name in the loaded scenes, active ones only.
    GameObject* FindObject(const std::string& name);
    std::vector<GameObject*> FindObjectsWithTag(const std::string& tag);

    RoutineScheduler& Routines() { return *_routines; }

    // How long each step of the frame took: the last frame and a running average (FrameProfile.h).
    const FrameProfile& Profile() const { return _profile; }

    // Number of components that get per-frame updates (for diagnostics and benchmarks).
    size_t UpdateListSize() const { return _hookLists[UPDATE_HOOK].size(); }
    // Sizes of the FixedUpdate, Update, LateUpdate and OnGUI dispatch lists (0..3, as numbered in
    // detail::ComponentHooks): the components whose class overrides that hook.
    size_t DispatchListSize(int hook) const { return _hookLists[hook].size(); }

    // Activates several inactive objects as one step (scene loads): every object of their
    // subtrees is active in the hierarchy before the first Awake runs, so an Awake can find
    // objects of later roots; the wake calls then go root by root, parents first.
    void ActivateTogether(const std::vector<GameObject*>& objects);

    // Scaled seconds carried over to the next frame's fixed steps (part of the state snapshot).
    double FixedTimeAccumulated() const { return _fixedAccumulator; }
    // Visits the systems that hash a part of the state (System::StateName not null), by priority.
    void ForEachSystemState(const std::function<void(const System&)>& visit) const {
        for (const System* s : _systemOrder)
            if (s->StateName()) visit(*s);
    }

    // A number that changes whenever the structure of the scenes changes: an object made,
    // destroyed, re-parented, moved among its siblings, activated or deactivated, or a component
    // added, destroyed, enabled or disabled. Caches of derived state (the UI layout) compare it.
    uint64_t StructureVersion() const { return _structureVersion; }

    // Called by GameObject and Component; not for game code.
    void NoteStructureChange() { ++_structureVersion; }
    void AwakeComponent(Component& c);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void NotifyActiveChanged(GameObject& object, bool nowActive);

private:
    void InsertSystem(std::type_index type, std::unique_ptr<System> system);
    const std::vector<System*>& Systems();
    template <class F>
    void ForEachSystem(F&& f);
    void RunStartPass();
    void RunFixedStep(float fixedDt);
    void FlushDestroyed();
    void DestroyObjectNow(GameObject* object);
    void DestroyComponentNow(Component* component);
    // The end of a live component: routines stop, OnDisable and OnDestroy (when it woke), systems
    // hear of it, and it leaves the dispatch lists. Its object still owns it.
    void TearDownComponent(Component& c);
    void RemoveFromUpdateList(Component& c);
    void RegisterHooks(Component& c);
    template <class F>
    void ForEachUpdatable(int hook, F&& f);
    static constexpr int FIXED_HOOK = 0, UPDATE_HOOK = 1, LATE_HOOK = 2, GUI_HOOK = 3;

    EngineOptions _options;
    engine::Time _time;
    engine::Application _application;
    engine::Screen _screen;
    LogBook _log;
    std::mt19937 _rng;
    uint32_t _seed = 0;
    std::unique_ptr<RoutineScheduler> _routines;
    std::unique_ptr<engine::SceneManager> _sceneManager;
    std::unique_ptr<Preferences> _prefs;
    std::unordered_map<std::type_index, std::unique_ptr<System>> _systems;
    std::vector<System*> _systemOrder;
    std::vector<System*> _systemSnapshot;
    bool _systemsChanged = false;
    int _systemLoops = 0;
    // Keyed by an address unique to each type, not by typeid: the state types are often structs
    // in an anonymous namespace, and two of the same name in different files (each file's
    // "Registration") are different types whose type_info compares equal under clang with
    // libstdc++, which would hand both the same storage.
    template <class T>
    static const void* StorageKey() {
        static constexpr char key = 0;
        return &key;
    }
    std::unordered_map<const void*, std::shared_ptr<void>> _storage;
    // Awoken components that override FixedUpdate / Update / LateUpdate / OnGUI, each list in
    // creation order (nullptr: gone, compacted at the end of the frame).
    std::vector<Component*> _hookLists[4];
    FrameProfile _profile;
    uint64_t _structureVersion = 1;
    std::vector<Ref<Component>> _startQueue;
    std::vector<Ref<Component>> _startPassQueue;  // the start pass's copy, storage kept between frames
    struct PendingObject {
        Ref<GameObject> object;
        double atTime;
    };
    std::vector<PendingObject> _pendingObjects;
    std::vector<Ref<Component>> _pendingComponents;
    double _fixedAccumulator = 0.0;
    int _updateIterating = 0;
    bool _listsHaveHoles = false;
    engine::Engine* _previous = nullptr;
};

// Shortcuts for game code, through Engine::Current().
void Destroy(GameObject* object, float delaySeconds = 0.0f);
void Destroy(Component* component);
void DestroyImmediate(GameObject* object);
engine::Time& GameTime();

}  // namespace engine
