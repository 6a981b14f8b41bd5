/*
 * Tells the base class which texture a store item gives the dog.
 */
#include "template/store/DogController.h"

#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "template/store/DogsData.h"

namespace TamberTemplate::Store {

engine::Texture* DogController::TextureOf(const StoreItem& item) const {
    // Null for an item of another class; ItemSelected then keeps the current look.
    const auto* data = dynamic_cast<const DogsData*>(&item);
    return data ? data->DogTexture.Get() : nullptr;
}

void DogController::Describe(engine::TypeBuilder<DogController>&) {}

NESTWORK_REGISTER(r.Component<DogController>());

}  // namespace TamberTemplate::Store
