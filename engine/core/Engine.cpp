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

Engine::Engine(EngineOptions options) : options_(std::move(options)) {
    previous_ = g_current;
    g_current = this;
    std::random_device rd;
    seed_ = options_.seed != 0 ? options_.seed : static_cast<uint32_t>(rd());
    if (seed_ == 0) seed_ = 1;  // 0 means "draw one": a drawn 0 could not be replayed
    rng_.seed(seed_);
    application_.isEditor = options_.developmentMode;
    application_.persistentDataPath =
        options_.dataFolder.empty() ? Preferences::DefaultDataFolder() : options_.dataFolder;
    routines_ = std::make_unique<RoutineScheduler>(*this);
    sceneManager_ = std::make_unique<engine::SceneManager>(*this);
}

Engine::~Engine() {
    {
        // Current during the teardown only: the scope must end before the final reset below,
        // or it would restore this (dying) engine as the current one.
        CurrentScope scope(this);
        // Tear the scenes down with their lifecycle while every system still exists.
        for (Scene* s : sceneManager_->LoadedScenes()) {
            std::vector<GameObject*> roots = s->RootObjects();
            for (auto it = roots.rbegin(); it != roots.rend(); ++it) DestroyImmediate(*it);
        }
        routines_.reset();
        sceneManager_.reset();
        systemOrder_.clear();
        systems_.clear();
        storage_.clear();
        prefs_.reset();
    }
    g_current = previous_ == this ? nullptr : previous_;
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
    return sceneManager_->ActiveScene();
}

Preferences& Engine::Prefs() {
    if (!prefs_)
        prefs_ = std::make_unique<Preferences>(application_.persistentDataPath, options_.saveDurability);
    return *prefs_;
}

void Engine::InsertSystem(std::type_index type, std::unique_ptr<System> system) {
    System* raw = system.get();
    systems_.emplace(type, std::move(system));
    auto it = std::upper_bound(systemOrder_.begin(), systemOrder_.end(), raw,
                               [](System* a, System* b) { return a->Priority() < b->Priority(); });
    systemOrder_.insert(it, raw);
    systemsChanged_ = true;
}

template <class F>
void Engine::ForEachSystem(F&& f) {
    const std::vector<System*>& list = Systems();
    ++systemLoops_;
    for (System* s : list) f(*s);
    --systemLoops_;
}

const std::vector<System*>& Engine::Systems() {
    // Phases loop over a snapshot, so a system created during a phase (first use from a
    // callback) joins at the next phase instead of invalidating the running loop.
    if (systemsChanged_ && systemLoops_ == 0) {
        systemSnapshot_ = systemOrder_;
        systemsChanged_ = false;
    }
    return systemSnapshot_;
}

template <class F>
void Engine::ForEachUpdatable(int hook, F&& f) {
    ++updateIterating_;
    std::vector<Component*>& list = hookLists_[hook];
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (c && c->started_ & c->enabled_ & c->objectActive_ & !c->destroyed_) f(*c);
    }
    --updateIterating_;
}

void Engine::StepFrames(int n, float dt) {
    for (int i = 0; i < n; ++i) Step(dt);
}

