#pragma once
// A small scene for input tests: an engine, the central touch-input component, a main camera
// looking down at the floor, and a picker that hits spheres registered by the test.
#include <cmath>
#include <glm/glm.hpp>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/input/TouchInput.h"

namespace input_test {

struct PickSphere {
    engine::GameObject* object;
    float radius;
};

class InputTestScene {
public:
    engine::Engine e;
    engine::InputSystem& input = e.GetSystem<engine::InputSystem>();
    engine::GameObject* touchObject = nullptr;
    engine::TouchInput* touch = nullptr;
    engine::Camera* camera = nullptr;
    std::vector<PickSphere> spheres;

    InputTestScene() {
        touchObject = Create("TouchInput");
        touch = touchObject->AddComponent<engine::TouchInput>();
        engine::GameObject* cam = Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition({0.0f, 10.0f, -10.0f});
        cam->transform()->LookAt(glm::vec3(0.0f));
        camera = cam->AddComponent<engine::Camera>();
        // Closest sphere the ray enters, in front of its origin.
        input.SetPicker([this](const engine::Ray& ray, float maxDistance, int, engine::PickHit& hit) {
            bool found = false;
            for (const PickSphere& s : spheres) {
                const glm::vec3 oc = ray.origin - s.object->transform()->Position();
                const float b = glm::dot(oc, ray.direction);
                const float c = glm::dot(oc, oc) - s.radius * s.radius;
                const float disc = b * b - c;
                if (disc < 0.0f) continue;
                const float t = -b - std::sqrt(disc);
                if (t < 0.0f || t > maxDistance || (found && t >= hit.distance)) continue;
                hit = engine::PickHit{s.object, ray.GetPoint(t), t};
                found = true;
            }
            return found;
        });
    }

    engine::GameObject* Create(const char* name, engine::GameObject* parent = nullptr) {
        return e.ActiveScene().CreateObject(name, parent);
    }
    // Screen pixels of a world point seen by the main camera.
    glm::vec2 ScreenOf(const glm::vec3& world) const { return glm::vec2(camera->WorldToScreenPoint(world)); }
    void Step() { e.Step(1.0f / 60.0f); }
};

}  // namespace input_test
