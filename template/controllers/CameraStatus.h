#pragma once
// CameraStatus: the names of the game's views. A level picks the statuses of its vehicle and
// house phases; CameraController switches the virtual cameras by status.
namespace TamberTemplate::Controllers {

enum class CameraStatus {
    StartCamera = 0,
    VehicleCamera1 = 1,
    VehicleCamera2,
    VehicleCamera3,
    VehicleCamera4,
    VehicleCamera5,
    VehicleCamera6,
    VehicleCamera7,
    VehicleCamera8,
    VehicleCamera9,
    VehicleCamera10,
    HouseCamera1 = 11,
    HouseCamera2,
    HouseCamera3,
    HouseCamera4,
    HouseCamera5,
    HouseCamera6,
    HouseCamera7,
    HouseCamera8,
    HouseCamera9,
    HouseCamera10,
    None = 21,
};

}  // namespace TamberTemplate::Controllers
