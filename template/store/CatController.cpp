/*
 * Tells the base class which texture a store item gives the cat.
 */
#include "template/store/CatController.h"

#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "template/store/CatsData.h"

namespace TamberTemplate::Store {

engine::Texture* CatController::TextureOf(const StoreItem& item) const {
    // Null for an item of another class; ItemSelected then keeps the current look.
    const auto* data = dynamic_cast<const CatsData*>(&item);
    return data ? data->CatTexture.Get() : nullptr;
}

void CatController::Describe(engine::TypeBuilder<CatController>&) {}

NESTWORK_REGISTER(r.Component<CatController>());

}  // namespace TamberTemplate::Store
