/*
 * Drags by differences: each finger position is turned into a plane point, and the object moves by
 * the step from the previous point. Start subscribes to the selection event, so the first
 * reference point comes from the moment of selection, and Update advances it from there.
 * _lastPoint has meaning only while _hasLast is true.
 */
#include "engine/input/DragTranslateAlongPlane.h"

#include <cmath>
#include <fmt/format.h>

#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Finger.h"
#include "engine/input/Selectable.h"

namespace engine {

// The finger may have moved while this was off: take up from where it is now.
void DragTranslateAlongPlane::OnEnable() {
    _hasLast = false;
}

void DragTranslateAlongPlane::Start() {
    if (!selectable) selectable = GetComponentInParent<Selectable>();
    if (Selectable* s = selectable.Get()) {
        s->OnSelected.AddListener(this, &DragTranslateAlongPlane::HandleSelected);
        _listening = s;
        // The selection may have happened before the listener was added, so take its starting
        // point now.
        if (Finger* f = s->SelectingFinger()) HandleSelected(f);
    } else {
        Log::Warning(
            fmt::format("DragTranslateAlongPlane on \"{}\": no Selectable on the object or its parents; "
                        "add one or set the selectable field",
                        gameObject()->Name()));
    }
}

void DragTranslateAlongPlane::OnDestroy() {
    if (Selectable* s = _listening.Get())
        s->OnSelected.RemoveListener(this, &DragTranslateAlongPlane::HandleSelected);
}

void DragTranslateAlongPlane::HandleSelected(Finger* finger) {
    _hasLast = finger && PlanePointUnder(finger->ScreenPosition(), _lastPoint);
}

void DragTranslateAlongPlane::Update() {
    Selectable* s = selectable.Get();
    Finger* finger = s && s->IsSelected() ? s->SelectingFinger() : nullptr;
    if (!finger || !finger->IsSet()) {
        _hasLast = false;
        return;
    }
    glm::vec3 point;
    // A miss keeps _lastPoint, so the next hit makes up the whole gap in one step.
    if (!PlanePointUnder(finger->ScreenPosition(), point)) return;
    if (_hasLast) transform()->SetPosition(transform()->Position() + (point - _lastPoint));
    _lastPoint = point;
    _hasLast = true;
}

bool DragTranslateAlongPlane::PlanePointUnder(glm::vec2 screen, glm::vec3& point) const {
    const Camera* cam = camera ? camera.Get() : Camera::Main();
    return cam && IntersectPlane(cam->ScreenPointToRay(screen), point);
}

bool DragTranslateAlongPlane::IntersectPlane(const Ray& ray, glm::vec3& point) const {
    const float denom = glm::dot(planeNormal, ray.direction);
    if (std::abs(denom) < 1e-6f) return false;
    // The normal's length cancels out here. From height 10 above a floor at 0, with direction y
    // -0.5, t is -10 / -0.5 = 20.
    const float t = glm::dot(planeNormal, planePoint - ray.origin) / denom;
    if (t < 0.0f) return false;
    point = ray.GetPoint(t);
    return true;
}

}  // namespace engine
