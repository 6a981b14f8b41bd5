/*
 * Fades a cover by writing one alpha value to a list of graphics gathered in Start. FadeIn and
 * FadeOut check the state flag and pass their end values to Fade, which runs a single tween for
 * the whole list.
 */
#include "template/ui/LoadingScreen.h"

#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/MaskableGraphic.h"

namespace TamberTemplate::UI {

void LoadingScreen::Describe(engine::TypeBuilder<LoadingScreen>& t) {
    t.Field("fadeDuration", &LoadingScreen::fadeDuration);
    t.Method("FadeIn", &LoadingScreen::FadeIn);
    t.Method("FadeOut", &LoadingScreen::FadeOut);
}

void LoadingScreen::Start() {
    // Graphics added or activated later are not in this list and keep their own alpha.
    _graphics.clear();
    for (engine::ui::MaskableGraphic* graphic : GetComponentsInChildren<engine::ui::MaskableGraphic>(false))
        _graphics.emplace_back(graphic);
    SetAlpha(1.0f);
}

void LoadingScreen::FadeIn() {
    if (_fadedIn) return;
    Fade(0.0f, 1.0f);
    _fadedIn = true;
}

void LoadingScreen::FadeOut() {
    if (!_fadedIn) return;
    Fade(1.0f, 0.0f);
    _fadedIn = false;
}

void LoadingScreen::SetAlpha(float a) {
    for (const engine::Ref<engine::ui::MaskableGraphic>& graphic : _graphics)
        if (engine::ui::MaskableGraphic* g = graphic.Get()) g->SetAlpha(a);
}

// The old tween is killed first so that it cannot write over the new start value. The tween reads
// its start from the first graphic, so SetAlpha(from) must come before it. A FadeOut begun when a
// fade-in has reached 0.3 therefore jumps to 1 and then runs down to 0.
void LoadingScreen::Fade(float from, float to) {
    _fade.Kill();
    SetAlpha(from);
    if (_graphics.empty()) return;
    engine::Ref<engine::ui::MaskableGraphic> first = _graphics.front();
    _fade = engine::Tweens::Float([first] { return first ? first->color.a : 0.0f; },
                                  [this](float a) { SetAlpha(a); }, to, fadeDuration)
                .SetTarget(this);
}

NESTWORK_REGISTER(r.Component<LoadingScreen>());

}  // namespace TamberTemplate::UI
