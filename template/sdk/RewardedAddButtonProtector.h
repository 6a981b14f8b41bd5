#pragma once
// RewardedAddButtonProtector: guards a rewarded-advertisement button with an overlay (the images
// of this object and its children) that shows while no rewarded advertisement is available.
//
// On activation: Initialize() once, then CheckRewardedAddLoaded(). Initialize() finds the button
// on this object or a parent; with useMask and no button this object is destroyed (nothing to
// guard); with useMask and a button a disabled Mask is added to the button's object (ownerMask);
// without useMask the button's object is left as it is. The overlay
// images start hidden. Every checkPerFPS frames CheckRewardedAddLoaded() compares availability
// with the overlay: available and showing -> the images and the mask are switched off; not
// available and hidden -> they are switched on (the mask clips the overlay to the button).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
template <class T>
class TypeBuilder;
namespace ui {
class Image;
class Mask;
}  // namespace ui
}  // namespace engine

namespace TamberTemplate::SDK {

class TamberAdvManager;

class RewardedAddButtonProtector : public engine::Component {
public:
    bool useMask = true;                                 // editor; add a mask to the guarded button
    int checkPerFPS = 30;                                // editor; frames between availability checks
    int fpsCounter = 0;                                  // frames counted since the last check
    std::vector<engine::Ref<engine::ui::Image>> images;  // the overlay
    bool initilazed = false;                             // set up done
    bool isActive = false;                               // the overlay is showing
    engine::Ref<engine::ui::Mask> ownerMask;             // the mask added to the button's object
    engine::Ref<TamberAdvManager> tamberAddManager;      // the ad manager

    // Sets the guard up (see above); runs once.
    void Initialize();
    // Matches the overlay to the ad manager's availability; resets fpsCounter.
    void CheckRewardedAddLoaded();

    static void Describe(engine::TypeBuilder<RewardedAddButtonProtector>& t);

protected:
    void OnEnable() override;
    void Update() override;

private:
    void ShowOverlay(bool show);
};

}  // namespace TamberTemplate::SDK
