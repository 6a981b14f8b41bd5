/*
 * Keeps the outline registered with the RenderSystem while it is enabled, and describes its colour
 * and width as fields for the TypeBuilder.
 */
#include "engine/render/Outline.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void Outline::OnEnable() {
    Engine().GetSystem<RenderSystem>().Register(this);
}
void Outline::OnDisable() {
    Engine().GetSystem<RenderSystem>().Unregister(this);
}

void Outline::Describe(TypeBuilder<Outline>& t) {
    t.Field("outlineColor", &Outline::outlineColor);
    t.Field("outlineWidth", &Outline::outlineWidth);
}

}  // namespace engine
