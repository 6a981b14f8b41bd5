/*
 * Builds the objects of a scene or template document in two passes, so that a field can refer to
 * an object further down the file. BuildObject first creates the whole tree with its roots
 * inactive, declares ids and queues the component fields and overrides; ReadAll then reads the
 * queued values. ReadScene finally wakes the active roots together, while ReadTemplate hands its
 * root back still inactive. A failure on the way records a LoadError, and DestroyBuilt removes
 * what was made. The queues point into the document, which must outlive the read.
 */
#include "engine/assets/SceneReader.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <fmt/format.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LoadProfile.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

// The first key of j not among allowed, or nullptr.
const std::string* UnknownKey(const Json& j, std::initializer_list<const char*> allowed) {
    // Keys are visited in file order, so the message names the first wrong key as the author sees
    // it.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (std::none_of(allowed.begin(), allowed.end(), [&](const char* k) { return it.key() == k; }))
            return &it.key();
    return nullptr;
}

// Builds the object paths shown in messages, such as "Room/Table"; a root has no parent path and
// gets no leading slash.
std::string Join(const std::string& path, const std::string& name) {
    return path.empty() ? name : path + "/" + name;
}

}  // namespace

// A reader gathers roots, ids and pending values for one document, so each file gets a reader of
// its own.
SceneReader::SceneReader(AssetDatabase& db, std::string file)
    : _db(db), _file(std::move(file)), _codec(&db) {}

// Returns false so that a check can fail and report in one statement. Callers that return a
// pointer call it and then return nullptr. The error is stored, not thrown, and the public readers
// copy it out after cleaning up.
bool SceneReader::Fail(std::string object, std::string component, std::string field, std::string message) {
    _error = LoadError{_file, std::move(object), std::move(component), std::move(field), std::move(message)};
    return false;
}

// Checks the outer shape shared by scenes ("objects") and templates ("root"). "version" and
// "generator" are accepted, but their values are not looked at.
bool SceneReader::CheckDocument(const Json& doc, const char* mainKey, const char* mainForm) {
    if (!doc.is_object())
        return Fail("", "", "", fmt::format("expected a document {{\"{}\": {}}}", mainKey, mainForm));
    if (const std::string* key = UnknownKey(doc, {mainKey, "version", "generator"}))
        return Fail("", "", "",
                    fmt::format("unknown key '{}' at the top of the file (expected \"{}\")", *key, mainKey));
    if (!doc.contains(mainKey))
        return Fail("", "", "", fmt::format("the file needs \"{}\": {}", mainKey, mainForm));
    return true;
}

// Adds the objects that j would create, with its children, before any is built. Counting stops
// soon after the limit is passed, so a huge file does not have to be walked to its end.
void SceneReader::CountObjects(const Json& j, size_t& count) {
    if (count > MAX_FILE_OBJECTS || !j.is_object()) return;  // malformed objects are BuildObject's to report
    size_t made = 1;
    if (auto t = j.find("template"); t != j.end() && t->is_string()) {
        std::string ignored;  // a template that cannot be loaded is reported where it is built
        // The template's root becomes the instance itself, so its count replaces the 1 and is not
        // added to it: an instance of a 12-object template with one plain child counts 13.
        if (Template* tmpl = _db.Load<Template>(t->get<std::string>(), &ignored); tmpl && tmpl->Root())
            made = tmpl->ObjectCount();
    }
    count += made;
    if (auto ch = j.find("children"); ch != j.end() && ch->is_array())
        for (const Json& child : *ch) CountObjects(child, count);
}

// Takes the array of a scene or the single root of a template. A value of another kind counts as
// nothing here and is reported by BuildObject.
bool SceneReader::CheckObjectCount(const Json& objects) {
    size_t count = 0;
    if (objects.is_array())
        for (const Json& o : objects) CountObjects(o, count);
    else
        CountObjects(objects, count);
    if (count <= MAX_FILE_OBJECTS) return true;
    return Fail("", "", "",
                fmt::format("the file would make more than {} objects, the most one file may make (the "
                            "templates it holds count with all their objects)",
                            MAX_FILE_OBJECTS));
}

