#pragma once
// House: the house of a level. It points the level's house camera at itself and lifts its roof
// away for the house phase (SetRoofOpen), bringing it back for the vehicle phase.
//
// A roof tween that is still running when the roof is asked the other way is stopped first, so
// the roof never ends hidden after a close (or shown after an open).
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class Material;
class Transform;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Nestwork {

class House : public engine::Component {
public:
    engine::Ref<engine::Transform> roof;                  // editor; the roof object
    engine::Ref<engine::Material> defaultPlinthMaterial;  // plinths of an idle room
    engine::Ref<engine::Material> activePlinthMaterial;   // plinths of a room a dragged product belongs in
    float roofHiddenHeight = 20.0f;                       // editor; units the roof rises when opening
    float hideRoofDuration = 1.0f;                        // editor; seconds of the roof tween

    // Opens (lifts and then hides the roof) or closes (shows it and brings it down). Asking for
    // the current state does nothing.
    void SetRoofOpen(bool value);
    // True while the roof is open (set at once when asked, before the tween runs).
    bool IsRoofOpen() const { return _isActive; }

    static void Describe(engine::TypeBuilder<House>& t);

protected:
    void Start() override;

private:
    glm::vec3 _roofDefaultLocalPosition{0.0f};
    bool _isActive = false;
    bool _hasRoofDefault = false;
    engine::Tween _roofTween;
};

}  // namespace Nestwork
