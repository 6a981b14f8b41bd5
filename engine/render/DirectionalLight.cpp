/*
 * Registers the light with the RenderSystem while it is enabled and unregisters it when disabled.
 * The system is handed the raw this pointer, so the two calls must stay paired.
 */
#include "engine/render/DirectionalLight.h"

#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/RenderSystem.h"

namespace engine {

glm::vec3 DirectionalLight::Direction() const {
    return transform()->Forward();
}

void DirectionalLight::OnEnable() {
    Engine().GetSystem<RenderSystem>().Register(this);
}
void DirectionalLight::OnDisable() {
    Engine().GetSystem<RenderSystem>().Unregister(this);
}

void DirectionalLight::Describe(TypeBuilder<DirectionalLight>& t) {
    t.Field("color", &DirectionalLight::color);
    t.Field("intensity", &DirectionalLight::intensity);
    t.Field("shadows", &DirectionalLight::shadows);
    t.Field("shadowStrength", &DirectionalLight::shadowStrength);
}

}  // namespace engine
