#pragma once
// CatController: the cat's mesh wears the CatTexture of the active Cats item
// (see PetAppearanceController).
#include "template/store/PetAppearanceController.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace TamberTemplate::Store {

class CatController : public PetAppearanceController {
public:
    StoreItemType ItemType() const override { return StoreItemType::Cats; }

    static void Describe(engine::TypeBuilder<CatController>& t);
};

}  // namespace TamberTemplate::Store
