#pragma once
// Template: a reusable object hierarchy read from a *.template.json file (a prefab). The asset
// database keeps its prototype: a live hierarchy that never wakes (its root is inactive and it
// lives in the database's own scene, outside the loaded scenes). Instantiate copies it.
//
// Fields can hold a template as Ref<Template> ("templates/crate.template.json") or point at its
// prototype as Ref<GameObject> / Ref<SomeComponent> ({"template": "templates/crate.template.json"});
// Instantiate accepts either. Templates named by Ref<Template> fields of scenes, templates and data
// assets are deferred: the file is read when the prototype is first wanted (a level's template
// when the level is loaded), so start-up does not read every level's content.
#include <string>
#include <utility>

#include "engine/assets/Asset.h"
#include "engine/core/GameObject.h"

namespace engine {

class AssetDatabase;

class Template : public Asset {
public:
    Template() = default;
    ~Template() override;

    // The prototype's root; read it, never change or activate it. A deferred template (see
    // AssetDatabase::LoadDeferred) builds it now; nullptr (logged) when that fails.
    GameObject* Root() const;
    // The active flag the file gives the root (copies take it).
    bool RootActive() const;
    // The root if the prototype is made, without building a deferred one (nullptr otherwise).
    GameObject* BuiltRoot() const { return _root.Get(); }
    // True while the file's text waits to be built on first use.
    bool IsDeferred() const { return _deferredBy != nullptr; }

    // Set by the loader.
    void SetPrototype(GameObject* root, bool rootActive) {
        _root = root;
        _rootActive = rootActive;
    }
    // Set by the database: the file's text (read and checked already) is built when the prototype
    // is first wanted. TakeDeferred hands it back and ends the deferral.
    void SetDeferred(AssetDatabase* db, std::string text) {
        _deferredBy = db;
        _deferredText = std::move(text);
    }
    std::string TakeDeferred() {
        _deferredBy = nullptr;
        return std::move(_deferredText);
    }

private:
    Ref<GameObject> _root;
    bool _rootActive = true;
    AssetDatabase* _deferredBy = nullptr;
    std::string _deferredText;
};

}  // namespace engine
