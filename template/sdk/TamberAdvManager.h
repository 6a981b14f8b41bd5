#pragma once
// TamberAdvManager: where the game asks for advertisements: the level-end interstitial, rewarded
// advertisements (completed, skipped, failed) and a banner. It decides when an interstitial is
// due, from settings that remote configuration overrides, and hands every request to the run's
// advertisement network (Services::Ads(); the recording network of this build shows nothing and
// completes rewarded requests at once). One per run (Singleton).
//
// Before the first frame: _gameController = GameController::Request(); then, each with its current
// value as default, "adv_enabled" -> _advEnabled, "intersitital_start_level",
// "interstitial_n_level", "interstitial_mute_time" -> MuteInterstitialTimeAfterAdv; outside
// development mode BannerActive = true; then "banner_active" -> BannerActive.
//
// Level-end rule (TryToShowLevelEndInterstitial), L = the game controller's 0-based level:
// nothing when intersitital_start_level < 0 or ads are off; skipped (logged) while
// L < intersitital_start_level, and when (L - start) mod interstitial_n_level != 0 (warning); else
// ShowInterstitial(). An interval below 1 counts as 1 (every level), with one warning.
// ShowInterstitial answers true only when EditorBehaviour is Watch and the network showed one; in
// development mode a shown interstitial also puts interstitialPlaceholder on the screen for
// placeholderSeconds (real time), so designers can see the rule work.
//
// Rewarded: a caller adds its action to RewardedCompleted and calls ShowRewarded(). When the
// advertisement ends, the event of its outcome is raised and the code listeners of all three
// events that were added before the request are removed, so each listener serves one
// advertisement. Requests made while one is showing (also from a completion listener) wait for
// it and are served in order, each raising only its own listeners.
#include <deque>
#include <string>
#include <vector>

#include "engine/assets/Template.h"
#include "engine/core/Object.h"
#include "engine/events/BindableEvent.h"
#include "sdk/ads/AdNetwork.h"
#include "template/managers/Singleton.h"

namespace engine {
class GameObject;
template <class T>
class TypeBuilder;
}  // namespace engine
namespace TamberTemplate::Managers {
class GameController;
}

namespace TamberTemplate::SDK {

class TamberAdvManager : public Managers::Singleton<TamberAdvManager> {
public:
    enum class EditorRewardedAddBehaviour { Watch = 0, Skip = 1, Error = 2 };
    // Analytics event of a rewarded advertisement watched to the end (level number, no parameters).
    static constexpr const char* REWARDED_WATCHED_EVENT = "rewarded_watched";

    EditorRewardedAddBehaviour EditorBehaviour =
        EditorRewardedAddBehaviour::Watch;      // editor; only Watch shows
    engine::BindableEvent<> RewardedCompleted;  // a rewarded advertisement completed
    engine::BindableEvent<> RewardedSkipped;    // one was skipped
    engine::BindableEvent<> RewardedFailed;     // one failed
    int intersitital_start_level = 2;  // editor/remote; first level index with an interstitial; < 0: off
    int interstitial_n_level = 1;      // editor/remote; one every this many levels
    float MuteInterstitialTimeAfterAdv = 30.0f;             // editor/remote; read, consulted by nothing else
    bool BannerActive = false;                              // a banner is wanted
    bool banner_hidden = false;                             // read nowhere
    engine::Ref<engine::Template> interstitialPlaceholder;  // editor; shown in development mode
    float placeholderSeconds = 1.5f;                        // editor; real seconds it stays

    // The level-end interstitial rule (see above).
    bool TryToShowLevelEndInterstitial();
    // An interstitial now: true exactly when EditorBehaviour is Watch and the network showed it.
    bool ShowInterstitial();
    // A rewarded advertisement (see above).
    void ShowRewarded();
    // Removes the code listeners of the three rewarded events.
    void ClearEvents();
    // True when the network has a rewarded advertisement to show (always, in this build).
    bool IsRewardedVideoAvailable();
    // Takes the banner off the screen / shows it again when BannerActive and ads are on.
    void HideBanner();
    void RestoreBanner();

    // Whether advertisements are switched on (editor, then remote "adv_enabled").
    bool AdvEnabled() const { return _advEnabled; }
    void SetAdvEnabled(bool enabled) { _advEnabled = enabled; }
    // The placeholder currently on screen, or nullptr.
    engine::GameObject* ShownPlaceholder() const { return _placeholder.Get(); }

    static void Describe(engine::TypeBuilder<TamberAdvManager>& t);

protected:
    void Start() override;

private:
    struct RewardedRequest {
        engine::ListenerId completed = 0, skipped = 0, failed = 0;  // listeners before these ids are its own
    };
    void ShowQueuedRewarded();
    void RewardedFinished(sdk::RewardedOutcome outcome);
    void ShowPlaceholder();
    engine::Routine HidePlaceholderLater();

    bool _advEnabled = true;
    std::vector<std::string> _bannerAdUnits{"xxxx"};
    std::vector<std::string> _interstitialAdUnits{"xxxx"};
    std::vector<std::string> _rewardedVideoAdUnits{"xxxx"};
    engine::Ref<Managers::GameController> _gameController;
    float _lastAdvShowedTime = -1.0f;  // nothing updates it
    std::deque<RewardedRequest> _rewardedRequests;
    bool _rewardedShowing = false;
    bool _servingQueue = false;
    bool _warnedInterval = false;
    engine::Ref<engine::GameObject> _placeholder;
};

}  // namespace TamberTemplate::SDK
