#pragma once
// StorePage: one page of a store tab: items sold the same way (for money or for a rewarded
// advertisement), in display order.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "template/store/StoreItem.h"
#include "template/store/StoreItemBuyMethod.h"

namespace engine {
template <class T>
class TypeBuilder;
}

struct StorePage {
    std::string Name;                                                   // editor
    StoreItemBuyMethod storeItemBuyMethod = StoreItemBuyMethod::Money;  // editor
    std::vector<engine::Ref<StoreItem>> PageItems;                      // editor; in display order

    static void Describe(engine::TypeBuilder<StorePage>& t);
};
