/*
 * Shows a finger image that strokes over a world object, the current cradle, to teach a swipe.
 * SetActive starts the Activate routine, which hides the fingers, waits, shows the first one and
 * stores the cradle list and index. LateUpdate then reads that state each frame, projects the
 * cradle to canvas units and places, scales and fades its finger. NextFinger moves the index on,
 * and Stroke hands out the tip and direction LateUpdate last worked out.
 */
#include "template/ui/SwipeTutorial.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace TamberTemplate::UI {

using CradleList = std::vector<engine::Ref<engine::Component>>;

namespace {
// The finger sprite's tip sits above and a little left of its centre (ui/finger.png: the tip at
// 56, 18 of 128 from the top left): the image's centre is put this far from the tip, in sprite
// sizes.
constexpr glm::vec2 TIP_TO_CENTRE{8.0f / 128.0f, -46.0f / 128.0f};

// Eases in and out between 0 and 1: 0.25 gives 0.0625 x 2.5 = 0.156, and 0.5 stays 0.5.
float Smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}
}  // namespace

// No list is not the same as an empty one: without a list Activate keeps the stored cradles and
// index, while an empty list replaces them and leaves nothing to stroke.
void SwipeTutorial::SetActive(bool value) {
    StartActivate(value, std::nullopt);
}

void SwipeTutorial::SetActive(bool value, const CradleList& cradles) {
    StartActivate(value, cradles);
}

void SwipeTutorial::StartActivate(bool value, std::optional<CradleList> cradles) {
    // An inactive tutorial object runs no routine; the fingers are still hidden at once.
    if (StartRoutine(Activate(value, std::move(cradles))) == 0) HideAllFingers();
}

void SwipeTutorial::HideAllFingers() {
    for (auto& finger : fingers)
        if (finger) finger->SetActive(false);
}

// An index outside the list hides every finger.
void SwipeTutorial::ShowOnly(int index) {
    for (int i = 0; i < static_cast<int>(fingers.size()); ++i)
        if (engine::GameObject* finger = fingers[i].Get()) finger->SetActive(i == index);
}

// The list is taken by value, since the coroutine runs on after its caller has returned and a
// reference could dangle across the waits.
engine::Routine SwipeTutorial::Activate(bool value, std::optional<CradleList> cradles) {
    HideAllFingers();
    if (!value) {
        co_await engine::NextFrame();
        co_return;
    }
    co_await engine::WaitForSeconds(activateDelay);
    if (!cradles) co_return;

    const int count = static_cast<int>(cradles->size());
    // Too few fingers is logged but not fatal: cradles that have a finger are still served, the
    // others are skipped below.
    if (count > static_cast<int>(fingers.size()))
        engine::Log::Error(engine::Format(
            "SwipeTutorial '{}': {} tutorial cradles but only {} fingers; add a finger per cradle",
            gameObject()->Name(), count, fingers.size()));
    for (int k = 0; k < count; ++k) {
        // A cradle listed twice uses the finger of its first occurrence.
        const engine::Component* cradle = (*cradles)[k].Get();
        // Ends at k at the latest, where the entry matches itself. Cradles A, B, A give first = 0,
        // 1, 0.
        int first = 0;
        while ((*cradles)[first].Get() != cradle) ++first;
        if (first >= static_cast<int>(fingers.size())) continue;
        if (engine::GameObject* finger = fingers[first].Get()) finger->SetActive(first == 0);
    }
    _currentIndex = 0;
    _total = count;
    _cradles = *cradles;
}

// Leaves both outputs untouched when it returns false.
bool SwipeTutorial::Stroke(glm::vec2& tip, glm::vec2& direction) const {
    if (!_following) return false;
    tip = _tip;
    direction = _strokeDirection;
    return true;
}

