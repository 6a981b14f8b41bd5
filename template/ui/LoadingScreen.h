#pragma once
// LoadingScreen: a full-screen cover that fades all its UI graphics in or out. Nothing in the
// game calls it; FadeIn and FadeOut are for editor bindings.
//
// Before its first frame it collects every maskable graphic (images, texts) on the active objects
// of its hierarchy and shows them fully (alpha 1): the cover starts shown (_fadedIn). A fade sets
// every graphic's alpha from the start value to the end value over fadeDuration (default ease),
// keeping red, green and blue; a fade started while another runs replaces it. `_fadedIn` changes
// when a fade starts. With no graphic a fade only changes the state.
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "template/managers/Singleton.h"

namespace engine {
template <class T>
class TypeBuilder;
namespace ui {
class MaskableGraphic;
}
}  // namespace engine

namespace TamberTemplate::UI {

class LoadingScreen : public Managers::Singleton<LoadingScreen> {
public:
    float fadeDuration = 0.0f;  // seconds of a fade (set in the editor)

    // Fades every graphic from alpha 0 to 1; nothing when already shown or fading in.
    void FadeIn();
    // Fades every graphic from alpha 1 to 0; nothing when already hidden or fading out.
    void FadeOut();
    // The cover is shown or being faded in.
    bool IsFadedIn() const { return _fadedIn; }

    static void Describe(engine::TypeBuilder<LoadingScreen>& t);

protected:
    void Start() override;

private:
    void SetAlpha(float a);
    void Fade(float from, float to);

    bool _fadedIn = true;
    std::vector<engine::Ref<engine::ui::MaskableGraphic>> _graphics;
    engine::Tween _fade;
};

}  // namespace TamberTemplate::UI
