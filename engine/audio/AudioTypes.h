#pragma once
// Registration of the reflected types of engine/audio (AudioSource).
namespace engine {
class TypeRegistry;
void RegisterAudioTypes(TypeRegistry& registry);
}  // namespace engine
