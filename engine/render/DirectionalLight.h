#pragma once
// DirectionalLight: the sun of a scene. Light travels along the object's forward (+Z) axis.
//
// The renderer uses the first enabled light (in order of enabling) as the scene's light; with
// shadows other than None it renders a shadow map from it (Hard: one sample, Soft: filtered).
#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

template <class T>
class TypeBuilder;

enum class LightShadows { None = 0, Hard = 1, Soft = 2 };

class DirectionalLight : public Component {
public:
    Color color = Color::White();
    float intensity = 1.0f;  // multiplier of color, usually 0..2
    LightShadows shadows = LightShadows::Soft;
    float shadowStrength = 1.0f;  // 0: shadows invisible, 1: full

    // Direction the light travels in world space (unit length).
    glm::vec3 Direction() const;

    static void Describe(TypeBuilder<DirectionalLight>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
