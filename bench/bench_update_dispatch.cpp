// Cost of the engine's per-frame update dispatch over 10,000 active components, beside a plain
// loop of virtual calls over the same objects. Aim: the engine costs at most 1.5x the loop.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

// Counter has external linkage and out-of-line bodies so that the compiler cannot see every
// class that may override PlainUpdate and turn the plain loop's virtual calls into inlined code:
// both loops then pay for a real call per component.
class Counter : public engine::Component {
public:
    int64_t ticks = 0;
    virtual void PlainUpdate();

protected:
    void Update() override;
};
__attribute__((noinline)) void Counter::PlainUpdate() {
    ++ticks;
}
__attribute__((noinline)) void Counter::Update() {
    ++ticks;
}

namespace {

constexpr int COMPONENTS = 10000;

struct World {
    engine::Engine engine;
    std::vector<Counter*> counters;
    World() {
        engine::Log::SetConsoleEnabled(false);
        for (int i = 0; i < COMPONENTS; ++i)
            counters.push_back(engine.ActiveScene().CreateObject("c")->AddComponent<Counter>());
        engine.Step(1.0f / 60);  // start pass
    }
};

void BM_EngineFrameUpdates(benchmark::State& state) {
    World w;
    w.engine.Time().fixedDeltaTime = 1000.0f;  // no fixed steps: measure the update dispatch
    for (auto _ : state) w.engine.Step(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * COMPONENTS);
    state.counters["ns_per_update"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * COMPONENTS,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EngineFrameUpdates)->Unit(benchmark::kMicrosecond);

void BM_PlainVirtualLoop(benchmark::State& state) {
    World w;
    for (auto _ : state) {
        for (Counter* c : w.counters) {
            benchmark::DoNotOptimize(c);
            c->PlainUpdate();
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * COMPONENTS);
    state.counters["ns_per_update"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * COMPONENTS,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainVirtualLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
