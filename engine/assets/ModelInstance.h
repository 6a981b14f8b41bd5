#pragma once
// ModelInstance: shows a model (a .gltf / .glb file, or any template) under its object. When the
// component wakes it creates a copy of `model` as a child of its object, keeping the model's own
// placement relative to it. A template can so carry its look as a field that each variant sets
// with an override, which it could not with a child instance:
//
//     {"path": "Model", "component": "ModelInstance", "fields": {"model": "models/sofa.gltf"}}
//
// A copy of an object whose model is already shown copies that child too and makes no second
// one. Without a model nothing is shown; nor is a model the reader refused (GltfModel.h), which
// the asset database reported once when the file was read.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Template;
template <class T>
class TypeBuilder;

class ModelInstance : public Component {
public:
    Ref<Template> model;  // editor; the model shown below this object

    // The child made from the model, or nullptr (none yet, no model, or destroyed).
    GameObject* Shown() const { return _shown.Get(); }

    static void Describe(TypeBuilder<ModelInstance>& t);

protected:
    void Awake() override;

private:
    Ref<GameObject> _shown;
};

}  // namespace engine
