#pragma once
// Inspector: development mode's live inspector, without its drawing (engine/platform/
// InspectorPanel draws it with Dear ImGui): the selection, picking in the view, edits of
// reflected fields that apply at once, their undo, and "Save" back to the files the objects came
// from (OverrideWriter). Headless runs and tests drive it directly.
//
//     auto& inspector = engine.GetSystem<engine::Inspector>();   // development mode only
//     inspector.Select(inspector.PickAt(pixels));
//     inspector.SetField(*cradle, "slideSpeed", 2.5, error);      // the cradle slides faster now
//     inspector.Undo();                                           // back to what it was
//     inspector.Save();                                           // written into the level file
//
// Edits: a field's new value is given as JSON in the form files use (references to live objects
// as {"handle": [index, generation]}, what RefHandle gives; assets by path); it is read into the
// field at once through reflection. Each edit is remembered with the value before it, for Undo,
// and as unsaved until Save. Made on first use (GetSystem); a run that never asks for it pays
// nothing. Not in the browser build.
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/OverrideWriter.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace engine {

class Component;
class GameObject;

class Inspector : public System {
public:
    explicit Inspector(engine::Engine& engine);

    // The selected object (nullptr: none, or it was destroyed).
    GameObject* Selected() const { return _selected.Get(); }
    void Select(GameObject* object) { _selected = object; }
    // Another object with the selection's place when the selection is gone: after a hot reload
    // rebuilt it, the object at the same path of the same scene. Call once a frame.
    void FollowSelection();

    // What a click at a screen point (pixels, origin lower-left) selects: the topmost visible UI
    // element under it (by its rectangle; invisible catchers of taps are looked through), else the object whose collider the rays of the cameras (front
    // camera first) meet first; a hit inside something selectable by touch selects that (the
    // cradle, not its plate). nullptr when nothing is there.
    GameObject* PickAt(glm::vec2 screenPixels);

    // The field's value in file form (references as handles), or null for a field it lacks.
    nlohmann::ordered_json GetField(const Component& component, const std::string& field) const;
    // Sets a field (or "position" / "rotation" / "scale" of a Transform: vectors, rotation as
    // Euler degrees) from file-form JSON, at once; false with a message (nothing changed) when
    // the value does not fit. mergeWithLast: when the last edit was of the same field, this one
    // joins it (one undo step for a whole drag of a slider).
    bool SetField(Component& component, const std::string& field, const nlohmann::ordered_json& value,
                  std::string& error, bool mergeWithLast = false);
    // A reference's file form for a live object (for SetField).
    static nlohmann::ordered_json RefHandle(const Object* target);

    // Undoes the last edit still undoable (its component alive); false when there is none.
    bool Undo();
    size_t UndoCount() const { return _undo.size(); }

    // The fields changed since the last Save (each once, in order of first change).
    const std::vector<FieldChange>& Unsaved() const { return _unsaved; }
    // Writes the unsaved changes into their files; the written ones are no longer unsaved.
    SaveResult Save();
    // The last Save's result, for the panel.
    const SaveResult& LastSave() const { return _lastSave; }

private:
    struct Edit {
        Ref<Component> component;
        std::string field;
        nlohmann::ordered_json before;
    };
    bool Apply(Component& component, const std::string& field, const nlohmann::ordered_json& value,
               std::string& error);
    void MarkUnsaved(Component& component, const std::string& field);

    engine::Engine& _engine;
    Ref<GameObject> _selected;
    std::string _selectedPath;  // "Root/Child", to find the selection again after a rebuild
    std::vector<Edit> _undo;
    std::vector<FieldChange> _unsaved;
    SaveResult _lastSave;
};

}  // namespace engine
