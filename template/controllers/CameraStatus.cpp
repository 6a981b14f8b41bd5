/*
 * Registers the view names with their numbers for reflection, building the numbered ones in loops.
 */
#include "template/controllers/CameraStatus.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/reflect/Registration.h"

namespace TamberTemplate::Controllers {

namespace {
std::vector<std::pair<std::string, int>> CameraStatusValues() {
    std::vector<std::pair<std::string, int>> statuses{{"StartCamera", 0}};
    // Names and numbers must match the enum: i = 3 gives VehicleCamera3 = 3 here and HouseCamera3
    // = 13 below.
    for (int i = 1; i <= 10; ++i) statuses.emplace_back("VehicleCamera" + std::to_string(i), i);
    for (int i = 1; i <= 10; ++i) statuses.emplace_back("HouseCamera" + std::to_string(i), 10 + i);
    statuses.emplace_back("None", 21);
    return statuses;
}
}  // namespace

NESTWORK_REGISTER(r.Enum<CameraStatus>(CameraStatusValues()));

}  // namespace TamberTemplate::Controllers
