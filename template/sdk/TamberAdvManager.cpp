/*
 * Decides when advertisements are shown and passes rewarded outcomes on to listeners, reaching the
 * network through Services::Ads(). Start lays remote values over the editor settings that the
 * interstitial and banner checks read. Rewarded requests are queued: ShowRewarded notes which
 * listeners exist, ShowQueuedRewarded serves one request at a time, and RewardedFinished notifies
 * and then removes the listeners of that request. Listeners therefore have to be added before
 * ShowRewarded is called.
 */
#include "template/sdk/TamberAdvManager.h"

#include "engine/assets/Instantiate.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Canvas.h"
#include "template/managers/GameController.h"
#include "template/sdk/Services.h"

namespace TamberTemplate::SDK {

namespace {
// Returns a reference, so the fallback for an empty list has to be static; a local string would be
// gone by the time the caller reads it.
const std::string& FirstUnit(const std::vector<std::string>& units) {
    static const std::string none;
    return units.empty() ? none : units.front();
}
}  // namespace

void TamberAdvManager::Describe(engine::TypeBuilder<TamberAdvManager>& t) {
    t.Field("EditorBehaviour", &TamberAdvManager::EditorBehaviour);
    t.Field("RewardedCompleted", &TamberAdvManager::RewardedCompleted);
    t.Field("RewardedSkipped", &TamberAdvManager::RewardedSkipped);
    t.Field("RewardedFailed", &TamberAdvManager::RewardedFailed);
    t.Field("intersitital_start_level", &TamberAdvManager::intersitital_start_level);
    t.Field("interstitial_n_level", &TamberAdvManager::interstitial_n_level);
    t.Field("MuteInterstitialTimeAfterAdv", &TamberAdvManager::MuteInterstitialTimeAfterAdv);
    t.Field("BannerActive", &TamberAdvManager::BannerActive);
    t.Field("banner_hidden", &TamberAdvManager::banner_hidden);
    t.Field("interstitialPlaceholder", &TamberAdvManager::interstitialPlaceholder);
    t.Field("placeholderSeconds", &TamberAdvManager::placeholderSeconds);
    t.Field("_advEnabled", &TamberAdvManager::_advEnabled, engine::FieldFlags::Private);
    t.Field("_bannerAdUnits", &TamberAdvManager::_bannerAdUnits, engine::FieldFlags::Private);
    t.Field("_interstitialAdUnits", &TamberAdvManager::_interstitialAdUnits, engine::FieldFlags::Private);
    t.Field("_rewardedVideoAdUnits", &TamberAdvManager::_rewardedVideoAdUnits, engine::FieldFlags::Private);
    t.Method("TryToShowLevelEndInterstitial", &TamberAdvManager::TryToShowLevelEndInterstitial);
    t.Method("ShowInterstitial", &TamberAdvManager::ShowInterstitial);
    t.Method("ShowRewarded", &TamberAdvManager::ShowRewarded);
    t.Method("HideBanner", &TamberAdvManager::HideBanner);
    t.Method("RestoreBanner", &TamberAdvManager::RestoreBanner);
}

void TamberAdvManager::Start() {
    _gameController = Managers::GameController::Request();
    const sdk::RemoteConfig& remote = Services::Analytics().Remote();
    _advEnabled = remote.GetBool("adv_enabled", _advEnabled);
    intersitital_start_level = remote.GetInt("intersitital_start_level", intersitital_start_level);
    interstitial_n_level = remote.GetInt("interstitial_n_level", interstitial_n_level);
    MuteInterstitialTimeAfterAdv = remote.GetFloat("interstitial_mute_time", MuteInterstitialTimeAfterAdv);
    // Outside the editor the serialised value is replaced by true first, so there only the remote
    // banner_active can turn the banner off.
    if (!Engine().Application().isEditor) BannerActive = true;
    BannerActive = remote.GetBool("banner_active", BannerActive);
}

// --- Interstitials --------------------------------------------------------------------------

bool TamberAdvManager::TryToShowLevelEndInterstitial() {
    // A negative start level switches level-end interstitials off altogether.
    if (intersitital_start_level < 0 || !_advEnabled) return false;
    Managers::GameController* game = _gameController.Get();
    // The reference is empty before Start has run or once its controller is gone, hence the second
    // look-up. With no controller at all the level counts as 0.
    if (!game) game = Managers::GameController::Instance();
    const int level = game ? game->Level() : 0;
    if (level < intersitital_start_level) {
        engine::Log::Info(
            "<color=green>Skipping intersittial because level is not reaches to start point</color>");
        return false;
    }
    int interval = interstitial_n_level;
    // Raising the interval to 1 also keeps the remainder below from dividing by zero. The flag
    // limits the warning to one for each manager.
    if (interval < 1) {
        if (!_warnedInterval)
            engine::Log::Warning(engine::Format(
                "TamberAdvManager: interstitial_n_level is {}; an interval below 1 counts as 1 (every level)",
                interstitial_n_level));
        _warnedInterval = true;
        interval = 1;
    }
    // With a start level of 3 and an interval of 2, level 5 gives 2 % 2 = 0 and goes on, while
    // level 4 gives 1 and is skipped. The level is at least the start level here, so the
    // difference is not negative.
    if ((level - intersitital_start_level) % interval != 0) {
        engine::Log::Warning("<color=green>Skipping interstitial because remainder is not 0</color>");
        return false;
    }
    return ShowInterstitial();
}

bool TamberAdvManager::ShowInterstitial() {
    if (EditorBehaviour != EditorRewardedAddBehaviour::Watch) return false;
    if (!Services::Ads().ShowInterstitial(FirstUnit(_interstitialAdUnits))) return false;
    if (Engine().Options().developmentMode) ShowPlaceholder();
    return true;
}

void TamberAdvManager::ShowPlaceholder() {
    engine::Template* placeholder = interstitialPlaceholder.Get();
    // One placeholder at a time: a second interstitial during the wait adds none, so the running
    // routine has a single object to remove.
    if (!placeholder || _placeholder) return;
    engine::ui::Canvas* canvas = Engine().FindObjectOfType<engine::ui::Canvas>();
    if (!canvas) return;
    // The last child of the canvas draws over every screen.
    _placeholder = engine::Instantiate(*placeholder, canvas->gameObject());
    StartRoutine(HidePlaceholderLater());
}

engine::Routine TamberAdvManager::HidePlaceholderLater() {
    co_await engine::WaitForSecondsRealtime(placeholderSeconds);
    // The object may have been destroyed during the wait, for example along with its canvas, so it
    // is looked up again through the reference.
    if (engine::GameObject* shown = _placeholder.Get()) engine::Destroy(shown);
    _placeholder = nullptr;
}

// --- Rewarded -------------------------------------------------------------------------------

void TamberAdvManager::ShowRewarded() {
    // The next listener ids mark where this request's listeners end. If the next id is 5, the
    // listeners added before it belong to this request, and one added while the request waits
    // belongs to a later one.
    _rewardedRequests.push_back({RewardedCompleted.NextListenerId(), RewardedSkipped.NextListenerId(),
                                 RewardedFailed.NextListenerId()});
    ShowQueuedRewarded();
}

void TamberAdvManager::ShowQueuedRewarded() {
    if (_servingQueue) return;  // the loop below is running further up the stack
    _servingQueue = true;
    // A network that reports at once has already popped the request and cleared _rewardedShowing
    // when the call returns, so the loop serves the next. One that reports later leaves the flag
    // set, which ends the loop.
    while (!_rewardedShowing && !_rewardedRequests.empty()) {
        // Set before the call, because RewardedFinished may clear it before the call returns;
        // setting it afterwards would leave the queue blocked.
        _rewardedShowing = true;
        // The callback holds a reference rather than this, so an outcome that arrives after the
        // manager is destroyed is dropped.
        engine::Ref<TamberAdvManager> self = this;
        Services::Ads().ShowRewarded(FirstUnit(_rewardedVideoAdUnits), [self](sdk::RewardedOutcome outcome) {
            if (TamberAdvManager* manager = self.Get()) manager->RewardedFinished(outcome);
        });
    }
    _servingQueue = false;
}

void TamberAdvManager::RewardedFinished(sdk::RewardedOutcome outcome) {
    if (_rewardedRequests.empty()) return;
    // Copied and popped before any listener runs, because a listener may call ShowRewarded and add
    // to the queue.
    const RewardedRequest request = _rewardedRequests.front();
    _rewardedRequests.pop_front();
    switch (outcome) {
        case sdk::RewardedOutcome::Completed: {
            // Watched to the end: counted for the studio's funnel (docs/analytics.md).
            auto* game = Managers::GameController::Instance();
            // The number sent is one more than Level(), so a missing controller is reported as 1.
            Services::Analytics().CustomEvent(REWARDED_WATCHED_EVENT, (game ? game->Level() : 0) + 1);
            RewardedCompleted.InvokeAddedBefore(request.completed);
        }
            break;
        case sdk::RewardedOutcome::Skipped:
            RewardedSkipped.InvokeAddedBefore(request.skipped);
            break;
        case sdk::RewardedOutcome::Failed:
            RewardedFailed.InvokeAddedBefore(request.failed);
            break;
    }
    // All three events are cleared up to their marks, not only the one that fired; otherwise a
    // listener for an outcome that did not happen would answer a later request.
    RewardedCompleted.RemoveListenersAddedBefore(request.completed);
    RewardedSkipped.RemoveListenersAddedBefore(request.skipped);
    RewardedFailed.RemoveListenersAddedBefore(request.failed);
    // Cleared only after the listeners have run, so a ShowRewarded made by one of them waits in
    // the queue until this outcome is dealt with.
    _rewardedShowing = false;
    // A network that finishes later resumes the queue here; one that finishes at once is inside
    // ShowQueuedRewarded's loop, which goes on by itself.
    ShowQueuedRewarded();
}

// Requests still in the queue stay there and are shown, but the listeners they were made with are
// gone.
void TamberAdvManager::ClearEvents() {
    RewardedCompleted.RemoveAllListeners();
    RewardedSkipped.RemoveAllListeners();
    RewardedFailed.RemoveAllListeners();
}

bool TamberAdvManager::IsRewardedVideoAvailable() {
    // Asks about the same unit that ShowQueuedRewarded requests, so the answer matches what would
    // be shown.
    return Services::Ads().IsRewardedAvailable(FirstUnit(_rewardedVideoAdUnits));
}

// --- Banner ---------------------------------------------------------------------------------

void TamberAdvManager::HideBanner() {
    Services::Ads().HideBanner();
}

void TamberAdvManager::RestoreBanner() {
    // Showing needs both switches on, while HideBanner asks neither, so a banner can be hidden
    // whatever the settings are.
    if (BannerActive && _advEnabled) Services::Ads().ShowBanner(FirstUnit(_bannerAdUnits));
}

NESTWORK_REGISTER(r.Enum<TamberAdvManager::EditorRewardedAddBehaviour>(
    {{"Watch", 0}, {"Skip", 1}, {"Error", 2}}, "TamberAdvManager.EditorRewardedAddBehaviour"));
NESTWORK_REGISTER(r.Component<TamberAdvManager>());

}  // namespace TamberTemplate::SDK