void SwipeTutorial::LateUpdate() {
    // Cleared first, so that every early return below makes Stroke report no stroke for this
    // frame.
    _following = false;
    if (_currentIndex < 0 || _currentIndex >= static_cast<int>(_cradles.size())) return;
    const engine::Component* cradle = _cradles[_currentIndex].Get();
    int fingerIndex = 0;  // a cradle listed twice uses the finger of its first occurrence
    while (fingerIndex < _currentIndex && _cradles[fingerIndex].Get() != cradle) ++fingerIndex;
    if (!cradle || fingerIndex >= static_cast<int>(fingers.size())) return;
    engine::GameObject* finger = fingers[fingerIndex].Get();
    engine::Camera* camera = engine::Camera::Main();
    engine::ui::RectTransform* own = engine::ui::RectTransform::Of(*gameObject());
    engine::ui::RectTransform* rect = finger ? engine::ui::RectTransform::Of(*finger) : nullptr;
    if (!finger || !finger->ActiveSelf() || !camera || !own || !rect) return;

    // Screen pixels to the tutorial's canvas units, measured on its own rectangle.
    const auto corners = own->GetWorldCorners();
    const glm::vec2 pixelMin(corners[0]), pixelMax(corners[2]);
    const glm::vec2 pixelSize = pixelMax - pixelMin;
    const glm::vec2 size = own->Size();
    // An empty rectangle would divide by zero in the next step.
    if (pixelSize.x <= 0.0f || pixelSize.y <= 0.0f) return;
    // A rectangle 540 units wide that covers 1080 pixels gives 0.5 units per pixel.
    const glm::vec2 unitsPerPixel = size / pixelSize;
    const glm::vec3 world = cradle->transform()->Position();
    // A cradle on its way (the player did it) is not stroked: the finger waits, unseen.
    const bool moving = _lastCradle == cradle && glm::distance(world, _lastCradlePosition) > 1e-4f;
    _lastCradle = cradle;
    _lastCradlePosition = world;
    if (moving) {
        if (auto* image = finger->GetComponent<engine::ui::Image>()) image->SetAlpha(0.0f);
        return;
    }
    const glm::vec3 s0 = camera->WorldToScreenPoint(world);
    if (s0.z <= 0.0f) return;  // behind the camera
    // Measured from the rectangle's centre, to match the centre anchors set on the finger below.
    const glm::vec2 start = (glm::vec2(s0) - (pixelMin + pixelMax) * 0.5f) * unitsPerPixel;

    glm::vec2 direction(0.0f);
    if (swipeDirectionOf) {
        const glm::vec3 way = swipeDirectionOf(*cradle);
        if (glm::dot(way, way) > 1e-8f) {
            // Projects a second point one world unit along the way; the difference on screen is
            // the swipe direction. A way pointing almost straight along the view has hardly any
            // length there, so direction stays zero and the finger taps.
            const glm::vec2 along = (glm::vec2(camera->WorldToScreenPoint(world + glm::normalize(way))) - glm::vec2(s0)) *
                                    unitsPerPixel;
            if (glm::dot(along, along) > 1e-6f) direction = glm::normalize(along);
        }
    }

    // One stroke: press (0-0.15), slide (0.15-0.65), hold and fade (0.65-0.85), rest.
    const float period = std::max(0.2f, strokeDuration);
    // Phase of the stroke, from 0 up to but not including 1: at time 4.0 with a period of 1.5 the
    // remainder is 1.0 and u is 0.667. The remainder is taken in double, before narrowing, so
    // precision holds in a long run.
    const float u = static_cast<float>(std::fmod(Engine().Time().time, static_cast<double>(period))) / period;
    float travel = 0.0f, alpha = 1.0f, press = 1.0f;
    // Halfway through the press, at u = 0.075, alpha is 0.5 and the scale 1.075, shrinking to 1.
    if (u < 0.15f) {
        alpha = u / 0.15f;
        press = 1.15f - 0.15f * (u / 0.15f);
    } else if (u < 0.65f) {
        travel = Smooth((u - 0.15f) / 0.5f);
    } else if (u < 0.85f) {
        travel = 1.0f;
        alpha = 1.0f - (u - 0.65f) / 0.2f;
    } else {
        travel = 1.0f;
        alpha = 0.0f;
    }
    if (direction == glm::vec2(0.0f)) {  // no way to show: tap on the spot
        travel = 0.0f;
        alpha = 1.0f;
        // One full sine wave per period, so the scale swings between 0.88 and 1.12.
        press = 1.0f + 0.12f * std::sin(6.2831853f * u);
    }
    _tip = start + direction * (swipeDistance * travel);
    _strokeDirection = direction;
    _following = true;
    const glm::vec2 sprite = rect->SizeDelta();
    rect->SetAnchors(glm::vec2(0.5f), glm::vec2(0.5f));
    // The offset grows with the image: a 256 x 256 sprite has its centre 16 units right of the tip
    // and 92 below.
    rect->SetAnchoredPosition(_tip + TIP_TO_CENTRE * sprite);
    rect->transform()->SetLocalScale(glm::vec3(press, press, 1.0f));
    if (auto* image = finger->GetComponent<engine::ui::Image>()) image->SetAlpha(alpha);
}

// Once the index is past the last cradle, LateUpdate returns before it strokes anything.
void SwipeTutorial::NextFinger() {
    const int next = _currentIndex + 1;
    if (next > _total)
        StartActivate(false, std::nullopt);
    else
        ShowOnly(next);
    _currentIndex = next;
}

void SwipeTutorial::Describe(engine::TypeBuilder<SwipeTutorial>& t) {
    t.Field("activateDelay", &SwipeTutorial::activateDelay, engine::FieldFlags::Private);
    t.Field("fingers", &SwipeTutorial::fingers, engine::FieldFlags::Private);
    t.Field("swipeDistance", &SwipeTutorial::swipeDistance);
    t.Field("strokeDuration", &SwipeTutorial::strokeDuration);
    // Run-time state written by Activate and NextFinger, hence Transient, unlike the settings
    // above.
    t.Field("_currentIndex", &SwipeTutorial::_currentIndex,
            engine::FieldFlags::Private | engine::FieldFlags::Transient);
    t.Field("_total", &SwipeTutorial::_total, engine::FieldFlags::Private | engine::FieldFlags::Transient);
    t.Method("NextFinger", &SwipeTutorial::NextFinger);
}

NESTWORK_REGISTER(r.Component<SwipeTutorial>());

}  // namespace TamberTemplate::UI
