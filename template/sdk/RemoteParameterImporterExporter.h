#pragma once
// RemoteParameterImporterExporter: editor tool beside a RemoteParameters component. Export
// writes the component's serialised fields as one JSON object ({"cradleMoveSpeed": 2.5, ...})
// to <assets>/RemoteParameters/remote_parameter_v<version>_<dd:mm:yyyy:mmm>.txt (appended; the
// folder and file are created when missing). Import overwrites the component's fields from the
// JSON object in the text file dataToImport; members the text lacks keep their values, and a
// text that does not fit changes nothing (logged).
#include <string>

#include "engine/core/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace TamberTemplate::SDK {

class RemoteParameterImporterExporter : public engine::Component {
public:
    // The text file to import: a path relative to the assets folder (inside it).
    std::string dataToImport;

    // Exports the RemoteParameters on this object; returns the file written, empty when nothing
    // was written (no RemoteParameters here, or the file could not be written; logged).
    std::string ExportParameters();
    // Imports dataToImport into the RemoteParameters on this object; false (logged) when nothing
    // was imported.
    bool ImportParameters();

    // The time stamp of an export file for a local time: day, month, year and millisecond,
    // "05:03:2021:042".
    static std::string TimeStamp(int day, int month, int year, int millisecond);

    static void Describe(engine::TypeBuilder<RemoteParameterImporterExporter>& t);
};

}  // namespace TamberTemplate::SDK
