/*
 * Registers the cat item as an asset, with its texture beside StoreItem's own fields.
 */
#include "template/store/CatsData.h"

#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"

void CatsData::Describe(engine::TypeBuilder<CatsData>& t) {
    t.Base<StoreItem>();
    t.Field("CatTexture", &CatsData::CatTexture);
}

NESTWORK_REGISTER(r.Asset<CatsData>());
