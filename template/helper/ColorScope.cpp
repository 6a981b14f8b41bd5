/*
 * Saves the global gizmo colour on construction and puts it back on destruction, so nested scopes
 * unwind in reverse order.
 */
#include "template/helper/ColorScope.h"

#include "engine/render/Gizmos.h"

namespace TamberTemplate::Helper {

ColorScope::ColorScope(const engine::Color& color) : oldColor(engine::Gizmos::GetColor()) {
    engine::Gizmos::SetColor(color == engine::Color::Clear() ? oldColor : color);
}

ColorScope::~ColorScope() {
    engine::Gizmos::SetColor(oldColor);
}

}  // namespace TamberTemplate::Helper
