/*
 * Registers the dog item as an asset, with its texture beside StoreItem's own fields.
 */
#include "template/store/DogsData.h"

#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"

void DogsData::Describe(engine::TypeBuilder<DogsData>& t) {
    t.Base<StoreItem>();
    t.Field("DogTexture", &DogsData::DogTexture);
}

NESTWORK_REGISTER(r.Asset<DogsData>());
