/*
 * Describes Tag to the reflection system through one field, value.
 */
#include "game/helpers/Tag.h"

#include "engine/reflect/TypeBuilder.h"

namespace TamberTemplate::Helper {

void Tag::Describe(engine::TypeBuilder<Tag>& t) { t.Field("value", &Tag::value); }

}  // namespace TamberTemplate::Helper
