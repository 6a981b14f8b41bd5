/*
 * Puts the advert screen between the recording network's completed outcome and the caller's
 * callback, while other outcomes pass straight through.
 */
#include "template/sdk/ScreenAdNetwork.h"

#include <memory>
#include <utility>

#include "template/ui/AdvertScreen.h"

namespace TamberTemplate::SDK {

void ScreenAdNetwork::ShowRewarded(const std::string& adUnit,
                                   std::function<void(sdk::RewardedOutcome)> finished) {
    // Shared, because the network's lambda and the screen's lambda both need the callback, and the
    // second can outlive the first.
    auto callback = std::make_shared<std::function<void(sdk::RewardedOutcome)>>(std::move(finished));
    sdk::RecordingAdNetwork::ShowRewarded(adUnit, [callback](sdk::RewardedOutcome outcome) {
        UI::AdvertScreen* screen = outcome == sdk::RewardedOutcome::Completed ? UI::AdvertScreen::Find() : nullptr;
        if (!screen) {
            if (*callback) (*callback)(outcome);
            return;
        }
        screen->Show([callback] {
            if (*callback) (*callback)(sdk::RewardedOutcome::Completed);
        });
    });
}

}  // namespace TamberTemplate::SDK
