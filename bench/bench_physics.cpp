// Physics cost per fixed step and per query, with half the colliders kinematic spheres moving
// through a grid of static trigger boxes (the shape of the game's cradle and room scenes).
// BM_RawBulletStep is the floor of BM_FixedStep: the same scene in a bare btCollisionWorld (the
// same broadphase and dispatcher), the spheres moved the same way, one collision pass and a walk
// over the touching manifolds per step; compare the two rows' times at each size.
// BM_BuildAndFirstStep / BM_RawBulletBuildAndFirstStep: a scene of that many colliders made
// from nothing (each object placed before its collider is added, as a scene file is read) and
// its first step, against the same scene built in bare Bullet (each object given its pose before
// it enters the world); the engine's row should grow like the raw one's, not quadratically.
// BM_TearDownOverlapping: range(0) coins (trigger spheres) in a chain, each overlapping its
// twenty nearest neighbours, alone (body_every 0: a pattern's copies) or with a kinematic body on
// every tenth (body_every 10: contacts too), one step taken; the timed part is the engine's end, which removes every collider
// and body. Time per collider should stay flat as the count grows (it grew with the count of
// pairs, which grows with the colliders, before the pair cache found a leaving proxy's partners
// by its bounds: 4,000 copies of a pattern took 85 s).
// allocs_per_step: heap allocations per step once settled (from the 10th step on: the first ones
// build the bodies and the broad phase's pairs and grow the storage kept from step to step),
// ours (the global operator new of this program, replaced) and Bullet's (its allocator hook,
// taken over from the engine's memory tally once each row's scene is built) together.
#include <LinearMath/btAlignedAllocator.h>
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {
using nestwork_bench::g_allocations;

void* CountedBulletAlloc(size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}
void BulletFree(void* p) {
    std::free(p);
}
// Bullet's allocations are counted from here on (the engine installs its own hook, which tallies
// memory, when its first world is made; both allocate with malloc).
void CountBulletAllocations() {
    btAlignedAllocSetCustom(&CountedBulletAlloc, &BulletFree);
}
}  // namespace

namespace {

constexpr size_t SETTLED_STEP = 10;  // allocations are counted after this step

struct Scene {
    engine::Engine e;
    std::vector<engine::Transform*> movers;
    explicit Scene(int colliders) {
        engine::Log::SetConsoleEnabled(false);
        const int side = static_cast<int>(std::ceil(std::sqrt(colliders / 2.0)));
        for (int i = 0; i < colliders / 2; ++i) {
            engine::GameObject* room = e.ActiveScene().CreateObject("Room");
            room->transform()->SetPosition({(i % side) * 2.0f, 0, (i / side) * 2.0f});
            room->AddComponent<engine::BoxCollider>()->isTrigger = true;
            engine::GameObject* mover = e.ActiveScene().CreateObject("Mover");
            movers.push_back(mover->transform());
            PlaceMover(movers.size() - 1, side, 0.0f);
            mover->AddComponent<engine::SphereCollider>()->radius = 0.3f;
            mover->AddComponent<engine::Rigidbody>()->isKinematic = true;
        }
    }
    void PlaceMover(size_t i, int side, float t) {
        movers[i]->SetPosition(
            {(i % side) * 2.0f + std::cos(t + i) * 1.2f, 0, (i / side) * 2.0f + std::sin(t + i) * 1.2f});
    }
    void Place(float t) {
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(movers.size()))));
        for (size_t i = 0; i < movers.size(); ++i) PlaceMover(i, side, t);
    }
};

