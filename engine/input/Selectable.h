#pragma once
// Selectable: marks an object that a finger (or code) can select.
//
// Events, in the order they can happen:
//   OnSelected(finger)   selected (finger: the one that picked it, nullptr when code selected it)
//   OnSelectUp(finger)   the selecting finger lifted (touch dispatch, frame step 5)
//   OnDeselected()       deselected: after OnSelectUp when deselectOnUp, by Deselect(), by a
//                        newer selection of the same picking rule, when disabled or destroyed,
//                        or when the touch-input gate closes
// After a select-up without deselectOnUp the object stays selected with no selecting finger.
#include "engine/core/Component.h"
#include "engine/events/BindableEvent.h"

namespace engine {

class Finger;
template <class T>
class TypeBuilder;

class Selectable : public Component {
public:
    bool deselectOnUp = true;  // deselect when the selecting finger lifts

    BindableEvent<Finger*> OnSelected;
    BindableEvent<Finger*> OnSelectUp;
    BindableEvent<> OnDeselected;

    bool IsSelected() const { return _selected; }
    // The finger that selected this object and is still down; nullptr otherwise.
    Finger* SelectingFinger() const { return _finger; }

    // Selects with `finger` (nullptr: from code). False, and nothing happens, when already
    // selected or not enabled on an active object.
    bool Select(Finger* finger = nullptr);
    // Deselects (raises OnDeselected); nothing when not selected.
    void Deselect();

    // The selecting finger lifted: select-up, then deselect when deselectOnUp. Called by the
    // input system's touch dispatch; not for game code.
    void ReleaseFinger(Finger* finger);

    static void Describe(TypeBuilder<Selectable>& t);

protected:
    void OnDisable() override;

private:
    bool _selected = false;
    Finger* _finger = nullptr;
};

}  // namespace engine
