#include "engine/render/Outline.h"

#include "engine/render/RenderSystem.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {

void Outline::OnEnable() { engine().GetSystem<RenderSystem>().Register(this); }
void Outline::OnDisable() { engine().GetSystem<RenderSystem>().Unregister(this); }


void Outline::Describe(TypeBuilder<Outline>& t) {
    t.Field("outlineColor", &Outline::outlineColor);
    t.Field("outlineWidth", &Outline::outlineWidth);
}

}  // namespace engine
