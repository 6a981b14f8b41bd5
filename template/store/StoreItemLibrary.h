#pragma once
// StoreItemLibrary: the catalogue of one store tab: the pages of one item type.
#include <string>
#include <vector>

#include "engine/assets/Texture.h"
#include "engine/core/Object.h"
#include "template/store/StoreItemBuyMethod.h"
#include "template/store/StoreItemType.h"
#include "template/store/StorePage.h"

namespace engine {
template <class T>
class TypeBuilder;
}

struct StoreItemLibrary {
    std::string Name;                              // editor
    StoreItemType itemType = StoreItemType::Dogs;  // editor; the type of every item of the library
    std::vector<StorePage> libraryPages;           // editor; in tab order
    engine::Ref<engine::Texture> libraryIcon;      // editor; the tab's picture, or none

    // The items of all pages, page by page in order (missing items left out).
    std::vector<StoreItem*> GetItems() const;
    // The items of the pages sold by `method`, in the same order.
    std::vector<StoreItem*> GetItemsByMethod(StoreItemBuyMethod method) const;

    static void Describe(engine::TypeBuilder<StoreItemLibrary>& t);
};