void BM_FixedStep(benchmark::State& state) {
    Scene s(static_cast<int>(state.range(0)));
    engine::PhysicsWorld& world = s.e.GetSystem<engine::PhysicsWorld>();
    CountBulletAllocations();
    float t = 0.0f;
    long long allocations = 0;
    size_t steps = 0;
    for (auto _ : state) {
        t += 0.05f;
        s.Place(t);
        world.FixedStep(0.02f);
        if (++steps == SETTLED_STEP) allocations = g_allocations.load();
    }
    if (steps > SETTLED_STEP)
        state.counters["allocs_per_step"] = static_cast<double>(g_allocations.load() - allocations) /
                                            static_cast<double>(steps - SETTLED_STEP);
    state.counters["contacts"] = static_cast<double>(world.ContactCount());
    state.counters["ns_per_collider"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * state.range(0),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FixedStep)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A scene of mostly static colliders: a few movers among many static trigger boxes; static
// colliders that do not move should cost next to nothing per step.
void BM_FixedStepStatics(benchmark::State& state) {
    engine::Engine e;
    engine::Log::SetConsoleEnabled(false);
    const int statics = static_cast<int>(state.range(0));
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(statics))));
    for (int i = 0; i < statics; ++i) {
        engine::GameObject* room = e.ActiveScene().CreateObject("Room");
        room->transform()->SetPosition({(i % side) * 2.0f, 0, (i / side) * 2.0f});
        room->AddComponent<engine::BoxCollider>()->isTrigger = true;
    }
    std::vector<engine::Transform*> movers;
    for (int i = 0; i < 10; ++i) {
        engine::GameObject* mover = e.ActiveScene().CreateObject("Mover");
        mover->AddComponent<engine::SphereCollider>()->radius = 0.3f;
        mover->AddComponent<engine::Rigidbody>()->isKinematic = true;
        movers.push_back(mover->transform());
    }
    engine::PhysicsWorld& world = e.GetSystem<engine::PhysicsWorld>();
    float t = 0.0f;
    for (auto _ : state) {
        t += 0.05f;
        for (size_t i = 0; i < movers.size(); ++i)
            movers[i]->SetPosition({i * 4.0f + std::cos(t + i) * 1.2f, 0, std::sin(t + i) * 1.2f});
        world.FixedStep(0.02f);
    }
    state.counters["ns_per_static"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * statics,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FixedStepStatics)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The same scene on Bullet alone.
struct RawScene {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    btBoxShape box{btVector3(0.5f, 0.5f, 0.5f)};
    btSphereShape sphere{0.3f};
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<btCollisionObject*> movers;
    explicit RawScene(int colliders) {
        world.setForceUpdateAllAabbs(false);
        const int side = static_cast<int>(std::ceil(std::sqrt(colliders / 2.0)));
        for (int i = 0; i < colliders / 2; ++i) {
            auto room = std::make_unique<btCollisionObject>();
            room->setCollisionShape(&box);
            room->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                    btCollisionObject::CF_NO_CONTACT_RESPONSE);
            btTransform at;
            at.setIdentity();
            at.setOrigin(btVector3((i % side) * 2.0f, 0, (i / side) * 2.0f));
            room->setWorldTransform(at);
            world.addCollisionObject(room.get(), btBroadphaseProxy::StaticFilter,
                                     btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            auto mover = std::make_unique<btCollisionObject>();
            mover->setCollisionShape(&sphere);
            mover->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
            mover->setActivationState(DISABLE_DEACTIVATION);
            // Into the broad phase where it will be (all at the origin, every new one would pair
            // with every one before it).
            mover->setWorldTransform(MoverPose(i, side, 0.0f));
            world.addCollisionObject(mover.get());
            movers.push_back(mover.get());
            objects.push_back(std::move(room));
            objects.push_back(std::move(mover));
        }
        Place(0.0f);
    }
    static btTransform MoverPose(size_t i, int side, float t) {
        btTransform at;
        at.setIdentity();
        at.setOrigin(btVector3((i % side) * 2.0f + std::cos(t + i) * 1.2f, 0,
                               (i / side) * 2.0f + std::sin(t + i) * 1.2f));
        return at;
    }
    void Place(float t) {
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(movers.size()))));
        for (size_t i = 0; i < movers.size(); ++i) {
            movers[i]->setWorldTransform(MoverPose(i, side, t));
            world.updateSingleAabb(movers[i]);
        }
    }
    // Touching pairs after the step.
    int Contacts() {
        int touching = 0;
        for (int m = 0; m < dispatcher.getNumManifolds(); ++m)
            if (dispatcher.getManifoldByIndexInternal(m)->getNumContacts() > 0) ++touching;
        return touching;
    }
};

