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

    static void Describe(engine::TypeBuilder<SwipeTutorial>& t);

private:
    engine::Routine Activate(bool value, std::optional<std::vector<engine::Ref<engine::Component>>> cradles);
    void StartActivate(bool value, std::optional<std::vector<engine::Ref<engine::Component>>> cradles);
    void HideAllFingers();
    void ShowOnly(int index);

    int _currentIndex = -1;
    int _total = 0;
};

}  // namespace TamberTemplate::UI
