#pragma once
// Graphic: the base of everything the UI draws (images, texts). It has a colour, takes part in
// hit tests when raycastTarget is set, and is drawn by the UI system in canvas order.
//
// The colour that reaches the screen is DrawColor(): color x Tint() (component-wise), with alpha
// further multiplied by the alpha of the canvas groups above. The tint belongs to whoever drives
// the graphic's state (a button's colour transition), so `color` always stays the authored
// colour that game code set or tweened.
// A graphic needs a RectTransform; one is added at creation when the object lacks it.
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace engine::ui {

class RectTransform;
class Canvas;

class Graphic : public Component {
public:
    static void Describe(TypeBuilder<Graphic>& t);
    Color color = Color::White();  // editor; the authored colour
    bool raycastTarget = true;     // editor; takes part in hit tests of fingers

    // The object's RectTransform.
    engine::ui::RectTransform* RectTransform() const;
    // The root canvas above, or nullptr (a graphic outside a canvas is neither drawn nor hit).
    engine::ui::Canvas* Canvas() const;

    // Sets color.a, keeping red, green and blue.
    void SetAlpha(float alpha) { color.a = alpha; }
    // The state colour multiplied in by a button's transition; white when nothing drives it.
    Color Tint() const { return _tint; }
    void SetTint(Color tint) { _tint = tint; }
    // Product of the alphas of the enabled canvas groups above (see CanvasGroup).
    float GroupAlpha() const;
    // The colour drawn: color x tint, alpha x group alpha.
    Color DrawColor() const;
    // True when a finger can hit it: raycastTarget, active and enabled, and no canvas group
    // above has blocksRaycasts off.
    bool IsRaycastable() const;
    // Masks clip only maskable graphics.
    virtual bool IsMaskable() const { return false; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Color _tint = Color::White();
    Ref<engine::ui::RectTransform> _rect;
};

// Component-wise product of two colours.
Color Multiply(const Color& a, const Color& b);

}  // namespace engine::ui