// Each step runs just if the ones before it succeeded, and the failures meet in one clean-up
// below, so the scene is left with the whole file or with nothing of it.
bool SceneReader::ReadScene(const Json& doc, Scene& scene, LoadError& error) {
    LoadTimer timer(LoadPhase::ObjectsRead);
    bool ok = false;
    try {
        ok = CheckDocument(doc, "objects", "[objects]");
        if (ok && !doc["objects"].is_array())
            ok = Fail("", "", "", "\"objects\" must be an array of objects");
        // Runs before the first object is made, so a file over the limit costs no building.
        if (ok) ok = CheckObjectCount(doc["objects"]);
        if (ok)
            for (size_t i = 0; i < doc["objects"].size(); ++i)
                if (!BuildObject(doc["objects"][i], scene, nullptr, "", "/objects/" + std::to_string(i))) {
                    ok = false;
                    break;
                }
        // Waits until the last object exists and its id is declared; reading fields earlier would
        // break references to objects further down.
        if (ok) ok = ReadAll();
    } catch (const std::exception& e) {
        // Readers check every value's type; this only guards against a case they missed.
        ok = Fail("", "", "", fmt::format("unexpected data: {}", e.what()));
    }
    if (!ok) {
        // Also reached after an exception, when the tree may be half built.
        DestroyBuilt();
        error = _error;
        return false;
    }
    // Roots the file marks inactive stay as they were staged. The others are woken in one call, so
    // that no object starts while a neighbour from the same file is still asleep. The list is
    // tested for being empty because its first object supplies the engine.
    std::vector<GameObject*> wake;
    for (const Root& r : _roots)
        if (r.object && r.active) wake.push_back(r.object);
    if (!wake.empty()) wake.front()->Engine().ActivateTogether(wake);
    return true;
}

// Reads a document with a single root and wakes nothing. The root comes back inactive, and
// rootActive tells the caller which state the file asked for; it is set on success alone.
GameObject* SceneReader::ReadTemplate(const Json& doc, Scene& scene, bool& rootActive, LoadError& error) {
    LoadTimer timer(LoadPhase::ObjectsRead);
    GameObject* root = nullptr;
    bool ok = false;
    try {
        ok = CheckDocument(doc, "root", "{object}") && CheckObjectCount(doc["root"]);
        root = ok ? BuildObject(doc["root"], scene, nullptr, "", "/root") : nullptr;
        ok = root && ReadAll();
    } catch (const std::exception& e) {
        ok = Fail("", "", "", fmt::format("unexpected data: {}", e.what()));
    }
    if (!ok) {
        DestroyBuilt();
        error = _error;
        return nullptr;
    }
    // BuildObject adds an entry for an object without a parent, so after a successful read the
    // list holds the root. An override may have changed the flag during ReadAll, which is why it
    // is read this late.
    rootActive = _roots.front().active;
    return root;
}

// Takes the roots down in the reverse of the order they were built. The queues are emptied too,
// since their entries point at components that are now gone.
void SceneReader::DestroyBuilt() {
    for (auto it = _roots.rbegin(); it != _roots.rend(); ++it)
        if (it->object) it->object->Engine().DestroyImmediate(it->object);
    _roots.clear();
    _fields.clear();
    _overrides.clear();
}

// Records where an object came from, so that OverrideWriter can later find its entry. An
// instance's objects share the entry's pointer and differ by path: the root gets "", an inner one
// something like "Box/Lid".
void SceneReader::NoteOrigins(GameObject& go, bool instance, const std::string& pointer) {
    if (!_db.TracksFiles()) return;
    if (!instance) {
        _db.SetOrigin(go, ObjectOrigin{_file, pointer, ""});
        return;
    }
    // The template's objects, by their names below the instance's root (as overrides name them).
    go.VisitHierarchy(true, [&](GameObject& inner) {
        _db.SetOrigin(inner, ObjectOrigin{_file, pointer, &inner == &go ? "" : ObjectPath(inner, &go)});
        return true;
    });
}

