/*
 * Maps a rewarded outcome to a fixed string; a value outside the enum passes the switch and yields
 * "Failed".
 */
#include "sdk/ads/AdNetwork.h"

namespace sdk {

const char* RewardedOutcomeName(RewardedOutcome outcome) {
    switch (outcome) {
        case RewardedOutcome::Completed:
            return "Completed";
        case RewardedOutcome::Skipped:
            return "Skipped";
        case RewardedOutcome::Failed:
            return "Failed";
    }
    return "Failed";
}

}  // namespace sdk
