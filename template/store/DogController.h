#pragma once
// DogController: the dog's mesh wears the DogTexture of the active Dogs item
// (see PetAppearanceController).
#include "template/store/PetAppearanceController.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace TamberTemplate::Store {

class DogController : public PetAppearanceController {
public:
    StoreItemType ItemType() const override { return StoreItemType::Dogs; }

    static void Describe(engine::TypeBuilder<DogController>& t);
};

}  // namespace TamberTemplate::Store
