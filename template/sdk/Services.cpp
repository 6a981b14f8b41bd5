#include "template/sdk/Services.h"

#include <memory>

#include "engine/core/Engine.h"

namespace TamberTemplate::SDK {
namespace {
struct ServiceState {
    std::unique_ptr<sdk::Analytics> analytics;
    std::string remoteConfigPath;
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

}  // namespace TamberTemplate::SDK
