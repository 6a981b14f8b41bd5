// Cost of the UI's per-frame work over N root canvases (N = 1, 4, 16), each a panel with a grid of
// twelve buttons (an image and a text each), headless:
//
//   BM_UITap/N         a tap on a button: the frame in which the finger goes down (the input
//                      system asks whether it is over UI, the press finds its button) and the
//                      frame in which it lifts (the release finds the button again). Per tap.
//   BM_UIIdleFrame/N   a frame in which nothing on the UI changes.
//   BM_UIMovingFrame/N a frame in which one panel moves (the layout has work every frame).
// Counter: ns_per_rect, the time divided by the rects of all canvases.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using namespace engine;
using namespace engine::ui;

constexpr int BUTTONS = 12;
constexpr float DT = 1.0f / 60.0f;

struct UIWorld {
    Engine engine;
    std::vector<engine::ui::RectTransform*> panels;
    int rects = 0;
    int clicks = 0;

    explicit UIWorld(int canvases) {
        Log::SetConsoleEnabled(false);
        engine.Screen().width = 1080;
        engine.Screen().height = 1920;
        for (int c = 0; c < canvases; ++c) {
            GameObject* go = engine.ActiveScene().CreateObject("Canvas " + std::to_string(c));
            go->AddComponent<Canvas>()->sortingOrder = c;
            go->AddComponent<CanvasScaler>();
            engine::ui::RectTransform* root = go->GetComponent<engine::ui::RectTransform>();
            engine::ui::RectTransform* panel = engine::ui::RectTransform::Create("Panel", root);
            panel->SetAnchors({0.1f, 0.1f}, {0.9f, 0.9f});
            panel->SetSizeDelta({0.0f, 0.0f});
            auto* grid = panel->gameObject()->AddComponent<GridLayoutGroup>();
            grid->cellSize = {260.0f, 160.0f};
            grid->spacing = {20.0f, 20.0f};
            rects += 2;
            for (int b = 0; b < BUTTONS; ++b) {
                engine::ui::RectTransform* rect = engine::ui::RectTransform::Create("Button", panel);
                rect->gameObject()->AddComponent<Image>();
                rect->gameObject()->AddComponent<Button>()->onClick.AddListener([this] { ++clicks; });
                engine::ui::RectTransform* label = engine::ui::RectTransform::Create("Label", rect);
                label->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
                label->SetSizeDelta({0.0f, 0.0f});
                label->gameObject()->AddComponent<Text>()->text = "Button";
                rects += 2;
            }
            panels.push_back(panel);
        }
        engine.StepFrames(2, DT);
    }
    // The centre of the first button of the topmost canvas, in screen pixels.
    glm::vec2 ButtonPoint() {
        const auto corners = panels.back()
                                 ->transform()
                                 ->GetChild(0)
                                 ->gameObject()
                                 ->GetComponent<engine::ui::RectTransform>()
                                 ->GetWorldCorners();
        return glm::vec2(corners[0] + corners[2]) * 0.5f;
    }
};

void PerRect(benchmark::State& state, const UIWorld& w, int framesPerIteration) {
    state.counters["ns_per_rect"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * w.rects * framesPerIteration,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_UITap(benchmark::State& state) {
    UIWorld w(static_cast<int>(state.range(0)));
    InputSystem& input = w.engine.GetSystem<InputSystem>();
    const glm::vec2 at = w.ButtonPoint();
    for (auto _ : state) {
        input.InjectPress(0, at);
        w.engine.Step(DT);
        input.InjectRelease(0, at);
        w.engine.Step(DT);
    }
    if (w.clicks != static_cast<int>(state.iterations()))
        state.SkipWithError("a tap did not click its button");
    PerRect(state, w, 2);
}
BENCHMARK(BM_UITap)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

void BM_UIIdleFrame(benchmark::State& state) {
    UIWorld w(static_cast<int>(state.range(0)));
    for (auto _ : state) w.engine.Step(DT);
    PerRect(state, w, 1);
}
BENCHMARK(BM_UIIdleFrame)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

void BM_UIMovingFrame(benchmark::State& state) {
    UIWorld w(static_cast<int>(state.range(0)));
    float x = 0.0f;
    for (auto _ : state) {
        x = x > 100.0f ? 0.0f : x + 1.0f;
        w.panels.front()->SetAnchoredPosition({x, 0.0f});
        w.engine.Step(DT);
    }
    PerRect(state, w, 1);
}
BENCHMARK(BM_UIMovingFrame)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
