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

// Templates inside templates (each instance loads its template while the outer one loads) stop
// this many deep: a chain of files thousands deep would otherwise recurse until the stack ends.
inline constexpr int MAX_TEMPLATE_NESTING = 32;
// The most objects one template or scene file may make, the objects of the templates it holds
// counted in full (a template holding the next twice, twenty deep, would make a million): checked
// before the file's first object is built. A pattern of 10,000 two-object coins fits.
inline constexpr size_t MAX_FILE_OBJECTS = 50000;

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
    // The objects of the prototype (0 when it is not built), counted once.
    size_t ObjectCount() const;
    // True while the file's text waits to be built on first use.
    bool IsDeferred() const { return _deferredBy != nullptr; }

    // Set by the loader.
    void SetPrototype(GameObject* root, bool rootActive) {
        _root = root;
        _rootActive = rootActive;
        _objectCount = 0;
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
    mutable size_t _objectCount = 0;  // 0: not counted yet
    AssetDatabase* _deferredBy = nullptr;
    std::string _deferredText;
};

}  // namespace engine
