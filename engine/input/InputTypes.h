#pragma once
// RegisterInputTypes: the reflected types of engine/input (KeyCode, TouchInput,
// FingerDownDetector, Selectable, SelectByFinger, DragTranslateAlongPlane). Called by
// RegisterEngineTypes.
namespace engine {
class TypeRegistry;
void RegisterInputTypes(TypeRegistry& r);
}  // namespace engine
