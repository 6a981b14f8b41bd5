/*
 * Connects the game to the social SDK through one registered manager per run. Awake() claims the
 * slot and calls Init(), whose callbacks lead back to InitCallback() and OnHideGame().
 * SendSocialEvent() is static and talks to the SDK directly, needing the manager just to start an
 * SDK that is not yet initialised.
 */
#include "template/sdk/SocialSdkManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "template/sdk/Services.h"

namespace TamberTemplate::SDK {
namespace {
struct Registration {
    engine::Ref<SocialSdkManager> manager;
};
engine::Ref<SocialSdkManager>& Slot() {
    return engine::Engine::Current().Storage<Registration>().manager;
}
}  // namespace

SocialSdkManager* SocialSdkManager::instance() {
    return Slot().Get();
}

void SocialSdkManager::Awake() {
    engine::Ref<SocialSdkManager>& slot = Slot();
    // The comparison with this lets the registered manager pass if it is already in the slot.
    if (slot && slot.Get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    // The slot is claimed before Init(), so code that asks for instance() while the SDK starts
    // finds this manager.
    slot = this;
    if (gameObject()->Parent())
        engine::Log::Warning(engine::Format(
            "SocialSdkManager on '{}' is not on a root object, so it does not outlive its scene; put it on a "
            "root object",
            gameObject()->Name()));
    else
        gameObject()->DontDestroyOnLoad();
    Init();
}

void SocialSdkManager::Init() {
    sdk::SocialSdk& social = Services::Social();
    if (social.IsInitialized()) {
        social.ActivateApp();
        return;
    }
    // The SDK may call back after this component is gone, so the callbacks hold a checked
    // reference instead of a bare this.
    engine::Ref<SocialSdkManager> self = this;
    social.Init(
        [self] {
            if (self) self->InitCallback();
        },
        [self](bool isGameShown) {
            if (self) self->OnHideGame(isGameShown);
        });
}

void SocialSdkManager::InitCallback() {
    sdk::SocialSdk& social = Services::Social();
    // The callback arrives after a failed start too, so the SDK's own state decides.
    if (social.IsInitialized())
        social.ActivateApp();
    else
        engine::Log::Warning("Social SDK: failed to initialise; app events are dropped until it initialises");
}

void SocialSdkManager::OnHideGame(bool isGameShown) {
    // Writes fixed values and does not remember the earlier scale: a game running at 0.5 resumes
    // at 1.
    Engine().Time().timeScale = isGameShown ? 1.0f : 0.0f;
}

void SocialSdkManager::SendSocialEvent(const std::string& header, const std::string& label) {
    sdk::SocialSdk& social = Services::Social();
    if (!social.IsInitialized()) {
        // The event is not queued. This call merely retries the initialisation, so that later
        // events can get through.
        if (SocialSdkManager* manager = instance())
            manager->Init();
        else
            engine::Log::Warning(engine::Format(
                "SocialSdkManager: no manager in the scene to initialise the social SDK; event '{}' dropped",
                header));
        return;
    }
    social.LogAppEvent(header, std::nullopt, {{"header", header}, {"label", label}});
}

void SocialSdkManager::Describe(engine::TypeBuilder<SocialSdkManager>& t) {
    t.Method("Init", &SocialSdkManager::Init);
}

NESTWORK_REGISTER(r.Component<SocialSdkManager>());

}  // namespace TamberTemplate::SDK
