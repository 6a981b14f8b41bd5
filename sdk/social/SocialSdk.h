#pragma once
// SocialSdk: the social network's SDK as the game uses it, and nothing more: initialisation
// (with a callback when it has finished and one when the SDK's own screens cover or uncover the
// game), reporting the app as activated, and app events with string parameters.
//
//     sdk::SocialSdk& social = TamberTemplate::SDK::Services::Social();
//     if (!social.IsInitialized()) social.Init(onDone, onHideGame);
//     social.LogAppEvent("level_won", std::nullopt, {{"header", "level"}, {"label", "3"}});
//
// Operations never throw; a backend that cannot do something logs it and returns. Main thread
// only. The backend of this project is RecordingSocialSdk (a durable log of every call).
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace sdk {

using SocialParams = std::map<std::string, std::string>;

class SocialSdk {
public:
    using InitCompleteCallback = std::function<void()>;
    // isGameShown: false when the SDK starts covering the game, true when it stops.
    using HideGameCallback = std::function<void(bool isGameShown)>;

    virtual ~SocialSdk() = default;

    // True once an initialisation has succeeded.
    virtual bool IsInitialized() const = 0;
    // Starts initialising. onInitComplete runs when it has finished, successfully or not (read
    // IsInitialized() there); onHideGame runs whenever the SDK covers or uncovers the game from
    // then on. Either may be empty.
    virtual void Init(InitCompleteCallback onInitComplete, HideGameCallback onHideGame) = 0;
    // Reports that the app was opened or brought to the front. Ignored (logged) before Init.
    virtual void ActivateApp() = 0;
    // Reports an app event; valueToSum is the amount the network adds up (none: a count only).
    // Ignored (logged) before Init.
    virtual void LogAppEvent(std::string_view name, std::optional<float> valueToSum,
                             const SocialParams& params) = 0;
    // The SDK's own screens start (true) or stop (false) covering the game: the hide-game
    // callback hears !covering. Backends call it when that happens; tests call it to play it.
    virtual void SetCoveringGame(bool covering) = 0;
};

}  // namespace sdk
