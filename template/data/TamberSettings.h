#pragma once
// TamberSettings: data asset with the application's identity for the build and the outside
// services (*.asset.json with "type": "TamberSettings"; the game's is ASSET_PATH). At run time only
// the live services' default URLs are read (SDK::Services).
//
// The analytics secret is never stored in the asset file: it is a transient field (files neither
// write nor read it) that the build fills from the environment variable named by
// SECRET_ENVIRONMENT_VARIABLE through ReadSecretFromEnvironment().
#include <string>

#include "engine/assets/Asset.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace TamberTemplate::Data {

class TamberSettings : public engine::Asset {
public:
    static constexpr const char* SECRET_ENVIRONMENT_VARIABLE = "NESTWORK_ORVANE_GAME_SECRET";

    std::string gameName;          // the game's display name
    std::string orvaneGameID;      // the application's identifier at the analytics service
    std::string orvaneGameSecret;  // the application's secret there (environment only, see above)
    std::string fbAppID;           // the application's identifier at the social-network SDK
    std::string bundleID;          // the package identifier
    std::string bundleVersion;     // the version string
    std::string buildNumber;       // the build number
    bool passChecklist = false;    // the release checklist has been passed
    bool isHapticsImplemented = false;
    // Defaults of the live services when the command line names none (empty: none): the
    // analytics collector the reports are delivered to, and the http(s) URL the remote
    // configuration is fetched from (docs/analytics.md). Read when the analytics service opens.
    std::string analyticsUrl;
    std::string remoteConfigUrl;

    // Where the game's settings asset lives under the assets folder.
    static constexpr const char* ASSET_PATH = "settings/tamber_settings.asset.json";

    // Sets orvaneGameSecret from the environment; false (secret left empty) when it is unset.
    bool ReadSecretFromEnvironment();

    static void Describe(engine::TypeBuilder<TamberSettings>& t);
};

}  // namespace TamberTemplate::Data
