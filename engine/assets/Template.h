#pragma once
// Template: a reusable object hierarchy read from a *.template.json file (a prefab). The asset
// database keeps its prototype: a live hierarchy that never wakes (its root is inactive and it
// lives in the database's own scene, outside the loaded scenes). Instantiate copies it.
//
// Fields can hold a template as Ref<Template> ("templates/crate.template.json") or point at its
// prototype as Ref<GameObject> / Ref<SomeComponent> ({"template": "templates/crate.template.json"});
// Instantiate accepts either.
#include "engine/assets/Asset.h"
#include "engine/core/GameObject.h"

namespace engine {

class Template : public Asset {
public:
    Template() = default;
    ~Template() override;

    // The prototype's root; read it, never change or activate it.
    GameObject* Root() const { return root_.Get(); }
    // The active flag the file gives the root (copies take it).
    bool RootActive() const { return rootActive_; }

    // Set by the loader.
    void SetPrototype(GameObject* root, bool rootActive) {
        root_ = root;
        rootActive_ = rootActive;
    }

private:
    Ref<GameObject> root_;
    bool rootActive_ = true;
};

}  // namespace engine
