#pragma once
// LoadError: why a data file could not be used: the file, the object path inside it, the
// component and field, and the reason. ToString gives the one-line message the loaders log:
//     scenes/level.scene.json: object 'Level/Crate', component 'Spinner', field 'speed': expected a number,
//     got a string
#include <string>

namespace engine {

struct LoadError {
    std::string file;       // path relative to the assets folder (or as given)
    std::string object;     // object path in the file ("Root/Child"), empty for the whole file
    std::string component;  // component type, when the fault is in a component
    std::string field;      // field path ("items[2].name"), when the fault is in a value
    std::string message;

    std::string ToString() const;
};

}  // namespace engine