void Engine::Step(float dt) {
    CurrentScope scope(this);
    if (QuitSignalled()) application_.quitRequested = true;  // SIGTERM / SIGINT (QuitSignal.h)
    // The frame profile: one clock read at the start and one at the end of each step.
    using Clock = std::chrono::steady_clock;
    std::array<double, FrameProfile::kStepCount> stepSeconds{};
    const bool profiling = options_.frameProfile;
    Clock::time_point lap = profiling ? Clock::now() : Clock::time_point();
    auto done = [&](FrameStep step) {
        if (!profiling) return;
        const Clock::time_point now = Clock::now();
        stepSeconds[static_cast<int>(step)] = std::chrono::duration<double>(now - lap).count();
        lap = now;
    };
    time_.inFrame = true;
    // 1. Time.
    const float delta = time_.captureFramerate > 0 ? 1.0f / static_cast<float>(time_.captureFramerate) : dt;
    time_.unscaledDeltaTime = delta;
    time_.deltaTime = std::min(delta, time_.maximumDeltaTime) * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.unscaledTime += delta;
    time_.realtimeSinceStartup += delta;
    const float frameDelta = time_.deltaTime;
    done(FrameStep::Time);

    // 2. Input.
    ForEachSystem([&](System& s) { s.Input(); });
    done(FrameStep::Input);
    // 3. Start.
    RunStartPass();
    done(FrameStep::Start);
    // 4. Fixed steps.
    fixedAccumulator_ += frameDelta;
    const double fixedDt = time_.fixedDeltaTime;
    while (fixedDt > 0 && fixedAccumulator_ + 1e-9 >= fixedDt) {
        fixedAccumulator_ -= fixedDt;
        RunFixedStep(static_cast<float>(fixedDt));
    }
    time_.deltaTime = frameDelta;
    done(FrameStep::FixedSteps);
    // 5. Touch dispatch.
    ForEachSystem([&](System& s) { s.TouchDispatch(); });
    done(FrameStep::TouchDispatch);
    // 6. Update.
    ForEachUpdatable(kUpdateHook, [](Component& c) { c.Update(); });
    done(FrameStep::Update);
    // 7. Routines waiting for a frame or for time.
    routines_->ResumeFrameWaits();
    done(FrameStep::Routines);
    // 8. Tweens.
    ForEachSystem([&](System& s) { s.Tweens(time_.deltaTime, time_.unscaledDeltaTime); });
    done(FrameStep::Tweens);
    // 9. Late update and late systems.
    ForEachUpdatable(kLateHook, [](Component& c) { c.LateUpdate(); });
    ForEachSystem([&](System& s) { s.Late(); });
    done(FrameStep::Late);
    // 10. Render, then the overlay pass.
    ForEachSystem([&](System& s) { s.Render(); });
    ForEachUpdatable(kGuiHook, [](Component& c) { c.OnGUI(); });
    ForEachSystem([&](System& s) { s.Overlay(); });
    done(FrameStep::RenderAndGUI);
    // 11. End of frame.
    routines_->ResumeEndOfFrame();
    ForEachSystem([&](System& s) { s.EndOfFrame(); });
    done(FrameStep::EndOfFrame);
    // 12. Destruction, then a queued scene load.
    FlushDestroyed();
    sceneManager_->ProcessPendingLoad();
    FlushDestroyed();
    done(FrameStep::Destruction);
    if (profiling) profile_.Add(stepSeconds);
    time_.inFrame = false;
    ++time_.frameCount;
}

void Engine::RunStartPass() {
    // The queue's storage moves back and forth between the two lists: no allocation per frame.
    std::vector<Ref<Component>>& queue = startPassQueue_;
    queue.clear();
    queue.swap(startQueue_);
    for (Ref<Component>& ref : queue) {
        Component* c = ref.Get();
        if (!c || c->destroyed_ || c->started_) continue;
        if (c->IsActiveAndEnabled()) {
            c->started_ = true;
            c->Start();
        } else {
            startQueue_.push_back(ref);  // starts when it is first enabled on an active object
        }
    }
}

void Engine::RunFixedStep(float fixedDt) {
    time_.inFixedTimeStep = true;
    time_.deltaTime = fixedDt;
    time_.fixedTime += fixedDt;
    routines_->NotifyFixedStep();
    ForEachUpdatable(kFixedHook, [](Component& c) { c.FixedUpdate(); });
    routines_->ResumeFixedUpdate();
    ForEachSystem([&](System& s) { s.FixedStep(fixedDt); });
    time_.inFixedTimeStep = false;
}

