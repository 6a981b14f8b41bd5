/*
 * Turns the current values of live fields into edits of the JSON text their objects were read
 * from. Preview looks up the origin of each change, keeps one JsonTextEditor per file for the
 * whole batch and hands the change to WriteChange, which gets the value from ValueOf and picks its
 * place: the entry itself or an override of a template instance. SaveRefCodec turns references
 * into what the file can name, and may edit the same text to add an id. Save runs Preview first,
 * then replaces the files through WriteWhole.
 */
#include "engine/assets/OverrideWriter.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/JsonTextEditor.h"
#include "engine/assets/Template.h"
#include "engine/core/Component.h"
#include "engine/core/FileBytes.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/reflect/ValueJson.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

// Splits an entry pointer, as SceneReader records it, into steps for JsonTextEditor. A part made
// of digits becomes an array index and any other part a key, so "/objects/0/children/2" gives
// objects, 0, children, 2. The scan starts at 1 to skip the leading slash; an empty pointer gives
// no steps.
std::vector<JsonStep> Steps(const std::string& pointer) {
    std::vector<JsonStep> steps;
    size_t at = 1;
    while (at <= pointer.size() && !pointer.empty()) {
        size_t slash = pointer.find('/', at);
        if (slash == std::string::npos) slash = pointer.size();
        const std::string part = pointer.substr(at, slash - at);
        if (!part.empty() && part.find_first_not_of("0123456789") == std::string::npos)
            steps.emplace_back(static_cast<size_t>(std::stoul(part)));
        else
            steps.emplace_back(part);
        at = slash + 1;
    }
    return steps;
}

