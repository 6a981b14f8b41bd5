#pragma once
// FingerDownDetector: raises a bindable event when a finger touches down anywhere on the screen
// (touch dispatch, frame step 5), while this component and the touch-input gate are enabled.
#include "engine/core/Component.h"
#include "engine/events/BindableEvent.h"

namespace engine {

class Finger;
template <class T>
class TypeBuilder;

class FingerDownDetector : public Component {
public:
    bool ignoreStartedOverGui = true;  // skip fingers that touched down over the UI
    BindableEvent<Finger*> OnFinger;   // the finger that touched down

    static void Describe(TypeBuilder<FingerDownDetector>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleFingerDown(Finger* finger);
};

}  // namespace engine
