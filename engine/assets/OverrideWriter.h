#pragma once
// OverrideWriter: writes changed field values of live objects back into the files the objects
// were read from (development mode's inspector "Save").
//
// Where a value goes (see ObjectOrigin, recorded while AssetDatabase::TracksFiles()):
//   - an object written in the file itself: the "fields" of its component in "components"
//     (its transform: "transform");
//   - an object copied from a template that the file instances: an override of that instance
//     ({"path": "Box", "component": "ProductBox", "fields": {...}}), the one already there for
//     that object and component or a new one at the end of "overrides"; a component the entry
//     adds itself is written in the entry's "components".
// References are written as the file names them: {"ref": id} of the object's entry (an "id" is
// added to an entry that has none), with "path" below a template instance and "component" for
// a component; a template's prototype as {"template": path}; assets by path. A reference to an
// object of another file, or made in code, cannot be written and is refused with a message.
// Files are changed with JsonTextEditor (every byte not changed stays) and replaced whole
// (written beside, then renamed over the file), so a reader never sees half a file.
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class AssetDatabase;
class Component;
class GameObject;

// One changed field: a field of a component, or "position" / "rotation" / "scale" of a
// transform (component = the object's Transform).
struct FieldChange {
    Ref<Component> component;
    std::string field;
};

struct SaveResult {
    std::vector<std::string> files;   // asset paths written
    std::vector<std::string> errors;  // one message per change that could not be written
};

class OverrideWriter {
public:
    explicit OverrideWriter(AssetDatabase& db) : _db(db) {}
    // Writes the current values of every change; changes of one file are written together.
    // Changes that cannot be written are skipped with their message; the others are written.
    SaveResult Save(const std::vector<FieldChange>& changes);
    // The same, returning the new texts instead of writing them (file -> text), for previews
    // and tests.
    SaveResult Preview(const std::vector<FieldChange>& changes, std::vector<std::pair<std::string, std::string>>& texts);

private:
    AssetDatabase& _db;
};

}  // namespace engine
