#pragma once
// UITweens: tween shortcuts for UI objects, on top of engine::Tweens (engine/tween).
//
// Each returns a playing Tween (default ease OutQuad, scaled time, auto-kill; configure it
// fluently, see Tween.h) whose target is the graphic, canvas group or rect transform given:
// Tweens::Kill(target) stops it and destroying the target stops it without callbacks. Start
// values are read when the tween starts. A null target logs an error and returns an empty handle.
// A RectTransform sits beside its object's Transform; UITweens::Kill(rect) stops the tweens of
// both (a move or scale tween of the Transform as well as anchored-position and size tweens).
#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/tween/Tween.h"

namespace engine {

namespace ui {
class Graphic;
class CanvasGroup;
class RectTransform;
}  // namespace ui

class UITweens {
public:
    // The graphic's colour (all four channels) to `to`.
    static Tween Color(ui::Graphic* graphic, const engine::Color& to, float duration);
    // The graphic's alpha to `to`, keeping red, green and blue as they are at each step.
    static Tween Fade(ui::Graphic* graphic, float to, float duration);
    // The canvas group's alpha to `to`.
    static Tween Fade(ui::CanvasGroup* group, float to, float duration);
    // The anchored position to `to` (canvas units); the X / Y forms move one axis only.
    static Tween AnchorPos(ui::RectTransform* rect, glm::vec2 to, float duration);
    static Tween AnchorPosX(ui::RectTransform* rect, float to, float duration);
    static Tween AnchorPosY(ui::RectTransform* rect, float to, float duration);
    // The size delta to `to` (canvas units).
    static Tween SizeDelta(ui::RectTransform* rect, glm::vec2 to, float duration);
    // Stops every tween of the rect and of its object's Transform; with complete each first jumps
    // to its end. Returns how many were stopped.
    static int Kill(ui::RectTransform* rect, bool complete = false);
};

}  // namespace engine