// Makes the object for one entry, then its children by recursion, and returns nullptr after
// recording an error. The pointer grows with the depth, for example "/objects/0/children/2", and
// is what origins store. A half-built object needs no clean-up here, because it hangs below a root
// that DestroyBuilt knows.
GameObject* SceneReader::BuildObject(const Json& j, Scene& scene, GameObject* parent,
                                     const std::string& parentPath, const std::string& pointer) {
    if (!j.is_object()) {
        Fail(parentPath, "", "", fmt::format("expected an object {{\"name\": ...}}, got {}", j.dump()));
        return nullptr;
    }
    if (const std::string* key = UnknownKey(j, {"id", "name", "tag", "layer", "active", "transform",
                                                "components", "children", "template", "overrides"})) {
        // The name is not validated yet, so a missing or wrong one is shown as "?" in the message.
        std::string name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "?";
        Fail(Join(parentPath, name), "", "",
             fmt::format(
                 "unknown key '{}' (an object has id, name, tag, layer, active, transform, components, "
                 "children, template, overrides)",
                 *key));
        return nullptr;
    }
    std::string name = "GameObject";
    if (auto n = j.find("name"); n != j.end()) {
        if (!n->is_string()) {
            Fail(Join(parentPath, "?"), "", "name", fmt::format("expected a string, got {}", n->dump()));
            return nullptr;
        }
        name = n->get<std::string>();
    }

    GameObject* go = nullptr;
    bool active = true;
    if (auto t = j.find("template"); t != j.end()) {
        // Unnamed instances take the template root's name, unknown until it loads.
        const std::string path =
            Join(parentPath,
                 j.contains("name") ? name : (t->is_string() ? "[" + t->get<std::string>() + "]" : "?"));
        if (!t->is_string()) {
            Fail(path, "", "template", fmt::format("expected a template path, got {}", t->dump()));
            return nullptr;
        }
        std::string message;
        Template* tmpl = _db.Load<Template>(t->get<std::string>(), &message);
        if (!tmpl || !tmpl->Root()) {
            Fail(path, "", "template", tmpl ? "the template has no root" : message);
            return nullptr;
        }
        detail::CloneMap map;
        go = detail::CloneStaged(*tmpl->Root(), scene, parent, map);
        // An instance without a name takes that of the template's root. Its starting active state
        // comes from the template as well, and an "active" key in the entry replaces it below.
        if (!j.contains("name")) name = tmpl->Root()->Name();
        go->SetName(name);
        active = tmpl->RootActive();
    } else {
        if (j.contains("overrides")) {
            Fail(Join(parentPath, name), "", "overrides",
                 "\"overrides\" only applies to template instances (add \"template\")");
            return nullptr;
        }
        go = scene.CreateObject(name, parent);
        go->SetActive(false);  // staged: nothing wakes until the whole file is read
    }
    const std::string path = Join(parentPath, name);
    // Registered before the next check can fail, so DestroyBuilt reaches it. The flag is a
    // placeholder until the properties are read.
    if (!parent) _roots.push_back(Root{go, true});
    // Must run before the entry's children are added: the walk over an instance would otherwise
    // give them the template's origin in place of their own. It also comes before overrides can
    // rename the inner objects.
    NoteOrigins(*go, j.contains("template"), pointer);

    if (!ReadObjectProperties(j, *go, path, active)) return nullptr;
    // A child may take its state at once, because its root is still asleep. The root's own state
    // is kept in _roots, since setting it now would wake a half-read tree.
    if (parent)
        go->SetActive(active);  // inactive in the hierarchy: no lifecycle call yet
    else
        _roots.back().active = active;

    // Added after the components cloned from the template. OverrideWriter relies on this order to
    // tell the two groups apart.
    if (auto c = j.find("components"); c != j.end())
        if (!AddComponents(*c, *go, path)) return nullptr;
    if (auto o = j.find("overrides"); o != j.end()) {
        if (!o->is_array()) {
            Fail(path, "", "overrides", fmt::format("expected an array of overrides, got {}", o->dump()));
            return nullptr;
        }
        // Kept for ReadAll, because an override's fields may refer to objects that come later in
        // the file.
        _overrides.push_back(PendingOverrides{go, &*o, path});
    }
    if (auto ch = j.find("children"); ch != j.end()) {
        if (!ch->is_array()) {
            Fail(path, "", "children", fmt::format("expected an array of objects, got {}", ch->dump()));
            return nullptr;
        }
        for (size_t i = 0; i < ch->size(); ++i)
            if (!BuildObject((*ch)[i], scene, go, path, pointer + "/children/" + std::to_string(i)))
                return nullptr;
    }
    return go;
}