void BM_RawBulletStep(benchmark::State& state) {
    RawScene s(static_cast<int>(state.range(0)));
    CountBulletAllocations();
    float t = 0.0f;
    int contacts = 0;
    long long allocations = 0;
    size_t steps = 0;
    for (auto _ : state) {
        t += 0.05f;
        s.Place(t);
        s.world.performDiscreteCollisionDetection();
        contacts = s.Contacts();
        if (++steps == SETTLED_STEP) allocations = g_allocations.load();
    }
    if (steps > SETTLED_STEP)
        state.counters["allocs_per_step"] = static_cast<double>(g_allocations.load() - allocations) /
                                            static_cast<double>(steps - SETTLED_STEP);
    state.counters["contacts"] = contacts;
    state.counters["ns_per_collider"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * state.range(0),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RawBulletStep)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A scene of range(0) colliders built from nothing, then its first fixed step.
void BM_BuildAndFirstStep(benchmark::State& state) {
    int contacts = 0;
    for (auto _ : state) {
        auto s = std::make_unique<Scene>(static_cast<int>(state.range(0)));
        engine::PhysicsWorld& world = s->e.GetSystem<engine::PhysicsWorld>();
        world.FixedStep(0.02f);
        contacts = world.ContactCount();
        state.PauseTiming();  // the engine's teardown is not the build
        s.reset();
        state.ResumeTiming();
    }
    state.counters["contacts"] = contacts;
    state.counters["ns_per_collider"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * state.range(0),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BuildAndFirstStep)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_RawBulletBuildAndFirstStep(benchmark::State& state) {
    int contacts = 0;
    for (auto _ : state) {
        auto s = std::make_unique<RawScene>(static_cast<int>(state.range(0)));
        s->world.performDiscreteCollisionDetection();
        contacts = s->Contacts();
        state.PauseTiming();
        s.reset();
        state.ResumeTiming();
    }
    state.counters["contacts"] = contacts;
    state.counters["ns_per_collider"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * state.range(0),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RawBulletBuildAndFirstStep)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_TearDownOverlapping(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const int bodyEvery = static_cast<int>(state.range(1));  // 0: coins only, as a pattern
    long pairs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto e = std::make_unique<engine::Engine>();
        engine::Log::SetConsoleEnabled(false);
        for (int i = 0; i < count; ++i) {
            engine::GameObject* coin = e->ActiveScene().CreateObject("Coin");
            coin->transform()->SetPosition({i * 0.08f, 0.0f, 0.0f});
            auto* sphere = coin->AddComponent<engine::SphereCollider>();
            sphere->radius = 0.45f;
            sphere->isTrigger = true;
            if (bodyEvery > 0 && i % bodyEvery == 0) coin->AddComponent<engine::Rigidbody>()->isKinematic = true;
        }
        engine::PhysicsWorld& world = e->GetSystem<engine::PhysicsWorld>();
        world.FixedStep(0.02f);
        pairs = world.ContactCount();
        state.ResumeTiming();
        e.reset();
    }
    state.counters["contacts"] = static_cast<double>(pairs);
    state.counters["ns_per_collider"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * state.range(0),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TearDownOverlapping)
    ->ArgsProduct({{1000, 2000, 4000, 8000}, {0, 10}})
    ->ArgNames({"coins", "body_every"})
    ->Unit(benchmark::kMillisecond);

void BM_Raycast(benchmark::State& state) {
    Scene s(static_cast<int>(state.range(0)));
    engine::PhysicsWorld& world = s.e.GetSystem<engine::PhysicsWorld>();
    world.FixedStep(0.02f);
    engine::RaycastHit hit;
    int hits = 0;
    for (auto _ : state) {
        hits += world.Raycast({-5, 0.1f, 3}, {1, 0, 0.1f}, 1000, engine::PhysicsWorld::ALL_LAYERS, hit);
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_Raycast)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
