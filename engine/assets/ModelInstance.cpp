#include "engine/assets/ModelInstance.h"

#include "engine/assets/GltfModel.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {

void ModelInstance::Describe(TypeBuilder<ModelInstance>& t) {
    t.Field("model", &ModelInstance::model);
    // Copied with the object (pointing at the copied child), never read from or written to files.
    t.Field("_shown", &ModelInstance::_shown, FieldFlags::Private | FieldFlags::Transient);
}

void ModelInstance::Awake() {
    if (_shown) return;
    const Template* shown = model.Get();
    if (!shown || !shown->Root()) return;
    // A refused model was reported when its file was read; its object stays empty.
    if (const auto* gltf = dynamic_cast<const GltfModel*>(shown); gltf && gltf->Refused()) return;
    _shown = Instantiate(*shown, gameObject());
}

}  // namespace engine
