/*
 * Registers a plain record, not a component, with its one string exposed for editing.
 */
#include "template/helper/Tag.h"

#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"

namespace TamberTemplate::Helper {

void Tag::Describe(engine::TypeBuilder<Tag>& t) {
    t.Field("value", &Tag::value);
}

NESTWORK_REGISTER(r.Record<Tag>());

}  // namespace TamberTemplate::Helper
