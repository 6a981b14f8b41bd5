/*
 * Exposes WorldText's fields and SetText to reflection, and has the render system hold the
 * component from OnEnable until OnDisable.
 */
#include "engine/ui/WorldText.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/render/RenderSystem.h"

namespace engine::ui {

void WorldText::Describe(TypeBuilder<WorldText>& t) {
    t.Field("text", &WorldText::text);
    t.Field("font", &WorldText::font);
    t.Field("fontName", &WorldText::fontName);
    t.Field("fontSize", &WorldText::fontSize);
    t.Field("alignment", &WorldText::alignment);
    t.Field("color", &WorldText::color);
    t.Field("size", &WorldText::size);
    t.Field("overMeshes", &WorldText::overMeshes);
    t.Method("SetText", &WorldText::SetText);
}

void WorldText::OnEnable() {
    Engine().GetSystem<RenderSystem>().Register(this);
}

void WorldText::OnDisable() {
    // The pointer is tested, so disabling does nothing when no RenderSystem is found.
    if (auto* rs = Engine().FindSystem<RenderSystem>()) rs->Unregister(this);
}

}  // namespace engine::ui
