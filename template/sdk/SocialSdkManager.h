#pragma once
// SocialSdkManager: starts the social-network SDK (Services::Social()) when the app starts,
// reports the app as activated, stops the game's time while the SDK's own screens cover the game,
// and sends app events for whoever asks (SendSocialEvent).
//
// At creation the first manager of the run registers itself, keeps its (root) object across scene
// loads and runs Init(); a later one destroys its own object and does nothing more.
#include <string>

#include "engine/core/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace TamberTemplate::SDK {

class SocialSdkManager : public engine::Component {
public:
    // The registered manager of this run, or nullptr.
    static SocialSdkManager* instance();

    // SDK initialised: reports the app as activated. Otherwise starts initialising it, with
    // InitCallback to hear that it is done and OnHideGame to hear it cover the game.
    void Init();
    // The SDK's initialisation finished: activates the app, or logs that it failed.
    void InitCallback();
    // The SDK covers (false) or uncovers (true) the game: time scale 0 or 1.
    void OnHideGame(bool isGameShown);
    // Sends app event `header` with the parameters "header" = header and "label" = label. While
    // the SDK is not initialised the event is dropped and the registered manager's Init() runs.
    static void SendSocialEvent(const std::string& header, const std::string& label);

    static void Describe(engine::TypeBuilder<SocialSdkManager>& t);

protected:
    void Awake() override;
};

}  // namespace TamberTemplate::SDK
