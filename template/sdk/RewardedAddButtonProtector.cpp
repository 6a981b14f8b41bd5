/*
 * Covers a button with overlay images for as long as the ad manager reports no rewarded video.
 * Initialize switches the images and the mask off to match isActive, which starts false; from then
 * on ShowOverlay changes them together with that flag, so a check that finds no change touches
 * nothing. OnEnable checks at once and Update repeats the check at a frame interval.
 */
#include "template/sdk/RewardedAddButtonProtector.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "template/sdk/TamberAdvManager.h"

namespace TamberTemplate::SDK {

void RewardedAddButtonProtector::Describe(engine::TypeBuilder<RewardedAddButtonProtector>& t) {
    t.Field("useMask", &RewardedAddButtonProtector::useMask);
    t.Field("checkPerFPS", &RewardedAddButtonProtector::checkPerFPS);
}

void RewardedAddButtonProtector::OnEnable() {
    if (!initilazed) Initialize();
    // The flag is still false when Initialize found no button and destroyed this object, and then
    // there is nothing to check.
    if (initilazed) CheckRewardedAddLoaded();
}

void RewardedAddButtonProtector::Initialize() {
    if (initilazed) return;
    engine::ui::Button* button = GetComponentInParent<engine::ui::Button>();
    if (useMask && !button) {
        engine::Destroy(gameObject());
        return;
    }
    if (useMask && button) {
        engine::ui::Mask* mask = button->gameObject()->GetComponent<engine::ui::Mask>();
        if (!mask) mask = button->gameObject()->AddComponent<engine::ui::Mask>();
        mask->SetEnabled(false);
        ownerMask = mask;
    }
    images.clear();
    for (engine::ui::Image* image : GetComponentsInChildren<engine::ui::Image>(true)) {
        image->SetEnabled(false);
        images.emplace_back(image);
    }
    tamberAddManager = TamberAdvManager::Request();
    initilazed = true;
}

void RewardedAddButtonProtector::Update() {
    // The frame that finds the counter at checkPerFPS checks instead of counting, so 30 means 30
    // counted frames and a check on the next. Zero or less checks on each Update.
    if (fpsCounter >= checkPerFPS)
        CheckRewardedAddLoaded();
    else
        ++fpsCounter;
}

void RewardedAddButtonProtector::CheckRewardedAddLoaded() {
    TamberAdvManager* ads = tamberAddManager.Get();
    // A missing ad manager counts as no advertisement, so the overlay shows.
    const bool available = ads && ads->IsRewardedVideoAvailable();
    if (available && isActive) ShowOverlay(false);
    if (!available && !isActive) ShowOverlay(true);
    fpsCounter = 0;
}

void RewardedAddButtonProtector::ShowOverlay(bool show) {
    for (const engine::Ref<engine::ui::Image>& image : images)
        if (engine::ui::Image* i = image.Get()) i->SetEnabled(show);
    isActive = show;
    if (engine::ui::Mask* mask = ownerMask.Get()) mask->SetEnabled(show);
}

NESTWORK_REGISTER(r.Component<RewardedAddButtonProtector>());

}  // namespace TamberTemplate::SDK
