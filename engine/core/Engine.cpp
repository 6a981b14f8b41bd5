/*
 * Runs one engine instance: it steps the frame, carries components from Awake to OnDestroy and
 * searches the loaded scenes. Waking a component puts it in the dispatch lists of the hooks it
 * overrides and in the start queue; Step then drives those lists, the systems and the routines in
 * a fixed order. Destroy calls only queue, and FlushDestroyed carries them out near the end of the
 * step, while DestroyImmediate acts at once. Callbacks may create or destroy things at nearly any
 * point, so loops work on snapshots, swapped queues or indices, and dead list entries stay as null
 * holes until no update loop is running.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/QuitSignal.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/prefs/Preferences.h"

namespace engine {
namespace {
engine::Engine* g_current = nullptr;

// Makes an engine current for the duration of a call and restores the previous one.
struct CurrentScope {
    engine::Engine* saved;
    explicit CurrentScope(engine::Engine* e) : saved(g_current) { g_current = e; }
    ~CurrentScope() { g_current = saved; }
};
}  // namespace

// Becomes the current engine as soon as it is constructed and remembers the one before, which the
// destructor puts back. The random generator is seeded before the routine scheduler and the scene
// manager are made.
Engine::Engine(EngineOptions options) : _options(std::move(options)) {
    _previous = g_current;
    g_current = this;
    std::random_device rd;
    _seed = _options.seed != 0 ? _options.seed : static_cast<uint32_t>(rd());
    if (_seed == 0) _seed = 1;  // 0 means "draw one": a drawn 0 could not be replayed
    _rng.seed(_seed);
    _application.isEditor = _options.developmentMode;
    _application.persistentDataPath =
        _options.dataFolder.empty() ? Preferences::DefaultDataFolder() : _options.dataFolder;
    _routines = std::make_unique<RoutineScheduler>(*this);
    _sceneManager = std::make_unique<engine::SceneManager>(*this);
}

Engine::~Engine() {
    {
        // Current during the teardown only: the scope must end before the final reset below,
        // or it would restore this (dying) engine as the current one.
        CurrentScope scope(this);
        // Tear the scenes down with their lifecycle while every system still exists.
        for (Scene* s : _sceneManager->LoadedScenes()) {
            // Destroying a root takes it out of its scene, so the loop walks its own list of
            // roots, last one first.
            std::vector<GameObject*> roots = s->RootObjects();
            for (auto it = roots.rbegin(); it != roots.rend(); ++it) DestroyImmediate(*it);
        }
        _routines.reset();
        _sceneManager.reset();
        // The order list holds raw pointers into the map of systems, so it is emptied before the
        // map deletes them.
        _systemOrder.clear();
        _systems.clear();
        _storage.clear();
        _prefs.reset();
    }
    g_current = _previous == this ? nullptr : _previous;
}

engine::Engine& Engine::Current() {
    if (!g_current) {
        Log::Error("No engine is running: create an engine::Engine before using game objects");
        std::abort();
    }
    return *g_current;
}

engine::Engine* Engine::CurrentOrNull() {
    return g_current;
}

Scene& Engine::ActiveScene() {
    return _sceneManager->ActiveScene();
}

// The store opens at the first call with the data path of that moment; changing persistentDataPath
// later does not move a store that is already open.
Preferences& Engine::Prefs() {
    if (!_prefs)
        _prefs = std::make_unique<Preferences>(_application.persistentDataPath, _options.saveDurability);
    return *_prefs;
}

void Engine::InsertSystem(std::type_index type, std::unique_ptr<System> system) {
    System* raw = system.get();
    _systems.emplace(type, std::move(system));
    // upper_bound places a new system after those of equal priority, so ties run in creation
    // order: with priorities 0, 10, 10, a new 10 goes last and a new 5 goes second. The binary
    // search relies on the list being sorted, so a system's Priority() must not change once it is
    // inserted.
    auto it = std::upper_bound(_systemOrder.begin(), _systemOrder.end(), raw,
                               [](System* a, System* b) { return a->Priority() < b->Priority(); });
    _systemOrder.insert(it, raw);
    _systemsChanged = true;
}

template <class F>
void Engine::ForEachSystem(F&& f) {
    // Loops can nest, for example when a callback inside a phase destroys an object and the
    // systems are told. The counter keeps the snapshot from being replaced until the outermost
    // loop ends.
    const std::vector<System*>& list = Systems();
    ++_systemLoops;
    for (System* s : list) f(*s);
    --_systemLoops;
}

const std::vector<System*>& Engine::Systems() {
    // Phases loop over a snapshot, so a system created during a phase (first use from a
    // callback) joins at the next phase instead of invalidating the running loop.
    if (_systemsChanged && _systemLoops == 0) {
        _systemSnapshot = _systemOrder;
        _systemsChanged = false;
    }
    return _systemSnapshot;
}

template <class F>
void Engine::ForEachUpdatable(int hook, F&& f) {
    // While this count is above zero FlushDestroyed does not compact the lists, so the indices
    // used here stay valid.
    ++_updateIterating;
    std::vector<Component*>& list = _hookLists[hook];
    // The length is taken once: components woken by a callback are appended past n and wait for
    // the next pass. The list is indexed afresh on each turn because such an append can reallocate
    // its storage.
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        // The flags are joined with & rather than &&, which reads them all and leaves one branch
        // for the four tests. A null entry is a component destroyed since the last compaction.
        if (c && c->_started & c->_enabled & c->_objectActive & !c->_destroyed) f(*c);
    }
    --_updateIterating;
}

void Engine::StepFrames(int n, float dt) {
    for (int i = 0; i < n; ++i) Step(dt);
}

void Engine::Step(float dt) {
    // Callbacks that go through Engine::Current() during this frame reach this engine, even if
    // another one was current before the call.
    CurrentScope scope(this);
    if (QuitSignalled()) _application.quitRequested = true;  // SIGTERM / SIGINT (QuitSignal.h)
    // The frame profile: one clock read at the start and one at the end of each step.
    using Clock = std::chrono::steady_clock;
    std::array<double, FrameProfile::STEP_COUNT> stepSeconds{};
    const bool profiling = _options.frameProfile;
    Clock::time_point lap = profiling ? Clock::now() : Clock::time_point();
    auto done = [&](FrameStep step) {
        if (!profiling) return;
        const Clock::time_point now = Clock::now();
        stepSeconds[static_cast<int>(step)] = std::chrono::duration<double>(now - lap).count();
        lap = now;
    };
    _time.inFrame = true;
    // 1. Time.
    const float delta = _time.captureFramerate > 0 ? 1.0f / static_cast<float>(_time.captureFramerate) : dt;
    _time.unscaledDeltaTime = delta;
    // The clamp comes before the scale: with a delta of 0.5, a maximum of 0.1 and a time scale of
    // 2, the scaled delta is 0.2. Unscaled time still advances by the full 0.5.
    _time.deltaTime = std::min(delta, _time.maximumDeltaTime) * _time.timeScale;
    _time.time += _time.deltaTime;
    _time.unscaledTime += delta;
    // Advances by the frame's delta and not by a clock, so it follows the steps the caller asks
    // for.
    _time.realtimeSinceStartup += delta;
    const float frameDelta = _time.deltaTime;
    done(FrameStep::Time);

    // 2. Input.
    ForEachSystem([&](System& s) { s.Input(); });
    done(FrameStep::Input);
    // 3. Start.
    RunStartPass();
    done(FrameStep::Start);
    // 4. Fixed steps.
    _fixedAccumulator += frameDelta;
    const double fixedDt = _time.fixedDeltaTime;
    // With a fixed step of 0.02 and an empty accumulator, a frame of 0.05 runs two steps and
    // carries 0.01 over; the next such frame holds 0.06 and runs three. The small tolerance stops
    // rounding from pushing a step that is due into the next frame, and can leave the accumulator
    // a hair below zero. A fixed step of zero or less runs nothing, where it would otherwise loop
    // forever.
    while (fixedDt > 0 && _fixedAccumulator + 1e-9 >= fixedDt) {
        _fixedAccumulator -= fixedDt;
        RunFixedStep(static_cast<float>(fixedDt));
    }
    // RunFixedStep sets deltaTime to the fixed step; the phases from here on need the frame's own
    // value back.
    _time.deltaTime = frameDelta;
    done(FrameStep::FixedSteps);
    // 5. Touch dispatch.
    ForEachSystem([&](System& s) { s.TouchDispatch(); });
    done(FrameStep::TouchDispatch);
    // 6. Update.
    ForEachUpdatable(UPDATE_HOOK, [](Component& c) { c.Update(); });
    done(FrameStep::Update);
    // 7. Routines waiting for a frame or for time.
    _routines->ResumeFrameWaits();
    done(FrameStep::Routines);
    // 8. Tweens.
    ForEachSystem([&](System& s) { s.Tweens(_time.deltaTime, _time.unscaledDeltaTime); });
    done(FrameStep::Tweens);
    // 9. Late update and late systems.
    ForEachUpdatable(LATE_HOOK, [](Component& c) { c.LateUpdate(); });
    ForEachSystem([&](System& s) { s.Late(); });
    done(FrameStep::Late);
    // 10. Render, then the overlay pass.
    ForEachSystem([&](System& s) { s.Render(); });
    ForEachUpdatable(GUI_HOOK, [](Component& c) { c.OnGUI(); });
    ForEachSystem([&](System& s) { s.Overlay(); });
    done(FrameStep::RenderAndGUI);
    // 11. End of frame.
    _routines->ResumeEndOfFrame();
    ForEachSystem([&](System& s) { s.EndOfFrame(); });
    done(FrameStep::EndOfFrame);
    // 12. Destruction, then a queued scene load.
    FlushDestroyed();
    _sceneManager->ProcessPendingLoad();
    // Whatever was queued for destruction during the load goes now instead of a frame later.
    FlushDestroyed();
    done(FrameStep::Destruction);
    if (profiling) _profile.Add(stepSeconds);
    _time.inFrame = false;
    ++_time.frameCount;
}

void Engine::RunStartPass() {
    // The queue's storage moves back and forth between the two lists: no allocation per frame.
    std::vector<Ref<Component>>& queue = _startPassQueue;
    queue.clear();
    // After the swap, components woken inside a Start callback land in the emptied _startQueue and
    // so wait for the next frame's pass.
    queue.swap(_startQueue);
    for (Ref<Component>& ref : queue) {
        Component* c = ref.Get();
        if (!c || c->_destroyed || c->_started) continue;
        if (c->IsActiveAndEnabled()) {
            // Set before the call, so the component already counts as started while its own Start
            // runs.
            c->_started = true;
            c->Start();
        } else {
            _startQueue.push_back(ref);  // starts when it is first enabled on an active object
        }
    }
}

void Engine::RunFixedStep(float fixedDt) {
    _time.inFixedTimeStep = true;
    // Code that reads deltaTime inside a fixed step gets the length of that step.
    _time.deltaTime = fixedDt;
    _time.fixedTime += fixedDt;
    _routines->NotifyFixedStep();
    ForEachUpdatable(FIXED_HOOK, [](Component& c) { c.FixedUpdate(); });
    _routines->ResumeFixedUpdate();
    ForEachSystem([&](System& s) { s.FixedStep(fixedDt); });
    _time.inFixedTimeStep = false;
}

// Wakes a component at most once; transforms are left out and so get no Awake, no Start and no
// place in the dispatch lists. The component is listed and queued before its Awake runs, so it
// comes ahead of any component that its Awake adds.
void Engine::AwakeComponent(Component& c) {
    if (c._awoken || c._destroyed) return;
    if (dynamic_cast<Transform*>(&c)) return;
    c._awoken = true;
    c._objectActive = c._gameObject->_activeInHierarchy;
    RegisterHooks(c);
    _startQueue.push_back(Ref<Component>(&c));
    c.Awake();
    // Tested again after Awake, which may have disabled the component, destroyed it or deactivated
    // its object.
    if (!c._destroyed && c._enabled && c._gameObject->_activeInHierarchy) EnableComponent(c);
}

void Engine::RegisterHooks(Component& c) {
    // The dispatch lists are numbered as the hook bits.
    static_assert(FIXED_HOOK == detail::ComponentHooks::FIXED_UPDATE &&
                  UPDATE_HOOK == detail::ComponentHooks::UPDATE &&
                  LATE_HOOK == detail::ComponentHooks::LATE_UPDATE &&
                  GUI_HOOK == detail::ComponentHooks::ON_GUI);
    for (int hook = 0; hook < 4; ++hook) {
        // A mask of 0b0010 enters the component in the Update list alone and leaves its other
        // three slots at -1. The mask is read only here, so it has to be set before the component
        // wakes.
        if (!(c._hookMask & (1u << hook))) continue;
        c._hookSlots[hook] = static_cast<int32_t>(_hookLists[hook].size());
        _hookLists[hook].push_back(&c);
    }
}

void Engine::EnableComponent(Component& c) {
    if (c._enabledCalled || c._destroyed) return;
    // The flag changes before the callback, here and in DisableComponent, so a nested call cannot
    // run the same callback twice and each OnDisable follows an OnEnable.
    c._enabledCalled = true;
    c.OnEnable();
}

void Engine::DisableComponent(Component& c) {
    if (!c._enabledCalled) return;
    c._enabledCalled = false;
    c.OnDisable();
}

void Engine::ActivateTogether(const std::vector<GameObject*>& objects) {
    NoteStructureChange();
    // Holds references and not plain pointers, because an Awake in the last loop may destroy
    // objects that are still waiting their turn.
    std::vector<Ref<GameObject>> woken;
    std::function<void(GameObject&)> mark = [&](GameObject& go) {
        // An object switched off by its own flag keeps its whole subtree inactive, so the walk
        // stops there.
        if (!go._activeSelf || go._activeInHierarchy) return;
        go._activeInHierarchy = true;
        woken.emplace_back(&go);
        for (Transform* child : go.transform()->Children()) mark(*child->gameObject());
    };
    for (GameObject* go : objects) {
        if (!go || go->_activeSelf) continue;
        go->_activeSelf = true;
        GameObject* parent = go->Parent();
        // Under an inactive parent only the object's own flag is set; it becomes active in the
        // hierarchy when the parent does.
        if (!parent || parent->_activeInHierarchy) mark(*go);
    }
    for (Ref<GameObject>& ref : woken)
        if (GameObject* go = ref.Get(); go && go->_activeInHierarchy) NotifyActiveChanged(*go, true);
}

void Engine::NotifyActiveChanged(GameObject& object, bool nowActive) {
    // By index: Awake may add components to this very object.
    for (size_t i = 0; i < object._components.size(); ++i) {
        Component* c = object._components[i].get();
        if (c->_destroyed) continue;
        c->_objectActive = nowActive;
        if (nowActive) {
            if (!object._activeInHierarchy) return;  // a callback deactivated it again
            if (!c->_awoken)
                AwakeComponent(*c);
            else if (c->_enabled)
                EnableComponent(*c);
        } else {
            _routines->StopAllOf(*c);
            DisableComponent(*c);
        }
    }
}

void Engine::Destroy(GameObject* object, float delaySeconds) {
    if (!object) return;
    if (delaySeconds <= 0.0f) object->_pendingDestroy = true;
    // The due time is in scaled game time: a delay of 2.5 asked for at time 10 falls due at 12.5,
    // and a time scale of 0 holds it back. Queuing an object twice does no harm, since the second
    // reference is empty once the object is gone.
    _pendingObjects.push_back(PendingObject{Ref<GameObject>(object), _time.time + delaySeconds});
}

void Engine::Destroy(Component* component) {
    if (!component) return;
    if (dynamic_cast<Transform*>(component)) {
        Log::Error("Destroying the transform component is not permitted: destroy the game object instead");
        return;
    }
    // Until the flush the component still gets its updates: the dispatch loop tests _destroyed,
    // not this flag.
    component->_pendingDestroy = true;
    _pendingComponents.push_back(Ref<Component>(component));
}

void Engine::DestroyImmediate(GameObject* object) {
    if (object) DestroyObjectNow(object);
}

void Engine::DestroyImmediate(Component* component) {
    if (!component) return;
    if (dynamic_cast<Transform*>(component)) {
        Log::Error("Destroying the transform component is not permitted: destroy the game object instead");
        return;
    }
    DestroyComponentNow(component);
}

void Engine::FlushDestroyed() {
    // Loop: OnDestroy callbacks may destroy more.
    for (int guard = 0; guard < 64 && (!_pendingObjects.empty() || !_pendingComponents.empty()); ++guard) {
        std::vector<Ref<Component>> comps;
        // Swapped out so that OnDestroy callbacks can queue more while this loop runs; the next
        // round picks those up.
        comps.swap(_pendingComponents);
        for (auto& ref : comps)
            if (Component* c = ref.Get()) DestroyComponentNow(c);
        std::vector<PendingObject> objs;
        objs.swap(_pendingObjects);
        bool destroyedAny = !comps.empty();
        for (auto& p : objs) {
            GameObject* go = p.object.Get();
            if (!go) continue;
            if (p.atTime <= _time.time + 1e-9) {
                DestroyObjectNow(go);
                destroyedAny = true;
            } else {
                _pendingObjects.push_back(p);
            }
        }
        // Only objects whose delay has not run out can be left now, and without this exit they
        // would keep the loop turning until the guard ends it.
        if (!destroyedAny) break;
    }
    if (_updateIterating == 0 && _listsHaveHoles) {
        _listsHaveHoles = false;
        // Compact the dispatch lists, keeping creation order.
        for (int hook = 0; hook < 4; ++hook) {
            std::vector<Component*>& list = _hookLists[hook];
            size_t w = 0;
            for (size_t r = 0; r < list.size(); ++r) {
                Component* c = list[r];
                if (!c) continue;
                // For a list of A, null, B, component B moves from slot 2 to slot 1 and the list
                // shrinks to two. The stored slot must move with it, or RemoveFromUpdateList would
                // no longer find the component.
                c->_hookSlots[hook] = static_cast<int32_t>(w);
                list[w++] = c;
            }
            list.resize(w);
        }
    }
}

void Engine::RemoveFromUpdateList(Component& c) {
    for (int hook = 0; hook < 4; ++hook) {
        int32_t slot = c._hookSlots[hook];
        std::vector<Component*>& list = _hookLists[hook];
        if (slot >= 0 && slot < static_cast<int32_t>(list.size()) && list[slot] == &c) {
            // Leaves a hole instead of erasing, which would shift later entries under a running
            // loop and make their stored slots wrong.
            list[slot] = nullptr;
            _listsHaveHoles = true;
        }
        c._hookSlots[hook] = -1;
    }
}

void Engine::DestroyObjectNow(GameObject* object) {
    Ref<GameObject> alive(object);
    // Children first, last child first.
    std::vector<Transform*> children = object->transform()->Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        Ref<GameObject> child((*it)->gameObject());
        if (child) DestroyObjectNow(child.Get());
    }
    if (!alive) return;
    NoteStructureChange();
    object->_pendingDestroy = true;
    ForEachSystem([&](System& s) { s.OnObjectDestroyed(*object); });
    for (size_t i = object->_components.size(); i-- > 0;) {
        // An OnDestroy may remove other components of this object, so the index is checked against
        // the current size.
        if (i >= object->_components.size()) continue;
        Component* c = object->_components[i].get();
        if (!c->_destroyed) TearDownComponent(*c);
    }
    if (!alive) return;
    object->transform()->DetachFromParent();
    Scene* scene = object->Scene();
    // The scene hands over ownership, and the reset on the next line deletes the object; the
    // pointer is invalid from then on.
    std::unique_ptr<GameObject> owned = scene->Release(object);
    owned.reset();
}

void Engine::TearDownComponent(Component& c) {
    NoteStructureChange();
    _routines->StopAllOf(c);
    if (c._awoken) {
        DisableComponent(c);
        // Set before OnDestroy, so a DestroyImmediate of this component from inside the callback
        // returns at once.
        c._destroyed = true;
        c.OnDestroy();
    } else {
        c._destroyed = true;
    }
    ForEachSystem([&](System& s) { s.OnComponentDestroyed(c); });
    RemoveFromUpdateList(c);
}

void Engine::DestroyComponentNow(Component* component) {
    if (component->_destroyed) return;
    TearDownComponent(*component);
    auto& comps = component->_gameObject->_components;
    // Looked up only after the teardown, whose callbacks may have changed the list. Erasing the
    // entry deletes the component.
    auto it = std::find_if(comps.begin(), comps.end(), [&](auto& p) { return p.get() == component; });
    if (it != comps.end()) comps.erase(it);
}

void Engine::ForEachComponent(bool includeInactive, const std::function<bool(Component&)>& visit) {
    for (Scene* scene : _sceneManager->LoadedScenes()) {
        for (GameObject* root : scene->RootObjects()) {
            bool go_on = root->VisitHierarchy(includeInactive, [&](GameObject& go) {
                for (auto& c : go.Components())
                    if (!c->_destroyed && !visit(*c)) return false;
                return true;
            });
            if (!go_on) return;
        }
    }
}

GameObject* Engine::FindObject(const std::string& name) {
    GameObject* found = nullptr;
    for (Scene* scene : _sceneManager->LoadedScenes()) {
        for (GameObject* root : scene->RootObjects()) {
            root->VisitHierarchy(false, [&](GameObject& go) {
                if (go.Name() == name) found = &go;
                // Stops at the first match, so among objects that share a name the earliest one
                // visited wins.
                return found == nullptr;
            });
            if (found) return found;
        }
    }
    return nullptr;
}

std::vector<GameObject*> Engine::FindObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    for (Scene* scene : _sceneManager->LoadedScenes())
        for (GameObject* root : scene->RootObjects())
            root->VisitHierarchy(false, [&](GameObject& go) {
                if (go.Tag() == tag) out.push_back(&go);
                return true;
            });
    return out;
}

// These shortcuts need a running engine: Current() logs an error and aborts the process when there
// is none.
void Destroy(GameObject* object, float delaySeconds) {
    Engine::Current().Destroy(object, delaySeconds);
}
void Destroy(Component* component) {
    Engine::Current().Destroy(component);
}
void DestroyImmediate(GameObject* object) {
    Engine::Current().DestroyImmediate(object);
}
engine::Time& GameTime() {
    return Engine::Current().Time();
}

}  // namespace engine
