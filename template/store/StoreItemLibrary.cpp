/*
 * Flattens a library's pages into lists of plain pointers, in page order.
 */
#include "template/store/StoreItemLibrary.h"

#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"

std::vector<StoreItem*> StoreItemLibrary::GetItems() const {
    std::vector<StoreItem*> items;
    // Missing items are skipped, so positions in the result need not match positions on the page.
    for (const StorePage& page : libraryPages)
        for (const engine::Ref<StoreItem>& item : page.PageItems)
            if (item) items.push_back(item.Get());
    return items;
}

std::vector<StoreItem*> StoreItemLibrary::GetItemsByMethod(StoreItemBuyMethod method) const {
    std::vector<StoreItem*> items;
    for (const StorePage& page : libraryPages)
        if (page.storeItemBuyMethod == method)
            for (const engine::Ref<StoreItem>& item : page.PageItems)
                if (item) items.push_back(item.Get());
    return items;
}

void StoreItemLibrary::Describe(engine::TypeBuilder<StoreItemLibrary>& t) {
    t.Field("Name", &StoreItemLibrary::Name);
    t.Field("itemType", &StoreItemLibrary::itemType);
    t.Field("libraryPages", &StoreItemLibrary::libraryPages);
    t.Field("libraryIcon", &StoreItemLibrary::libraryIcon);
}

NESTWORK_REGISTER(r.Record<StoreItemLibrary>());
