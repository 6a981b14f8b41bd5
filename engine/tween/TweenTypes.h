#pragma once
// RegisterTweenTypes: the reflected types of engine/tween (eases, loop and rotate modes, the
// TweenAnimation component). Called by RegisterEngineTypes.
namespace engine {
class TypeRegistry;
void RegisterTweenTypes(TypeRegistry& r);
}  // namespace engine