void Engine::AwakeComponent(Component& c) {
    if (c.awoken_ || c.destroyed_) return;
    if (dynamic_cast<Transform*>(&c)) return;
    c.awoken_ = true;
    c.objectActive_ = c.gameObject_->activeInHierarchy_;
    RegisterHooks(c);
    startQueue_.push_back(Ref<Component>(&c));
    c.Awake();
    if (!c.destroyed_ && c.enabled_ && c.gameObject_->activeInHierarchy_) EnableComponent(c);
}

void Engine::RegisterHooks(Component& c) {
    // The dispatch lists are numbered as the hook bits.
    static_assert(kFixedHook == detail::ComponentHooks::kFixedUpdate &&
                  kUpdateHook == detail::ComponentHooks::kUpdate &&
                  kLateHook == detail::ComponentHooks::kLateUpdate &&
                  kGuiHook == detail::ComponentHooks::kOnGUI);
    for (int hook = 0; hook < 4; ++hook) {
        if (!(c.hookMask_ & (1u << hook))) continue;
        c.hookSlots_[hook] = static_cast<int32_t>(hookLists_[hook].size());
        hookLists_[hook].push_back(&c);
    }
}

void Engine::EnableComponent(Component& c) {
    if (c.enabledCalled_ || c.destroyed_) return;
    c.enabledCalled_ = true;
    c.OnEnable();
}

void Engine::DisableComponent(Component& c) {
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    c.OnDisable();
}

void Engine::ActivateTogether(const std::vector<GameObject*>& objects) {
    NoteStructureChange();
    std::vector<Ref<GameObject>> woken;
    std::function<void(GameObject&)> mark = [&](GameObject& go) {
        if (!go.activeSelf_ || go.activeInHierarchy_) return;
        go.activeInHierarchy_ = true;
        woken.emplace_back(&go);
        for (Transform* child : go.transform()->Children()) mark(*child->gameObject());
    };
    for (GameObject* go : objects) {
        if (!go || go->activeSelf_) continue;
        go->activeSelf_ = true;
        GameObject* parent = go->Parent();
        if (!parent || parent->activeInHierarchy_) mark(*go);
    }
    for (Ref<GameObject>& ref : woken)
        if (GameObject* go = ref.Get(); go && go->activeInHierarchy_) NotifyActiveChanged(*go, true);
}

void Engine::NotifyActiveChanged(GameObject& object, bool nowActive) {
    // By index: Awake may add components to this very object.
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component* c = object.components_[i].get();
        if (c->destroyed_) continue;
        c->objectActive_ = nowActive;
        if (nowActive) {
            if (!object.activeInHierarchy_) return;  // a callback deactivated it again
            if (!c->awoken_)
                AwakeComponent(*c);
            else if (c->enabled_)
                EnableComponent(*c);
        } else {
            routines_->StopAllOf(*c);
            DisableComponent(*c);
        }
    }
}

void Engine::Destroy(GameObject* object, float delaySeconds) {
    if (!object) return;
    if (delaySeconds <= 0.0f) object->pendingDestroy_ = true;
    pendingObjects_.push_back(PendingObject{Ref<GameObject>(object), time_.time + delaySeconds});
}