// Shared by BuildObject and ApplyOverrides. Keys that are absent leave the object as it is, which
// lets an instance keep what its template set. The active state is handed back and not applied,
// because a root has to stay asleep until the end.
bool SceneReader::ReadObjectProperties(const Json& j, GameObject& go, const std::string& path, bool& active) {
    if (auto id = j.find("id"); id != j.end()) {
        // Ids are declared while the tree is built, so they are known by the time the fields that
        // use them are read.
        std::string message;
        if (!_codec.DeclareId(*id, &go, message)) return Fail(path, "", "id", message);
    }
    if (auto n = j.find("name"); n != j.end()) {
        if (!n->is_string())
            return Fail(path, "", "name", fmt::format("expected a string, got {}", n->dump()));
        go.SetName(n->get<std::string>());
    }
    if (auto a = j.find("active"); a != j.end()) {
        if (!a->is_boolean())
            return Fail(path, "", "active", fmt::format("expected true or false, got {}", a->dump()));
        active = a->get<bool>();
    }
    if (auto t = j.find("tag"); t != j.end()) {
        if (!t->is_string())
            return Fail(path, "", "tag", fmt::format("expected a string, got {}", t->dump()));
        go.SetTag(t->get<std::string>());
    }
    if (auto l = j.find("layer"); l != j.end()) {
        // Compared as 64 bits: a larger number must not wrap into 0..31.
        if (!l->is_number_integer() || l->get<int64_t>() < 0 || l->get<int64_t>() > 31)
            return Fail(path, "", "layer", fmt::format("expected a layer number 0..31, got {}", l->dump()));
        go.SetLayer(l->get<int>());
    }
    if (auto t = j.find("transform"); t != j.end())
        if (!ReadTransform(*t, go, path)) return false;
    return true;
}

// Each part is optional, and one that is missing keeps its current value, such as the placement an
// instance got from its template.
bool SceneReader::ReadTransform(const Json& j, GameObject& go, const std::string& path) {
    if (!j.is_object())
        return Fail(path, "", "transform",
                    fmt::format("expected {{\"position\", \"rotation\", \"scale\"}}, got {}", j.dump()));
    if (const std::string* key = UnknownKey(j, {"position", "rotation", "scale"}))
        return Fail(path, "", "transform." + *key, "unknown key (a transform has position, rotation, scale)");
    Transform* t = go.transform();
    ValueError error;
    if (auto p = j.find("position"); p != j.end()) {
        // Read into a local copy that starts from the current value, then passed through the
        // setter; on a bad value the transform is left as it was.
        glm::vec3 v = t->LocalPosition();
        if (!ReadValue(ValueTypeOf<glm::vec3>(), &v, *p, _codec, error))
            return Fail(path, "", "transform.position", error.message);
        t->SetLocalPosition(v);
    }
    if (auto r = j.find("rotation"); r != j.end()) {
        glm::quat q = t->LocalRotation();
        if (!ReadValue(ValueTypeOf<glm::quat>(), &q, *r, _codec, error))
            return Fail(path, "", "transform.rotation", error.message);
        t->SetLocalRotation(q);
    }
    if (auto s = j.find("scale"); s != j.end()) {
        glm::vec3 v = t->LocalScale();
        if (!ReadValue(ValueTypeOf<glm::vec3>(), &v, *s, _codec, error))
            return Fail(path, "", "transform.scale", error.message);
        t->SetLocalScale(v);
    }
    return true;
}

