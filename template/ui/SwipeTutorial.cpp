/*
 * Both public switches pass through StartActivate into one routine, which hides the fingers,
 * waits, then shows the first one and sets the index and total. NextFinger counts on from the
 * index that routine left. Since the routine writes both values only after its delay, a switch-on
 * with a cradle list has to finish before the counting belongs to the new level.
 */
#include "template/ui/SwipeTutorial.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"

namespace TamberTemplate::UI {

using CradleList = std::vector<engine::Ref<engine::Component>>;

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

void SwipeTutorial::ShowOnly(int index) {
    for (int i = 0; i < static_cast<int>(fingers.size()); ++i)
        if (engine::GameObject* finger = fingers[i].Get()) finger->SetActive(i == index);
}

// The list is taken by value because the routine outlives the call that starts it: a reference to
// the caller's vector could dangle during the wait.
engine::Routine SwipeTutorial::Activate(bool value, std::optional<CradleList> cradles) {
    HideAllFingers();
    if (!value) {
        co_await engine::NextFrame();
        co_return;
    }
    co_await engine::WaitForSeconds(activateDelay);
    if (!cradles) co_return;

    const int count = static_cast<int>(cradles->size());
    if (count > static_cast<int>(fingers.size()))
        engine::Log::Error(engine::Format(
            "SwipeTutorial '{}': {} tutorial cradles but only {} fingers; add a finger per cradle",
            gameObject()->Name(), count, fingers.size()));
    for (int k = 0; k < count; ++k) {
        // A cradle listed twice uses the finger of its first occurrence.
        const engine::Component* cradle = (*cradles)[k].Get();
        // The search needs no bound, as it stops at k at the latest. Cradles A, B, A give 0, 1, 0,
        // so the third entry shows finger 0 again and leaves finger 2 alone. Two empty references
        // compare equal and count as one cradle.
        int first = 0;
        while ((*cradles)[first].Get() != cradle) ++first;
        if (first >= static_cast<int>(fingers.size())) continue;
        if (engine::GameObject* finger = fingers[first].Get()) finger->SetActive(first == 0);
    }
    _currentIndex = 0;
    _total = count;
}

void SwipeTutorial::NextFinger() {
    const int next = _currentIndex + 1;
    if (next > _total)
        StartActivate(false, std::nullopt);
    else
        ShowOnly(next);
    // The index moves on in both branches. With index 0 and total 3, finger 1 replaces finger 0
    // and the index becomes 1.
    _currentIndex = next;
}

void SwipeTutorial::Describe(engine::TypeBuilder<SwipeTutorial>& t) {
    t.Field("activateDelay", &SwipeTutorial::activateDelay, engine::FieldFlags::Private);
    t.Field("fingers", &SwipeTutorial::fingers, engine::FieldFlags::Private);
    t.Field("_currentIndex", &SwipeTutorial::_currentIndex,
            engine::FieldFlags::Private | engine::FieldFlags::Transient);
    t.Field("_total", &SwipeTutorial::_total, engine::FieldFlags::Private | engine::FieldFlags::Transient);
    t.Method("NextFinger", &SwipeTutorial::NextFinger);
}

NESTWORK_REGISTER(r.Component<SwipeTutorial>());

}  // namespace TamberTemplate::UI
