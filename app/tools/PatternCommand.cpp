/*
 * Turns a settings template into a pattern template on disk. SpawnPatternToFile instantiates the
 * settings, finds the spawner component in them, settles where the output goes and whether a file
 * there may be replaced, and only then has the tool build its objects. WriteNode walks that object
 * tree into ordered JSON, and Pretty formats the text that is written. The tool that built the
 * pattern has to be the one given to WriteNode, which asks it whether an object is a copy.
 * Failures come back as text, with ok left false.
 */
#include "app/tools/PatternCommand.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Template.h"
#include "engine/core/Engine.h"
#include "engine/core/FileBytes.h"
#include "engine/core/FileWrite.h"
#include "engine/core/GameObject.h"
#include "engine/core/PathInside.h"
#include "engine/core/Transform.h"
#include "template/helper/ObjectSpawnerEditorTool.h"

namespace Nestwork::Tools {

namespace {

using Json = nlohmann::ordered_json;
using TamberTemplate::Helper::ObjectSpawnerEditorTool;

// Rounded to 1e-4 so written files stay readable and stable.
double Tidy(float v) {
    // Widening to double first matters: 0.6f is really about 0.60000002, so this gives
    // round(6000.0002) / 10000 = 0.6, where a float would be printed with its stray digits.
    const double r = std::round(static_cast<double>(v) * 10000.0) / 10000.0;
    // A tiny negative such as -0.00003 rounds to -0.0, which equals 0.0 and so is swapped for
    // plain zero; otherwise the file would show -0.0.
    return r == 0.0 ? 0.0 : r;
}
Json Vec(const glm::vec3& v) {
    return Json::array({Tidy(v.x), Tidy(v.y), Tidy(v.z)});
}

// Recurses depth first in child order. The root flag is true for the outermost call only, and
// copies goes up by one per prefab instance met.
Json WriteNode(const engine::GameObject& node, const ObjectSpawnerEditorTool& tool, const std::string& prefab,
               int& copies, bool root) {
    Json out = Json::object();
    const engine::Transform* t = node.transform();
    // A copy is a leaf: it becomes a reference to the prefab, and its own children are not walked
    // because the prefab supplies them.
    if (tool.IsCopyInLastPattern(&node)) {
        ++copies;
        out["template"] = prefab;
        out["name"] = node.Name();
        Json transform = Json::object();
        transform["position"] = Vec(t->LocalPosition());
        // Both tests must pass for a rotation to be written. A full turn has a large Euler length
        // but a quaternion w of -1, which is the same orientation as none, so the second test
        // drops it.
        if (glm::length(t->LocalEulerAngles()) > 1e-3f &&
            std::abs(std::abs(t->LocalRotation().w) - 1.0f) > 1e-6f)
            transform["rotation"] = Vec(t->LocalEulerAngles());
        if (t->LocalScale() != glm::vec3(1.0f)) transform["scale"] = Vec(t->LocalScale());
        out["transform"] = std::move(transform);
        return out;
    }
    out["name"] = node.Name();
    Json transform = Json::object();
    // The root's parent is not written, so its world placement is taken; deeper objects keep local
    // values, relative to the parent written around them.
    const glm::vec3 position = root ? t->Position() : t->LocalPosition();
    const glm::vec3 euler = root ? t->EulerAngles() : t->LocalEulerAngles();
    if (position != glm::vec3(0.0f)) transform["position"] = Vec(position);
    if (glm::length(euler) > 1e-4f) transform["rotation"] = Vec(euler);
    if (!transform.empty()) out["transform"] = std::move(transform);
    Json children = Json::array();
    for (int i = 0; i < node.ChildCount(); ++i)
        children.push_back(WriteNode(*node.Child(i), tool, prefab, copies, false));
    out["children"] = std::move(children);
    return out;
}

// Indented JSON with each number array on one line ("position": [0.0, 0.6, 1.5]).
std::string Pretty(const Json& doc) {
    const std::string text = doc.dump(2);
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '[') {
            const size_t close = text.find(']', i);
            const std::string inner = close == std::string::npos ? "" : text.substr(i + 1, close - i - 1);
            // An array holding objects, arrays or strings fails this test: its bracket is copied
            // and the scan goes on inside it, which is how a position deep within children is
            // still reached.
            if (!inner.empty() && inner.find_first_of("{[\"") == std::string::npos) {
                std::string flat = "[";
                bool space = false;
                for (char c : inner) {
                    if (c == ' ' || c == '\n') {
                        space = true;
                        continue;
                    }
                    // A run of line breaks and indentation shrinks to one space after a comma and
                    // to nothing next to a bracket, so 0.0, 0.6 and 1.5 on three lines become
                    // [0.0, 0.6, 1.5].
                    if (space && flat.back() == ',') flat += ' ';
                    space = false;
                    flat += c;
                }
                out += flat + "]";
                // The closing bracket is already in the output; the loop's increment then steps
                // past it.
                i = close;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// Why the file at `file` may not be replaced without --overwrite, or "" when it may (there is
// none, or it is a pattern this command wrote). Nothing here follows a link or blocks.
std::string WhyNotReplace(const std::string& file) {
    struct stat st {};
    // Only a missing file clears the way here. After another failure, what is there is unknown, so
    // the answer is a refusal.
    if (::lstat(file.c_str(), &st) != 0) return errno == ENOENT ? "" : file + ": " + std::strerror(errno);
    const std::string advice = ": name another file with --pattern-output, or pass --overwrite to replace it";
    if (S_ISLNK(st.st_mode)) return file + " exists and is a link, not a pattern written by --spawn-pattern" + advice;
    if (S_ISDIR(st.st_mode)) return file + " exists and is a folder";
    // The type tests have to come before the read: opening a pipe, for instance, could wait for a
    // writer.
    if (!S_ISREG(st.st_mode)) return file + " exists and is not a regular file" + advice;
    std::string text, error;
    if (!engine::ReadFileText(file, text, error)) return error + advice;
    // With exceptions off, broken JSON gives a discarded value, which is not an object and so ends
    // in the refusal below.
    const Json doc = Json::parse(text, nullptr, false);
    if (doc.is_object() && doc.contains("generator") && doc["generator"].is_string()) {
        const std::string mark = doc["generator"].get<std::string>();
        // A prefix test, because the settings path follows the mark; a pattern made from other
        // settings may therefore be replaced too.
        if (mark.rfind(PATTERN_GENERATOR, 0) == 0) return "";
    }
    return file + " exists and was not written by --spawn-pattern (it has no \"generator\": \"" +
           PATTERN_GENERATOR + " ...\")" + advice;
}

// The file to write: an absolute path as given; a relative one inside the assets folder, where
// the folders on the way must not lead elsewhere through a link (the file itself, if a link, is
// replaced rather than followed).
std::string FileOf(engine::AssetDatabase& db, const std::string& path, std::string& error) {
    if (std::filesystem::path(path).is_absolute()) return path;
    std::string normalised;
    if (!engine::AssetDatabase::NormalisePath(path, normalised, error)) return "";
    const std::filesystem::path file = db.AbsolutePath(normalised);
    std::string folder;
    // Only the parent folder is resolved. The file name is put back as it was, so WhyNotReplace
    // still sees a link there as a link.
    if (!engine::RealPathInside(db.Root(), file.parent_path().string(), folder, error)) return "";
    return (std::filesystem::path(folder) / file.filename()).string();
}

}  // namespace

std::string DefaultPatternOutput(const std::string& settingsPath) {
    // The longer suffix is tried first because such a name also ends in ".template.json"; the
    // other order would turn "x.spawner.template.json" into "x.spawner.pattern.template.json".
    const std::string suffix = ".spawner.template.json";
    if (settingsPath.size() > suffix.size() &&
        settingsPath.compare(settingsPath.size() - suffix.size(), suffix.size(), suffix) == 0)
        return settingsPath.substr(0, settingsPath.size() - suffix.size()) + ".template.json";
    const std::string ending = ".template.json";
    std::string stem = settingsPath;
    if (stem.size() > ending.size() && stem.compare(stem.size() - ending.size(), ending.size(), ending) == 0)
        stem.resize(stem.size() - ending.size());
    // The result differs from the settings path in each case: "a.template.json" gives
    // "a.pattern.template.json", and "a.json" gives "a.json.pattern.template.json".
    return stem + ".pattern.template.json";
}

PatternResult SpawnPatternToFile(engine::Engine& engine, const std::string& settingsPath,
                                 const std::string& outputPath, bool overwrite) {
    PatternResult result;
    // Keeps what result already holds: after a failed write, copies still has its count, so
    // callers must go by ok.
    auto fail = [&](const std::string& why) {
        result.error = why;
        return result;
    };
    if (!engine.Application().isEditor) return fail("patterns are made in development mode only");
    auto& db = engine.GetSystem<engine::AssetDatabase>();
    std::string error;
    engine::Template* settings = db.Load<engine::Template>(settingsPath, &error);
    if (!settings) return fail(error);
    engine::GameObject* holder = engine::Instantiate(*settings);
    ObjectSpawnerEditorTool* tool =
        holder ? holder->GetComponentInChildren<ObjectSpawnerEditorTool>(true) : nullptr;
    // A failed instantiation ends here too, since a null holder gives a null tool.
    if (!tool) return fail(settingsPath + ": no ObjectSpawnerEditorTool in this template");
    if (!tool->ballPrefab) return fail(settingsPath + ": the ObjectSpawnerEditorTool has no ballPrefab");
    const std::string prefab = tool->ballPrefab->Path();
    // The output is checked before the pattern is built: a refusal costs nothing.
    const std::string output = outputPath.empty() ? DefaultPatternOutput(settingsPath) : outputPath;
    const std::string file = FileOf(db, output, error);
    if (file.empty()) return fail(output + ": " + error);
    if (!overwrite)
        if (const std::string why = WhyNotReplace(file); !why.empty()) return fail(why);
    engine::GameObject* pattern = tool->CreatePattern();
    if (!pattern) return fail(settingsPath + ": no pattern was made (see the error above)");

    Json doc = Json::object();
    // Ordered JSON keeps insertion order, so the mark lands at the top; WhyNotReplace looks for
    // its prefix on a later run.
    doc["generator"] = std::string(PATTERN_GENERATOR) + " " + settingsPath;
    doc["root"] = WriteNode(*pattern, *tool, prefab, result.copies, true);
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::path(file).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    if (!engine::WriteFileWhole(file, Pretty(doc) + "\n", error)) return fail(error);
    result.ok = true;
    result.outputFile = file;
    return result;
}

}  // namespace Nestwork::Tools
