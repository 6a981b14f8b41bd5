#pragma once
// A small UI scene for tests: a headless engine (screen 1080 x 1920) with a root canvas and a
// scaler at the reference resolution, so canvas units start out equal to screen pixels.
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"

namespace ui_test {

struct Placement {
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 position{0.0f, 0.0f};
    glm::vec2 size{100.0f, 100.0f};
};

class UITestScene {
public:
    engine::Engine e;
    engine::ui::Canvas* canvas = nullptr;
    engine::ui::CanvasScaler* scaler = nullptr;
    engine::ui::RectTransform* root = nullptr;

    UITestScene() {
        engine::GameObject* go = e.ActiveScene().CreateObject("Canvas");
        canvas = go->AddComponent<engine::ui::Canvas>();
        scaler = go->AddComponent<engine::ui::CanvasScaler>();
        root = canvas->RectTransform();
    }

    // A rect under parent (nullptr: the canvas) placed as given.
    engine::ui::RectTransform* MakeRect(const std::string& name, engine::ui::RectTransform* parent,
                                        const Placement& p) {
        engine::ui::RectTransform* r = engine::ui::RectTransform::Create(name, parent ? parent : root);
        r->SetAnchors(p.anchorMin, p.anchorMax);
        r->SetPivot(p.pivot);
        r->SetAnchoredPosition(p.position);
        r->SetSizeDelta(p.size);
        return r;
    }
    // A point-anchored, centred rect of `size` at `position` from its parent's centre.
    engine::ui::RectTransform* MakeRect(const std::string& name, engine::ui::RectTransform* parent,
                                        glm::vec2 position, glm::vec2 size) {
        Placement p;
        p.position = position;
        p.size = size;
        return MakeRect(name, parent, p);
    }
    // A rect with a component T.
    template <class T>
    T* Make(const std::string& name, engine::ui::RectTransform* parent, glm::vec2 position, glm::vec2 size) {
        return MakeRect(name, parent, position, size)->gameObject()->template AddComponent<T>();
    }

    void Step(int frames = 1) { e.StepFrames(frames, 1.0f / 60.0f); }
};

inline void ExpectRectNear(const engine::Rect& actual, const engine::Rect& expected,
                           float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.width, expected.width, tolerance);
    EXPECT_NEAR(actual.height, expected.height, tolerance);
}

inline void ExpectVecNear(glm::vec2 actual, glm::vec2 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

}  // namespace ui_test
