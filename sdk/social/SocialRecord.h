#pragma once
// SocialRecord: one call made to the social SDK, as RecordingSocialSdk keeps it.
#include <cstdint>
#include <optional>
#include <string>

#include "sdk/social/SocialSdk.h"

namespace sdk {

struct SocialRecord {
    int64_t seq = 0;    // order of recording, never reused
    double time = 0.0;  // seconds since 1970 (UTC)
    std::string kind;   // RecordingSocialSdk::INIT, ACTIVATE_APP, APP_EVENT, GAME_HIDDEN, GAME_SHOWN
    std::string name;   // app events: the event's name
    std::optional<double> valueToSum;  // app events: the value to sum, when given
    SocialParams params;               // app events: the parameters
};

}  // namespace sdk