void Engine::Destroy(Component* component) {
    if (!component) return;
    if (dynamic_cast<Transform*>(component)) {
        Log::Error("Destroying the transform component is not permitted: destroy the game object instead");
        return;
    }
    component->pendingDestroy_ = true;
    pendingComponents_.push_back(Ref<Component>(component));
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
    for (int guard = 0; guard < 64 && (!pendingObjects_.empty() || !pendingComponents_.empty()); ++guard) {
        std::vector<Ref<Component>> comps;
        comps.swap(pendingComponents_);
        for (auto& ref : comps)
            if (Component* c = ref.Get()) DestroyComponentNow(c);
        std::vector<PendingObject> objs;
        objs.swap(pendingObjects_);
        bool destroyedAny = !comps.empty();
        for (auto& p : objs) {
            GameObject* go = p.object.Get();
            if (!go) continue;
            if (p.atTime <= time_.time + 1e-9) {
                DestroyObjectNow(go);
                destroyedAny = true;
            } else {
                pendingObjects_.push_back(p);
            }
        }
        if (!destroyedAny) break;
    }
    if (updateIterating_ == 0 && listsHaveHoles_) {
        listsHaveHoles_ = false;
        // Compact the dispatch lists, keeping creation order.
        for (int hook = 0; hook < 4; ++hook) {
            std::vector<Component*>& list = hookLists_[hook];
            size_t w = 0;
            for (size_t r = 0; r < list.size(); ++r) {
                Component* c = list[r];
                if (!c) continue;
                c->hookSlots_[hook] = static_cast<int32_t>(w);
                list[w++] = c;
            }
            list.resize(w);
        }
    }
}

void Engine::RemoveFromUpdateList(Component& c) {
    for (int hook = 0; hook < 4; ++hook) {
        int32_t slot = c.hookSlots_[hook];
        std::vector<Component*>& list = hookLists_[hook];
        if (slot >= 0 && slot < static_cast<int32_t>(list.size()) && list[slot] == &c) {
            list[slot] = nullptr;
            listsHaveHoles_ = true;
        }
        c.hookSlots_[hook] = -1;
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
    object->pendingDestroy_ = true;
    ForEachSystem([&](System& s) { s.OnObjectDestroyed(*object); });
    for (size_t i = object->components_.size(); i-- > 0;) {
        if (i >= object->components_.size()) continue;
        Component* c = object->components_[i].get();
        if (!c->destroyed_) TearDownComponent(*c);
    }
    if (!alive) return;
    object->transform()->DetachFromParent();
    Scene* scene = object->scene();
    std::unique_ptr<GameObject> owned = scene->Release(object);
    owned.reset();
}

void Engine::TearDownComponent(Component& c) {
    NoteStructureChange();
    routines_->StopAllOf(c);
    if (c.awoken_) {
        DisableComponent(c);
        c.destroyed_ = true;
        c.OnDestroy();
    } else {
        c.destroyed_ = true;
    }
    ForEachSystem([&](System& s) { s.OnComponentDestroyed(c); });
    RemoveFromUpdateList(c);
}

void Engine::DestroyComponentNow(Component* component) {
    if (component->destroyed_) return;
    TearDownComponent(*component);
    auto& comps = component->gameObject_->components_;
    auto it = std::find_if(comps.begin(), comps.end(), [&](auto& p) { return p.get() == component; });
    if (it != comps.end()) comps.erase(it);
}

void Engine::ForEachComponent(bool includeInactive, const std::function<bool(Component&)>& visit) {
    for (Scene* scene : sceneManager_->LoadedScenes()) {
        for (GameObject* root : scene->RootObjects()) {
            bool go_on = root->VisitHierarchy(includeInactive, [&](GameObject& go) {
                for (auto& c : go.Components())
                    if (!c->destroyed_ && !visit(*c)) return false;
                return true;
            });
            if (!go_on) return;
        }
    }
}

GameObject* Engine::FindObject(const std::string& name) {
    GameObject* found = nullptr;
    for (Scene* scene : sceneManager_->LoadedScenes()) {
        for (GameObject* root : scene->RootObjects()) {
            root->VisitHierarchy(false, [&](GameObject& go) {
                if (go.Name() == name) found = &go;
                return found == nullptr;
            });
            if (found) return found;
        }
    }
    return nullptr;
}

std::vector<GameObject*> Engine::FindObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    for (Scene* scene : sceneManager_->LoadedScenes())
        for (GameObject* root : scene->RootObjects())
            root->VisitHierarchy(false, [&](GameObject& go) {
                if (go.Tag() == tag) out.push_back(&go);
                return true;
            });
    return out;
}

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
