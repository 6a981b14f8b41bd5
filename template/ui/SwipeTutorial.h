#pragma once
// SwipeTutorial: on a tutorial level, a pointing finger stands over one cradle at a time and
// moves on to the next cradle each time a cradle has been emptied into the vehicle.
//
// It holds one finger object per tutorial cradle, in cradle order (finger i belongs to tutorial
// cradle i); where each finger stands is authored with the UI. The level root switches it on or
// off once per load (SetActive, before the level's first frame); a cradle calls NextFinger when
// the vehicle has emptied it. The UI manager finds it in its hierarchy (UIManager::swipeTutorial).
//
// Switching on hides every finger, waits activateDelay seconds of game time, then shows the
// finger of the first cradle and sets the index to 0 and the total to the number of cradles.
// Switching off hides every finger (a frame later the routine ends); index and total keep their
// values until the next switch-on with a cradle list. A switch-off does not cancel the delay of
// an earlier switch-on still running: its finger appears when that delay ends.
//
// While a finger shows, it stands on its cradle (the cradle's place on screen through the main
// camera, every frame) and strokes: it presses, slides swipeDistance canvas units along
// swipeDirectionOf(cradle) as seen on screen, lifts and fades, and starts again, every
// strokeDuration seconds (game time), until the cradle is emptied; while the cradle moves (the
// player has swiped it) the finger is see-through. Without swipeDirectionOf, or
// when it gives a zero vector (no clear way now), the finger only taps on the cradle. A finger
// whose cradle is gone, or with no main camera, stays where it was authored.
#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace engine {
class GameObject;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace TamberTemplate::UI {

class SwipeTutorial : public engine::Component {
public:
    float activateDelay = 2.0f;  // editor; seconds (game time) before the first finger
    std::vector<engine::Ref<engine::GameObject>> fingers;  // editor; finger i points at tutorial cradle i
    float swipeDistance = 260.0f;  // editor; canvas units the finger travels in one stroke
    float strokeDuration = 1.6f;   // editor; seconds (game time) of one stroke, the pause included
    // The world direction a cradle should be swiped now (its slide axis, the way to go), or zero
    // when it has no clear way now. Set by the game; none: the finger only taps.
    std::function<glm::vec3(const engine::Component&)> swipeDirectionOf;

    // Switches the tutorial on or off without a cradle list: every finger hidden; on, nothing
    // shows after the delay and index and total stay as they were.
    void SetActive(bool value);
    // Switches the tutorial on (the finger of cradles[0] shows after activateDelay) or off. The
    // cradles are the level's components the fingers point at, in order (the house game passes
    // its Cradle components). The list must not be longer than fingers (extra cradles are
    // reported and get no finger).
    void SetActive(bool value, const std::vector<engine::Ref<engine::Component>>& cradles);
    template <class T>
    void SetActive(bool value, const std::vector<engine::Ref<T>>& cradles) {
        SetActive(value, std::vector<engine::Ref<engine::Component>>(cradles.begin(), cradles.end()));
    }
    // Shows the finger of the next tutorial cradle; past the last one every finger is hidden.
    void NextFinger();

    // Index of the finger currently shown (-1 before the first switch-on has finished its delay).
    int CurrentIndex() const { return _currentIndex; }
    // Number of tutorial cradles of the level last switched on with a list.
    int Total() const { return _total; }
    // Where the fingertip of the shown finger is, in the tutorial's own canvas units from its
    // centre, and the unit direction of its stroke on screen (zero while it only taps). False
    // when no finger follows a cradle now.
    bool Stroke(glm::vec2& tip, glm::vec2& direction) const;

    static void Describe(engine::TypeBuilder<SwipeTutorial>& t);

protected:
    void LateUpdate() override;

private:
    engine::Routine Activate(bool value, std::optional<std::vector<engine::Ref<engine::Component>>> cradles);
    void StartActivate(bool value, std::optional<std::vector<engine::Ref<engine::Component>>> cradles);
    void HideAllFingers();
    void ShowOnly(int index);

    int _currentIndex = -1;
    int _total = 0;
    std::vector<engine::Ref<engine::Component>> _cradles;  // the list of the last switch-on
    glm::vec2 _tip{0.0f};
    glm::vec2 _strokeDirection{0.0f};
    bool _following = false;
    const engine::Component* _lastCradle = nullptr;  // compared only, never followed
    glm::vec3 _lastCradlePosition{0.0f};
};

}  // namespace TamberTemplate::UI
