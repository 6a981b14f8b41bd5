/*
 * Copies the analytics secret from the process environment into the settings object and registers
 * the asset type with its named fields.
 */
#include "template/data/TamberSettings.h"

#include <cstdlib>

#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"

namespace TamberTemplate::Data {

bool TamberSettings::ReadSecretFromEnvironment() {
    const char* secret = std::getenv(SECRET_ENVIRONMENT_VARIABLE);
    // A std::string must not be assigned null, which getenv answers for an unset variable. Unset
    // also wipes a secret held before; a variable that is set but empty leaves the secret empty
    // too, yet the result is true.
    orvaneGameSecret = secret ? secret : "";
    return secret != nullptr;
}

void TamberSettings::Describe(engine::TypeBuilder<TamberSettings>& t) {
    t.Field("gameName", &TamberSettings::gameName);
    t.Field("orvaneGameID", &TamberSettings::orvaneGameID);
    t.Field("orvaneGameSecret", &TamberSettings::orvaneGameSecret,
            engine::FieldFlags::Public | engine::FieldFlags::Transient);
    t.Field("fbAppID", &TamberSettings::fbAppID);
    t.Field("bundleID", &TamberSettings::bundleID);
    t.Field("bundleVersion", &TamberSettings::bundleVersion);
    t.Field("buildNumber", &TamberSettings::buildNumber);
    t.Field("passChecklist", &TamberSettings::passChecklist);
    t.Field("isHapticsImplemented", &TamberSettings::isHapticsImplemented);
    t.Field("analyticsUrl", &TamberSettings::analyticsUrl);
    t.Field("remoteConfigUrl", &TamberSettings::remoteConfigUrl);
}

NESTWORK_REGISTER(r.Asset<TamberSettings>());

}  // namespace TamberTemplate::Data
