// bench_tweens: one frame of 64,000 running float tweens (out-quad, looping so they never end).
//
//   PlainLoop          the limit: the same eased values computed from arrays in a bare loop
//   TweenSystemBound   engine tweens writing a bound float (Tweens::Float(float&, ...))
//   TweenSystemSetter  engine tweens through a getter and a setter lambda (the usual game form)
//   Tweeny             the Debian tweeny package stepping 64,000 tweeny::tween<float>
//   CreateWarm         creating 64,000 getter/setter tweens with a completion callback in a warm
//                      pool (then killing them), with heap allocations per tween created
//
// per_tween is the time of one frame divided by the tween count (seconds, SI prefix). Heap allocations are
// counted by replacing the global operator new of this program.
#include <benchmark/benchmark.h>
#include <tweeny/tweeny.h>

#include <cstdint>  // before tweeny
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

#include "AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"

namespace {

constexpr int TWEENS = 64000;
constexpr float FRAME = 1.0f / 60.0f;

// The same tweens for every contender: 0.5 to 2.5 s, random start and end values.
struct Workload {
    std::vector<float> from, to, duration;
    Workload() {
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> value(-100.0f, 100.0f), seconds(0.5f, 2.5f);
        for (int i = 0; i < TWEENS; ++i) {
            from.push_back(value(rng));
            to.push_back(value(rng));
            duration.push_back(seconds(rng));
        }
    }
};
const Workload& Work() {
    static const Workload w;
    return w;
}

void ReportPerTween(benchmark::State& state) {
    // Seconds per tween, printed with an SI prefix ("2.8n" is 2.8 ns).
    state.counters["per_tween"] =
        benchmark::Counter(static_cast<double>(TWEENS),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void PlainLoop(benchmark::State& state) {
    const Workload& w = Work();
    std::vector<float> elapsed(TWEENS, 0.0f), out(TWEENS, 0.0f);
    for (auto _ : state) {
        for (int i = 0; i < TWEENS; ++i) {
            float e = elapsed[i] + FRAME;
            if (e >= w.duration[i]) e -= w.duration[i];
            elapsed[i] = e;
            out[i] = w.from[i] + (w.to[i] - w.from[i]) * engine::easing::OutQuad(e / w.duration[i]);
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    ReportPerTween(state);
}
BENCHMARK(PlainLoop);

// An engine with 64,000 looping float tweens made by `make(i, value)`.
template <class Make>
void RunTweenSystem(benchmark::State& state, Make make) {
    const Workload& w = Work();
    engine::Engine e;
    engine::TweenSystem& system = engine::TweenSystem::Current();
    std::vector<float> values(TWEENS);
    for (int i = 0; i < TWEENS; ++i) {
        values[i] = w.from[i];
        make(values[i], w.to[i], w.duration[i]).SetLoops(-1);
    }
    system.Tweens(0.0f, 0.0f);  // every tween reads its start value
    for (auto _ : state) {
        system.Tweens(FRAME, FRAME);
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    if (system.ActiveCount() != TWEENS) state.SkipWithError("tweens ended");
    ReportPerTween(state);
}

void TweenSystemBound(benchmark::State& state) {
    RunTweenSystem(state, [](float& value, float to, float duration) {
        return engine::Tweens::Float(value, to, duration);
    });
}
BENCHMARK(TweenSystemBound);

void TweenSystemSetter(benchmark::State& state) {
    RunTweenSystem(state, [](float& value, float to, float duration) {
        float* p = &value;
        return engine::Tweens::Float([p] { return *p; }, [p](float v) { *p = v; }, to, duration);
    });
}
BENCHMARK(TweenSystemSetter);

void Tweeny(benchmark::State& state) {
    const Workload& w = Work();
    std::vector<tweeny::tween<float>> tweens;
    tweens.reserve(TWEENS);
    for (int i = 0; i < TWEENS; ++i)
        tweens.push_back(tweeny::from(w.from[i])
                             .to(w.to[i])
                             .during(static_cast<uint16_t>(w.duration[i] * 1000.0f))
                             .via(tweeny::easing::quadraticOut));
    std::vector<float> out(TWEENS);
    // tweeny steps in whole time units (ms here): 16 or 17 alternately make 1/60 s.
    int frame = 0;
    for (auto _ : state) {
        const int32_t step = (frame++ % 3 == 0) ? 16 : 17;
        for (int i = 0; i < TWEENS; ++i) {
            tweeny::tween<float>& t = tweens[i];
            if (t.progress() >= 1.0f) t.seek(0.0f, true);
            out[i] = t.step(step, true);
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    ReportPerTween(state);
}
BENCHMARK(Tweeny);

void CreateWarm(benchmark::State& state) {
    const Workload& w = Work();
    engine::Engine e;
    engine::TweenSystem& system = engine::TweenSystem::Current();
    std::vector<float> values(w.from);
    int completed = 0;
    auto createAll = [&] {
        for (int i = 0; i < TWEENS; ++i) {
            float* p = &values[i];
            engine::Tweens::Float([p] { return *p; }, [p](float v) { *p = v; }, w.to[i], w.duration[i])
                .SetEase(engine::Ease::OutCubic)
                .OnComplete([&completed, i] { completed += i & 1; });
        }
    };
    createAll();  // warms the pool
    engine::Tweens::KillAll();
    system.Tweens(FRAME, FRAME);
    long long allocations = 0;
    int64_t created = 0;
    for (auto _ : state) {
        const long long before = nestwork_bench::g_allocations.load();
        createAll();
        allocations += nestwork_bench::g_allocations.load() - before;
        created += TWEENS;
        state.PauseTiming();
        engine::Tweens::KillAll();
        state.ResumeTiming();
    }
    ReportPerTween(state);
    state.counters["allocs_per_tween"] = static_cast<double>(allocations) / static_cast<double>(created);
    state.counters["pool_slots"] = static_cast<double>(system.PoolSize());
}
BENCHMARK(CreateWarm);

}  // namespace

BENCHMARK_MAIN();