// Creates and attaches the listed components in order, but leaves their fields for ReadAll. The
// checks run from the entry's shape to its type, so nothing is allocated until the type is known
// to be a component that can be made.
bool SceneReader::AddComponents(const Json& list, GameObject& go, const std::string& path) {
    if (!list.is_array())
        return Fail(path, "", "components",
                    fmt::format("expected an array of components, got {}", list.dump()));
    for (const Json& c : list) {
        if (!c.is_object())
            return Fail(path, "", "components", fmt::format("expected a component object, got {}", c.dump()));
        auto t = c.find("type");
        if (t == c.end() || !t->is_string())
            return Fail(path, "", "", "a component needs \"type\": \"TypeName\"");
        const std::string typeName = t->get<std::string>();
        if (const std::string* key = UnknownKey(c, {"type", "id", "enabled", "fields"}))
            return Fail(path, typeName, "",
                        fmt::format("unknown key '{}' (a component has type, id, enabled, fields)", *key));
        const TypeInfo* type = TypeRegistry::Global().Find(typeName);
        if (!type) return Fail(path, typeName, "", fmt::format("unknown component type '{}'", typeName));
        // Tested ahead of the category, so that the author is told where a transform belongs in
        // the file.
        if (typeName == "Transform")
            return Fail(path, typeName, "",
                        "the transform is not a listed component: write \"transform\": {...} on the object");
        if (type->Category() != TypeCategory::Component)
            return Fail(path, typeName, "", fmt::format("'{}' is not a component type", typeName));
        if (!type->newComponent)
            return Fail(
                path, typeName, "",
                fmt::format("'{}' cannot be created from a file (abstract or not default-constructible)",
                            typeName));
        // Held by a plain pointer until the object takes it over, so a failure in between has to
        // delete it by hand.
        Component* made = type->NewComponent();
        if (auto e = c.find("enabled"); e != c.end()) {
            if (!e->is_boolean()) {
                delete made;
                return Fail(path, typeName, "enabled",
                            fmt::format("expected true or false, got {}", e->dump()));
            }
            made->SetEnabled(e->get<bool>());
        }
        // The object owns the component from here on. The pointer stays in use for the id and the
        // pending fields, and a later failure frees the component along with its object.
        go.AddComponentInstance(std::unique_ptr<Component>(made));
        if (auto id = c.find("id"); id != c.end()) {
            std::string message;
            if (!_codec.DeclareId(*id, made, message)) return Fail(path, typeName, "id", message);
        }
        if (auto f = c.find("fields"); f != c.end()) _fields.push_back(PendingFields{made, type, &*f, path});
    }
    return true;
}

// Reads one component's fields through its type description. It serves both the queued fields and
// the overrides, and its messages name the object, type and field at fault.
bool SceneReader::ReadPendingFields(const PendingFields& p) {
    ValueError error;
    if (!p.fields->is_object())
        return Fail(p.object, p.type->Name(), "fields",
                    fmt::format("expected an object of field values, got {}", p.fields->dump()));
    if (!ReadFields(*p.type, p.type->InstanceOf(*p.component), *p.fields, _codec, error))
        return Fail(p.object, p.type->Name(), error.field, error.message);
    return true;
}

