/*
 * Registers the camera status enum, one record and three components under a single namespace
 * string. The status table is built by loops and then moved into the enum call, so every entry
 * must be added before that call.
 */
#include "game/controllers/ControllerTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/controllers/CameraController.h"
#include "game/controllers/CameraRatioAligner.h"
#include "game/controllers/CameraStatus.h"
#include "game/controllers/TargetFollower.h"

using namespace TamberTemplate::Controllers;

void RegisterControllerTypes(engine::TypeRegistry& r) {
    const char* ns = "TamberTemplate::Controllers";
    std::vector<std::pair<std::string, int>> statuses{{"StartCamera", 0}};
    for (int i = 1; i <= 10; ++i) statuses.emplace_back("VehicleCamera" + std::to_string(i), i);
    // House cameras follow the ten vehicle cameras: HouseCamera3 is 10 + 3 = 13, the last is 20,
    // and None takes 21.
    for (int i = 1; i <= 10; ++i) statuses.emplace_back("HouseCamera" + std::to_string(i), 10 + i);
    statuses.emplace_back("None", 21);
    r.Enum<CameraStatus>("CameraStatus", std::move(statuses), ns);
    // Named apart from the engine's VirtualCamera component, which files also name.
    r.Record<CameraController::VirtualCamera>("CameraController.VirtualCamera", ns);
    r.Component<CameraController>("CameraController", ns);
    r.Component<CameraRatioAligner>("CameraRatioAligner", ns);
    r.Component<TargetFollower>("TargetFollower", ns);
}
