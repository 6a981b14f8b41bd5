#include "engine/assets/FileRefCodec.h"

#include <cxxabi.h>

#include <cstdint>
#include <cstdlib>
#include <unordered_set>
#include <fmt/format.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AudioClip.h"
#include "engine/assets/Template.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

// Gives the type name used in error messages: the registered name if there is one, otherwise the
// C++ class name without its namespaces, so engine::AudioClip would read as AudioClip.
std::string TargetName(const ValueType& refType) {
    if (const TypeInfo* t = TypeRegistry::Global().Find(refType.targetType)) return t->Name();
    if (refType.targetType == typeid(Object)) return "Object";
    int status = 0;
    char* demangled = abi::__cxa_demangle(refType.targetType.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : refType.targetType.name();
    // The demangler allocates with malloc, so this needs free. The text has been copied into name
    // by now, and freeing null does nothing.
    std::free(demangled);
    if (auto c = name.rfind("::"); c != std::string::npos) name = name.substr(c + 2);
    return name;
}

// Components of an object that are still alive, in order.
std::vector<Component*> LiveComponents(const GameObject& go) {
    return go.GetComponents<Component>();
}

// Sound files already reported as unusable in this run.
struct ReportedSilentClips {
    // Holds the paths as the files spell them, so two spellings of one sound are reported
    // separately.
    std::unordered_set<std::string> paths;
};

// The keys a reference may have.
bool CheckReferenceKeys(const Json& in, std::string& error) {
    for (auto it = in.begin(); it != in.end(); ++it)
        if (it.key() != "ref" && it.key() != "template" && it.key() != "handle" && it.key() != "path" &&
            it.key() != "component" && it.key() != "index") {
            error = fmt::format("unknown key '{}' in a reference (ref, template, path, component, index)",
                                it.key());
            return false;
        }
    return true;
}

// Where a reference points so far: the object (a component's own object) and the component, if
// the base is one.
struct RefPlace {
    GameObject* object = nullptr;
    Component* component = nullptr;
};

RefPlace PlaceOf(Object* base) {
    RefPlace place{dynamic_cast<GameObject*>(base), dynamic_cast<Component*>(base)};
    if (place.component && !place.object) place.object = place.component->gameObject();
    return place;
}

// "index": which of the fitting components (0 = the first).
bool ReadIndex(const Json& in, int& index, std::string& error) {
    auto i = in.find("index");
    if (i == in.end()) return true;
    // Compared as 64 bits: a larger number must not wrap into a valid index.
    if (!i->is_number_integer() || i->get<int64_t>() < 0 || i->get<int64_t>() > INT32_MAX) {
        error = fmt::format("\"index\" must be a whole number >= 0, got {}", i->dump());
        return false;
    }
    index = i->get<int>();
    return true;
}

// The index-th live component of object that fits (a registered type, or a reference's type).
template <class Fits>
Component* NthComponent(const GameObject& object, int index, Fits fits) {
    int seen = 0;
    for (Component* component : LiveComponents(object))
        if (fits(component) && seen++ == index) return component;
    return nullptr;
}

// "path": a descendant of the base object, by names ("" stays on it).
bool FollowPath(const Json& in, const std::string& described, RefPlace& place, Object*& base, std::string& error) {
    auto p = in.find("path");
    if (p == in.end()) return true;
    if (!p->is_string()) {
        error = fmt::format("\"path\" must be a string, got {}", p->dump());
        return false;
    }
    if (!place.object) {
        error = fmt::format("{} is not an object: \"path\" cannot be used", described);
        return false;
    }
    const std::string& path = p->get_ref<const std::string&>();
    if (path.empty()) return true;
    Transform* child = place.object->transform()->Find(path);
    if (!child) {
        error = fmt::format("'{}' has no descendant '{}'", place.object->Name(), path);
        return false;
    }
    place.object = child->gameObject();
    place.component = nullptr;
    base = place.object;
    return true;
}

// What the reference picks before its type is checked: the named "component" (the index-th of
// that type), else the base component itself, else the object when the field takes it, else the
// index-th component that fits the field; a base that is neither object nor component as it is.
bool PickCandidate(const Json& in, const ValueType& refType, Object* base, const std::string& described,
                   const RefPlace& place, int index, Object*& candidate, std::string& error) {
    GameObject* go = place.object;
    if (auto c = in.find("component"); c != in.end()) {
        if (!c->is_string()) {
            error = fmt::format("\"component\" must be a type name, got {}", c->dump());
            return false;
        }
        const TypeInfo* type = TypeRegistry::Global().Find(c->get<std::string>());
        if (!type) {
            error = fmt::format("unknown component type '{}'", c->get<std::string>());
            return false;
        }
        if (!go) {
            error = fmt::format("{} is not an object: \"component\" cannot be used", described);
            return false;
        }
        candidate = NthComponent(*go, index, [&](Component* component) {
            const TypeInfo* t = TypeRegistry::Global().TypeOf(*component);
            return t && t->IsA(*type);
        });
        if (!candidate) {
            error = fmt::format("'{}' has no {}{}", go->Name(), type->Name(),
                                index ? fmt::format(" number {}", index) : "");
            return false;
        }
    } else if (place.component && base == place.component) {
        candidate = place.component;
    } else if (go && refType.accepts(go)) {
        candidate = go;
    } else if (go) {
        candidate = NthComponent(*go, index, [&](Component* component) { return refType.accepts(component); });
    } else {
        candidate = base;
    }
    return true;
}

// What is picked must be of the field's type; a component given where an object is wanted
// stands for its object. nullptr when it fits neither way.
Object* AcceptedAs(const ValueType& refType, Object* candidate) {
    if (!candidate || refType.accepts(candidate)) return candidate;
    auto* asComponent = dynamic_cast<Component*>(candidate);
    if (asComponent && refType.accepts(asComponent->gameObject())) return asComponent->gameObject();
    return nullptr;
}

}  // namespace

