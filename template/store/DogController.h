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
    // Dogs.
    StoreItemType ItemType() const override { return StoreItemType::Dogs; }
    // The DogTexture of a DogsData item.
    engine::Texture* TextureOf(const StoreItem& item) const override;

    static void Describe(engine::TypeBuilder<DogController>& t);
};

}  // namespace TamberTemplate::Store