// Applies the overrides of one instance in array order, so of two that set the same field the
// later one wins. Each first changes the object's own properties, then at most one component's
// fields.
bool SceneReader::ApplyOverrides(const PendingOverrides& p) {
    for (const Json& o : *p.overrides) {
        if (!o.is_object())
            return Fail(p.object, "", "overrides",
                        fmt::format("expected an override object, got {}", o.dump()));
        if (const std::string* key = UnknownKey(
                o, {"path", "component", "index", "fields", "name", "tag", "layer", "active", "transform"}))
            return Fail(
                p.object, "", "overrides",
                fmt::format("unknown key '{}' (an override has path, component, index, fields, name, tag, "
                            "layer, active, transform)",
                            *key));
        std::string rel;
        if (auto path = o.find("path"); path != o.end()) {
            if (!path->is_string()) return Fail(p.object, "", "overrides", "\"path\" must be a string");
            rel = path->get<std::string>();
        }
        // An empty path means the instance's root; otherwise the path is looked up below it.
        GameObject* target = p.root;
        const std::string objectPath = rel.empty() ? p.object : p.object + "/" + rel;
        if (!rel.empty()) {
            Transform* t = p.root->transform()->Find(rel);
            if (!t)
                return Fail(objectPath, "", "", fmt::format("the template instance has no object '{}'", rel));
            target = t->gameObject();
        }
        // Starts from the present state, so that an override without "active" leaves it unchanged.
        // A root of the file is staged inactive, so its wanted state comes from _roots; the
        // object's own flag would wrongly read false.
        bool active = target->ActiveSelf();
        const bool isRoot = target == p.root;
        if (isRoot)
            for (Root& r : _roots)
                if (r.object == target) active = r.active;
        // Copies the object-level keys alone, so the same checks and messages apply as for a plain
        // object.
        Json props = Json::object();
        for (const char* k : {"name", "tag", "layer", "active", "transform"})
            if (o.contains(k)) props[k] = o[k];
        if (!ReadObjectProperties(props, *target, objectPath, active)) return false;
        // For a root of the file the new state is noted for the final wake-up. Calling SetActive
        // on it here would wake it while other overrides are still waiting. An instance nested
        // below another object is not in _roots and is set directly.
        bool staged = false;
        for (Root& r : _roots)
            if (r.object == target) {
                r.active = active;
                staged = true;
            }
        if (!staged) target->SetActive(active);

        auto c = o.find("component");
        auto f = o.find("fields");
        // Without a component the override is finished here; fields would then have nothing to go
        // to.
        if (c == o.end()) {
            if (f != o.end())
                return Fail(objectPath, "", "fields",
                            "an override with \"fields\" needs \"component\": \"TypeName\"");
            continue;
        }
        if (!c->is_string()) return Fail(objectPath, "", "component", "\"component\" must be a type name");
        const std::string typeName = c->get<std::string>();
        const TypeInfo* type = TypeRegistry::Global().Find(typeName);
        if (!type)
            return Fail(objectPath, typeName, "", fmt::format("unknown component type '{}'", typeName));
        int index = 0;
        if (auto i = o.find("index"); i != o.end()) {
            // Compared as 64 bits, so that a number too large for int is refused and does not
            // wrap.
            if (!i->is_number_integer() || i->get<int64_t>() < 0 || i->get<int64_t>() > INT32_MAX)
                return Fail(objectPath, typeName, "index", "\"index\" must be a whole number >= 0");
            index = i->get<int>();
        }
        Component* found = nullptr;
        int seen = 0;
        for (Component* candidate : target->GetComponents<Component>()) {
            const TypeInfo* t = TypeRegistry::Global().TypeOf(*candidate);
            // seen goes up just for components of the type or derived from it. Index 1 thus finds
            // the second such component, whatever others stand between them.
            if (t && t->IsA(*type) && seen++ == index) {
                found = candidate;
                break;
            }
        }
        if (!found)
            return Fail(objectPath, typeName, "",
                        fmt::format("the template instance has no {} here to override", typeName));
        if (f == o.end()) continue;
        // Uses the found component's own type and not the one named, so an override that names a
        // base type can still set fields of the derived one.
        const TypeInfo* actual = TypeRegistry::Global().TypeOf(*found);
        // Read at once and not queued: this already runs in the second pass, when the ids of the
        // file are declared.
        if (!ReadPendingFields(PendingFields{found, actual, &*f, objectPath})) return false;
    }
    return true;
}

// Fields come first and overrides second, so where both set the same field of a component, the
// override's value stays. The first failure ends the pass, and the caller cleans up.
bool SceneReader::ReadAll() {
    for (const PendingFields& p : _fields)
        if (!ReadPendingFields(p)) return false;
    for (const PendingOverrides& p : _overrides)
        if (!ApplyOverrides(p)) return false;
    return true;
}

}  // namespace engine
