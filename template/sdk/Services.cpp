#include "template/sdk/Services.h"

#include <memory>

#include "engine/core/Engine.h"
#include "sdk/social/RecordingSocialSdk.h"

namespace TamberTemplate::SDK {
namespace {
struct ServiceState {
    std::unique_ptr<sdk::Analytics> analytics;
    std::string remoteConfigPath;
    std::unique_ptr<sdk::SocialSdk> social;
};
}  // namespace

sdk::Analytics& Services::Analytics() {
    engine::Engine& e = engine::Engine::Current();
    ServiceState& s = e.Storage<ServiceState>();
    if (!s.analytics) {
        s.analytics = std::make_unique<sdk::Analytics>();
        s.analytics->Open(e.DataFolder(), s.remoteConfigPath);
    }
    return *s.analytics;
}

void Services::SetRemoteConfigPath(const std::string& path) {
    engine::Engine::Current().Storage<ServiceState>().remoteConfigPath = path;
}

sdk::SocialSdk& Services::Social() {
    engine::Engine& e = engine::Engine::Current();
    ServiceState& s = e.Storage<ServiceState>();
    if (!s.social) s.social = std::make_unique<sdk::RecordingSocialSdk>(e.DataFolder());
    return *s.social;
}

void Services::SetSocial(std::unique_ptr<sdk::SocialSdk> social) {
    engine::Engine::Current().Storage<ServiceState>().social = std::move(social);
}

}  // namespace TamberTemplate::SDK
