#pragma once
// RegisterCameraTypes: the reflected types of engine/camera (Camera, VirtualCamera and its
// stages and modes, CameraBrain). Called by RegisterEngineTypes.
namespace engine {
class TypeRegistry;
void RegisterCameraTypes(TypeRegistry& r);
}  // namespace engine
