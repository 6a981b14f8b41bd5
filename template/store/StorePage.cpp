/*
 * Registers the store page record and its three fields for reflection; the quoted strings are the
 * names used there.
 */
#include "template/store/StorePage.h"

#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"

void StorePage::Describe(engine::TypeBuilder<StorePage>& t) {
    t.Field("Name", &StorePage::Name);
    t.Field("storeItemBuyMethod", &StorePage::storeItemBuyMethod);
    t.Field("PageItems", &StorePage::PageItems);
}

NESTWORK_REGISTER(r.Record<StorePage>());