// Climbs the parents and puts each name in front. For a Knob in a Lid in a Crate, passing the
// Crate as from gives "Lid/Knob". The object's own name is included even when it is from itself,
// and if from is not an ancestor the path starts at the hierarchy root.
std::string ObjectPath(const GameObject& object, const GameObject* from) {
    std::string path = object.Name();
    for (const GameObject* p = object.Parent(); p && p != from; p = p->Parent())
        path = p->Name() + "/" + path;
    return path;
}

bool FileRefCodec::IdKey(const Json& id, std::string& key, std::string& error) {
    if (id.is_number_integer() || id.is_number_unsigned()) {
        key = id.dump();
        return true;
    }
    if (id.is_string() && !id.get_ref<const std::string&>().empty()) {
        key = "s:" + id.get<std::string>();
        return true;
    }
    error = fmt::format("an id must be an integer or a non-empty string, got {}", id.dump());
    return false;
}

bool FileRefCodec::DeclareId(const Json& id, Object* object, std::string& error) {
    std::string key;
    if (!IdKey(id, key, error)) return false;
    if (!_ids.emplace(key, object).second) {
        error = fmt::format("id {} is used twice in this file", id.dump());
        return false;
    }
    return true;
}

// Reading a reference, step by step: the keys are checked; the base object is found (by file id,
// template or live handle); "path" walks down from it; "component" and "index" pick a component;
// what is picked must be of the field's type (a component stands for its object where an object
// is wanted).
bool FileRefCodec::ReadObjectRef(const Json& in, const ValueType& refType, Object*& out, std::string& error) {
    out = nullptr;
    if (in.is_null()) return true;
    if (!in.is_object()) {
        error = fmt::format("expected a reference (null, {{\"ref\": id}} or {{\"template\": path}}), got {}",
                            in.dump());
        return false;
    }
    if (!CheckReferenceKeys(in, error)) return false;
    RefBase base;
    if (!ReadBase(in, base, error)) return false;
    if (base.gone) return true;  // the object is gone: the reference reads as none, as it would live
    RefPlace place = PlaceOf(base.object);
    if (!FollowPath(in, base.described, place, base.object, error)) return false;
    int index = 0;
    if (!ReadIndex(in, index, error)) return false;
    Object* candidate = nullptr;
    if (!PickCandidate(in, refType, base.object, base.described, place, index, candidate, error)) return false;
    candidate = AcceptedAs(refType, candidate);
    if (!candidate) {
        const std::string wanted = TargetName(refType);
        error = place.object ? fmt::format("'{}' ({}) has no {}", place.object->Name(), base.described, wanted)
                             : fmt::format("{} is not a {}", base.described, wanted);
        return false;
    }
    out = candidate;
    return true;
}

bool FileRefCodec::ReadBase(const Json& in, RefBase& base, std::string& error) {
    if (auto r = in.find("ref"); r != in.end()) return BaseFromId(*r, base, error);
    if (auto t = in.find("template"); t != in.end()) return BaseFromTemplate(*t, base, error);
    if (auto h = in.find("handle"); h != in.end()) return BaseFromHandle(*h, base, error);
    error = "a reference needs \"ref\", \"template\" or \"handle\"";
    return false;
}

bool FileRefCodec::BaseFromId(const Json& id, RefBase& base, std::string& error) {
    if (!_idsAllowed) {
        error = _noIdsReason;
        return false;
    }
    std::string key;
    if (!IdKey(id, key, error)) return false;
    auto found = _ids.find(key);
    if (found == _ids.end()) {
        error = fmt::format("no object or component with id {} in this file", id.dump());
        return false;
    }
    base.object = found->second;
    base.described = fmt::format("id {}", id.dump());
    return true;
}