// Takes a by value, so the caller's entry steps stay as they are and can be joined again with
// another tail.
std::vector<JsonStep> Join(std::vector<JsonStep> a, std::initializer_list<JsonStep> b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The registered type name and the index of c among the components of its type on its object
// (as files count them: a derived component counts for its base).
int IndexOnObject(const Component& c, const TypeInfo& type) {
    // Counts the components before c that are of the type or derived from it, just as
    // SceneReader::ApplyOverrides counts when it resolves "index". The two must agree, or a saved
    // override would land on another component when the file is read again.
    int index = 0;
    for (const auto& other : c.gameObject()->Components()) {
        if (other.get() == &c) break;
        const TypeInfo* t = TypeRegistry::Global().TypeOf(*other);
        if (t && t->IsA(type)) ++index;
    }
    return index;
}

// WriteChange uses this count to tell the components an instance got from its template from those
// its entry adds.
int CountOfType(const GameObject& go, const TypeInfo& type) {
    int n = 0;
    for (const auto& c : go.Components())
        if (const TypeInfo* t = TypeRegistry::Global().TypeOf(*c); t && t->IsA(type)) ++n;
    return n;
}

// References as the file being written names them.
class SaveRefCodec : public RefCodec {
public:
    SaveRefCodec(AssetDatabase& db, JsonTextEditor& file, std::string fileName)
        : _db(db), _file(file), _fileName(std::move(fileName)) {}

    // Null is also a proper value (no reference), so a refusal is told apart from it by this text.
    // It is not cleared here; WriteChange makes a new codec for each change.
    std::string error;

    bool ReadObjectRef(const Json&, const ValueType&, Object*&, std::string& e) override {
        e = "not for reading";
        return false;
    }
    bool ReadAssetRef(const Json&, const ValueType&, Object*&, std::string& e) override {
        e = "not for reading";
        return false;
    }
    Json WriteAssetRef(const Object* target) override {
        const auto* asset = dynamic_cast<const Asset*>(target);
        // A null target fails the cast as well, and is written as null without an error.
        if (!asset) return nullptr;
        if (asset->Path().empty()) {
            error = fmt::format("a {} made in code has no file to name", asset->TypeName());
            return nullptr;
        }
        return asset->Path();
    }
    Json WriteObjectRef(const Object* target) override {
        if (!target) return nullptr;
        const auto* comp = dynamic_cast<const Component*>(target);
        const GameObject* go = comp ? comp->gameObject() : dynamic_cast<const GameObject*>(target);
        if (!go) return nullptr;
        Json out = Json::object();
        // Comes before the origin check, because a template's path names its prototype from
        // whichever file is being written. A component on that root does not return here and goes
        // on to the origin check.
        if (Template* tmpl = _db.TemplateOf(*go); tmpl && go == tmpl->BuiltRoot() && !comp) {
            out["template"] = tmpl->Path();
            return out;
        }
        const ObjectOrigin* origin = _db.OriginOf(*go);
        if (!origin || origin->file != _fileName) {
            error = fmt::format("'{}' is not an object of {}, so the file cannot refer to it", go->Name(), _fileName);
            return nullptr;
        }
        // The id belongs to the entry. Below a template instance it therefore names the instance's
        // root, and "path" leads down from there to the target.
        const std::vector<JsonStep> entry = Steps(origin->entry);
        Json id = _file.Get(Join(entry, {std::string("id")}));
        if (id.is_null()) {
            // The entry gets an id of its name (made unique in the file).
            std::string base = go->Name();
            if (!origin->path.empty()) {
                const GameObject* root = go;
                // Climbs one parent per name in the path to reach the instance's root: "Box/Lid"
                // has one slash, so n starts at 2 and the loop goes from Lid to Box to the root.
                for (size_t n = std::count(origin->path.begin(), origin->path.end(), '/') + 1; n-- && root->Parent();)
                    root = root->Parent();
                base = root->Name();
            }
            // Tries Box, then Box2, Box3 and so on. The searched text includes the closing quote,
            // so an existing "Box2" does not count as "Box".
            std::string candidate = base;
            for (int k = 2; _file.Text().find("\"id\": " + Json(candidate).dump()) != std::string::npos; ++k)
                candidate = base + std::to_string(k);
            std::string e;
            // Edits the file's text while a value is still being worked out. The id stays in the
            // editor, so a later change of the batch that refers to the same entry finds it and
            // uses it again.
            if (!_file.Set(Join(entry, {std::string("id")}), candidate, e)) {
                error = e;
                return nullptr;
            }
            id = candidate;
        }
        out["ref"] = id;
        if (!origin->path.empty()) out["path"] = origin->path;
        if (comp) {
            const TypeInfo* type = TypeRegistry::Global().TypeOf(*comp);
            out["component"] = type ? type->Name() : comp->TypeName();
            // The index is written just when an earlier component of the object also counts as
            // this type.
            if (type)
                if (int index = IndexOnObject(*comp, *type); index > 0) out["index"] = index;
        }
        return out;
    }

private:
    AssetDatabase& _db;
    JsonTextEditor& _file;
    std::string _fileName;
};

// The value of a change as the file writes it; null with error set when it cannot be.
Json ValueOf(const FieldChange& change, SaveRefCodec& codec, std::string& error) {
    // Needs a living component; Preview has skipped the changes whose component is gone. A
    // transform is handled before the registry lookup, since files hold it under "transform" and
    // not among the components.
    Component* c = change.component.Get();
    if (auto* t = dynamic_cast<Transform*>(c)) {
        if (change.field == "position") return WriteValue(ValueTypeOf<glm::vec3>(), &t->LocalPosition(), codec);
        if (change.field == "scale") return WriteValue(ValueTypeOf<glm::vec3>(), &t->LocalScale(), codec);
        if (change.field == "rotation") {
            // WriteValue takes an address, which this local copy provides.
            const glm::quat q = t->LocalRotation();
            return WriteValue(ValueTypeOf<glm::quat>(), &q, codec);
        }
        error = fmt::format("a transform has no '{}' to save", change.field);
        return nullptr;
    }
    const TypeInfo* type = TypeRegistry::Global().TypeOf(*c);
    const FieldInfo* field = type ? type->FindField(change.field) : nullptr;
    if (!field || !field->IsSerialized()) {
        error = fmt::format("{} has no field '{}' that files hold", c->TypeName(), change.field);
        return nullptr;
    }
    Json v = WriteValue(field->Type(), field->Address(type->InstanceOf(*c)), codec);
    // A refused reference and an empty one both come back as null, so the codec's message decides
    // whether the value can be used.
    if (!codec.error.empty()) {
        error = codec.error;
        return nullptr;
    }
    return v;
}

// Writes one change into the file's text.
bool WriteChange(AssetDatabase& db, JsonTextEditor& file, const ObjectOrigin& origin, const FieldChange& change,
                 std::string& error) {
    Component* c = change.component.Get();
    SaveRefCodec codec(db, file, origin.file);
    // The error must come in empty: the check below tests it and not the value, which may rightly
    // be null. Working out the value first also means that entryJson already shows any id the
    // codec adds.
    const Json value = ValueOf(change, codec, error);
    if (!error.empty()) return false;
    const std::vector<JsonStep> entry = Steps(origin.entry);
    const Json entryJson = file.Get(entry);
    if (!entryJson.is_object()) {
        error = fmt::format("{} has changed since it was read: there is no object at {}", origin.file, origin.entry);
        return false;
    }
    const bool isTransform = dynamic_cast<Transform*>(c) != nullptr;
    // From here on a null type means a transform, because ValueOf has refused components without a
    // registered type. The later uses of *type rely on that.
    const TypeInfo* type = isTransform ? nullptr : TypeRegistry::Global().TypeOf(*c);
    const int index = type ? IndexOnObject(*c, *type) : 0;
    const bool instance = entryJson.contains("template");

    // The entry's own object: its transform, or one of the components it lists.
    int ownIndex = index;
    bool own = !instance;
    // An empty path means the root of the instance, the one object that both the template and the
    // entry can give components to.
    if (instance && origin.path.empty()) {
        if (isTransform) {
            own = true;
        } else {
            // The entry's components come after the template's. If the template root has one
            // component of the type and the entry lists two, index 2 is the entry's own (2 >= 1)
            // and becomes its number 1; index 0 needs an override.
            Template* tmpl = db.Load<Template>(entryJson["template"].get<std::string>());
            const int fromTemplate = tmpl && tmpl->Root() ? CountOfType(*tmpl->Root(), *type) : 0;
            own = index >= fromTemplate;
            ownIndex = index - fromTemplate;
        }
    }
    if (own) {
        if (isTransform) return file.Set(Join(entry, {std::string("transform"), change.field}), value, error);
        const Json list = entryJson.value("components", Json::array());
        int seen = 0;
        for (size_t k = 0; k < list.size(); ++k) {
            const TypeInfo* t = list[k].contains("type") && list[k]["type"].is_string()
                                    ? TypeRegistry::Global().Find(list[k]["type"].get<std::string>())
                                    : nullptr;
            // seen goes up just for entries of the type, so ownIndex counts past components of
            // other types, while k stays the real position in the array.
            if (t && t->IsA(*type) && seen++ == ownIndex)
                return file.Set(Join(entry, {std::string("components"), k, std::string("fields"), change.field}),
                                value, error);
        }
        error = fmt::format("{} lists no {} for '{}' (the file changed since it was read?)", origin.file,
                            type->Name(), c->gameObject()->Name());
        return false;
    }
    // An override of the template instance: the one already there, or a new one.
    const Json overrides = entryJson.value("overrides", Json::array());
    // Looks for an override of the same object, and for a component also of the same type name and
    // index, so that repeated saves change one override and do not pile up new ones.
    for (size_t k = 0; k < overrides.size(); ++k) {
        const Json& o = overrides[k];
        if (!o.is_object() || o.value("path", std::string()) != origin.path) continue;
        if (isTransform) {
            // A transform goes into an override that names no component, the form made below for a
            // new one.
            if (o.contains("component")) continue;
            return file.Set(Join(entry, {std::string("overrides"), k, std::string("transform"), change.field}), value,
                            error);
        }
        if (o.value("component", std::string()) != type->Name() || o.value("index", 0) != index) continue;
        return file.Set(Join(entry, {std::string("overrides"), k, std::string("fields"), change.field}), value, error);
    }
    // "path" and "index" are left out at their defaults, the instance's root and 0, which is how
    // the reader takes a missing key.
    Json made = Json::object();
    if (!origin.path.empty()) made["path"] = origin.path;
    if (isTransform) {
        made["transform"] = Json::object({{change.field, value}});
    } else {
        made["component"] = type->Name();
        if (index > 0) made["index"] = index;
        made["fields"] = Json::object({{change.field, value}});
    }
    // The reader applies overrides in array order, so one appended at the end has the last word on
    // its field.
    return file.Append(Join(entry, {std::string("overrides")}), made, error);
}

bool WriteWhole(const std::string& absolute, const std::string& text, std::string& error) {
    // Written in the same folder as the target, so the rename stays within one file system and can
    // replace the file in a single step.
    const std::string temporary = absolute + ".saving";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        // Pushes the buffered text out before the state is tested, so that a full disk shows up
        // here and not after the rename. The enclosing block closes the stream before the file is
        // moved.
        out.flush();
        if (!out) {
            error = fmt::format("cannot write {}", temporary);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, absolute, ec);
    if (ec) {
        // The message is made before the clean-up below, which reuses ec and would overwrite the
        // reason.
        error = fmt::format("cannot replace {}: {}", absolute, ec.message());
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace

// Edits the files in memory and leaves the disk alone. A change that fails adds its message and
// the loop goes on with the next. Texts are added to what the caller passes in, in the order the
// files were first needed.
SaveResult OverrideWriter::Preview(const std::vector<FieldChange>& changes,
                                   std::vector<std::pair<std::string, std::string>>& texts) {
    SaveResult result;
    std::map<std::string, JsonTextEditor> files;
    std::vector<std::string> order;
    for (const FieldChange& change : changes) {
        Component* c = change.component.Get();
        if (!c) {
            result.errors.push_back(fmt::format("'{}': the object is gone", change.field));
            continue;
        }
        const ObjectOrigin* origin = _db.OriginOf(*c->gameObject());
        if (!origin) {
            result.errors.push_back(
                fmt::format("'{}' was made by the game's code, not read from a file: nothing to save it in",
                            c->gameObject()->Name()));
            continue;
        }
        // Changes of one file share an editor, so each sees the ids and overrides that earlier
        // ones added. A file that cannot be read or parsed is not kept, so each of its changes
        // reports the failure.
        auto it = files.find(origin->file);
        if (it == files.end()) {
            std::string text, error;
            if (!ReadFileText(_db.AbsolutePath(origin->file), text, error)) {
                result.errors.push_back(fmt::format("{}: {}", origin->file, error));
                continue;
            }
            JsonTextEditor editor;
            if (!editor.Load(std::move(text), error)) {
                result.errors.push_back(fmt::format("{}: {}", origin->file, error));
                continue;
            }
            it = files.emplace(origin->file, std::move(editor)).first;
            order.push_back(origin->file);
        }
        std::string error;
        if (!WriteChange(_db, it->second, *origin, change, error))
            result.errors.push_back(fmt::format("{}: '{}' {}.{}: {}", origin->file, c->gameObject()->Name(),
                                                c->TypeName(), change.field, error));
    }
    for (const std::string& f : order) texts.emplace_back(f, files.at(f).Text());
    return result;
}

// Messages from Preview do not stop the writing. Each file is replaced on its own, so one that
// fails leaves the others saved and adds one message.
SaveResult OverrideWriter::Save(const std::vector<FieldChange>& changes) {
    std::vector<std::pair<std::string, std::string>> texts;
    SaveResult result = Preview(changes, texts);
    for (const auto& [file, text] : texts) {
        std::string error;
        if (WriteWhole(_db.AbsolutePath(file), text, error))
            result.files.push_back(file);
        else
            result.errors.push_back(error);
    }
    return result;
}

}  // namespace engine
