#pragma once
// PatternCommand: lays out a pattern of copies with the template's pattern spawner
// (ObjectSpawnerEditorTool) and writes it as a template file a designer can commit:
//
//     nestwork --spawn-pattern samples/runner/patterns/coins_spiral.spawner.template.json
//         reads the settings (a template whose root carries an ObjectSpawnerEditorTool), builds
//         the pattern in a development-mode engine and writes
//         samples/runner/patterns/coins_spiral.template.json (--pattern-output names another file)
//
// The written template's root is the pattern's parent, placed where the tool put it in the
// world; every copy is an instance of the tool's ballPrefab ({"template": ...} with its name,
// position and scale), so a later change to the prefab reaches every copy; the rings of a disc
// stay objects of their own. Paths are relative to the assets folder unless absolute.
//
// The written file names its maker at the top ("generator": "nestwork --spawn-pattern ..."). A
// file already at the output is replaced only when it carries that mark (a pattern made before)
// or when the caller says so (overwrite, --overwrite): any other file there (a level's template
// named like the settings, a link, a folder) is left as it is and nothing is written.
#include <string>

namespace engine {
class Engine;
}

namespace Nestwork::Tools {

struct PatternResult {
    bool ok = false;
    std::string outputFile;  // the file written
    int copies = 0;
    std::string error;  // why nothing was written
};

// The default output for a settings path: "x.spawner.template.json" -> "x.template.json"
// (any other name: "<name>.pattern.template.json").
std::string DefaultPatternOutput(const std::string& settingsPath);

// The "generator" mark of every file the command writes.
inline constexpr const char* PATTERN_GENERATOR = "nestwork --spawn-pattern";

// Builds and writes the pattern; engine must run in development mode. overwrite: replace
// whatever file is at the output.
PatternResult SpawnPatternToFile(engine::Engine& engine, const std::string& settingsPath,
                                 const std::string& outputPath, bool overwrite = false);

}  // namespace Nestwork::Tools