bool FileRefCodec::BaseFromTemplate(const Json& path, RefBase& base, std::string& error) {
    if (!path.is_string()) {
        error = fmt::format("\"template\" must be a path, got {}", path.dump());
        return false;
    }
    if (!_db) {
        error = "template references cannot be read here (no asset database)";
        return false;
    }
    std::string message;
    Template* tmpl = _db->Load<Template>(path.get<std::string>(), &message);
    if (!tmpl) {
        error = message;
        return false;
    }
    base.object = tmpl->Root();
    base.described = fmt::format("template '{}'", path.get<std::string>());
    return true;
}

bool FileRefCodec::BaseFromHandle(const Json& handle, RefBase& base, std::string& error) {
    if (!_handlesAllowed) {
        error = "live handles only exist at run time: refer to objects of this file with {\"ref\": id}";
        return false;
    }
    if (!handle.is_array() || handle.size() != 2 || !handle[0].is_number_unsigned() ||
        !handle[1].is_number_unsigned() || handle[0].get<uint64_t>() > UINT32_MAX ||
        handle[1].get<uint64_t>() > UINT32_MAX) {
        error = fmt::format("\"handle\" must be [index, generation], got {}", handle.dump());
        return false;
    }
    base.object = Object::Resolve(handle[0].get<uint32_t>(), handle[1].get<uint32_t>());
    base.gone = base.object == nullptr;
    base.described = "the referenced object";
    return true;
}

bool FileRefCodec::ReadAssetRef(const Json& in, const ValueType& refType, Object*& out, std::string& error) {
    out = nullptr;
    if (in.is_null()) return true;
    if (!in.is_string()) {
        error = fmt::format("expected an asset path or null, got {}", in.dump());
        return false;
    }
    if (!_db) {
        error = "asset references cannot be read here (no asset database)";
        return false;
    }
    std::string message;
    // A template field's file is read when the template is first used (a level's when it loads).
    Asset* asset = refType.targetType == typeid(Template) ? _db->LoadDeferred(in.get<std::string>(), &message)
                                                          : _db->Load(in.get<std::string>(), &message);
    if (!asset && refType.targetType == typeid(AudioClip)) {
        // A sound is not worth losing the file over: a missing or damaged clip is reported once
        // per run and the field stays none, so the game goes on without that sound.
        auto& reported = _db->Engine().Storage<ReportedSilentClips>().paths;
        if (reported.insert(in.get<std::string>()).second)
            Log::Error(fmt::format("{}; that sound stays silent", message));
        return true;
    }
    if (!asset) {
        error = message;
        return false;
    }
    if (!refType.accepts(asset)) {
        error = fmt::format("asset '{}' is a {}, not a {}", asset->Path(), asset->TypeName(),
                            TargetName(refType));
        return false;
    }
    out = asset;
    return true;
}

Json FileRefCodec::WriteObjectRef(const Object* target) {
    if (!target) return nullptr;
    Object* object = const_cast<Object*>(target);
    const GameObject* go = dynamic_cast<const GameObject*>(object);
    const Component* comp = dynamic_cast<const Component*>(object);
    if (comp) go = comp->gameObject();
    Json out = Json::object();
    bool placed = false;
    if (go) {
        if (auto it = _writeIds.find(go); it != _writeIds.end()) {
            out["ref"] = it->second;
            placed = true;
        } else if (Template* tmpl = _db ? _db->TemplateOf(*go) : nullptr) {
            out["template"] = tmpl->Path();
            if (go != tmpl->Root()) out["path"] = ObjectPath(*go, tmpl->Root());
            placed = true;
        }
    }
    if (!placed) {
        out["handle"] = Json::array({object->HandleIndex(), object->HandleGeneration()});
        return out;
    }
    if (comp) {
        const TypeInfo* type = TypeRegistry::Global().TypeOf(*comp);
        out["component"] = type ? type->Name() : comp->TypeName();
        int index = 0;
        for (Component* c : LiveComponents(*go)) {
            if (c == comp) break;
            const TypeInfo* t = TypeRegistry::Global().TypeOf(*c);
            if (t && type && t->IsA(*type)) ++index;
        }
        if (index > 0) out["index"] = index;
    }
    return out;
}

Json FileRefCodec::WriteAssetRef(const Object* target) {
    const Asset* asset = dynamic_cast<const Asset*>(target);
    if (!asset) return nullptr;
    if (asset->Path().empty()) {
        Log::Warning(
            fmt::format("An asset made in code ({}) has no path and is written as null: add it to the "
                        "asset database with a path to keep the reference",
                        asset->TypeName()));
        return nullptr;
    }
    return asset->Path();
}

}  // namespace engine
