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

using json = nlohmann::ordered_json;

std::string TargetName(const ValueType& refType) {
    if (const TypeInfo* t = TypeRegistry::Global().Find(refType.targetType)) return t->Name();
    if (refType.targetType == typeid(Object)) return "Object";
    int status = 0;
    char* demangled = abi::__cxa_demangle(refType.targetType.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : refType.targetType.name();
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
    std::unordered_set<std::string> paths;
};

}  // namespace

std::string ObjectPath(const GameObject& object, const GameObject* from) {
    std::string path = object.Name();
    for (const GameObject* p = object.Parent(); p && p != from; p = p->Parent())
        path = p->Name() + "/" + path;
    return path;
}

bool FileRefCodec::IdKey(const json& id, std::string& key, std::string& error) {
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

bool FileRefCodec::DeclareId(const json& id, Object* object, std::string& error) {
    std::string key;
    if (!IdKey(id, key, error)) return false;
    if (!_ids.emplace(key, object).second) {
        error = fmt::format("id {} is used twice in this file", id.dump());
        return false;
    }
    return true;
}

bool FileRefCodec::ReadObjectRef(const json& in, const ValueType& refType, Object*& out, std::string& error) {
    out = nullptr;
    if (in.is_null()) return true;
    const std::string wanted = TargetName(refType);
    if (!in.is_object()) {
        error = fmt::format("expected a reference (null, {{\"ref\": id}} or {{\"template\": path}}), got {}",
                            in.dump());
        return false;
    }
    for (auto it = in.begin(); it != in.end(); ++it)
        if (it.key() != "ref" && it.key() != "template" && it.key() != "handle" && it.key() != "path" &&
            it.key() != "component" && it.key() != "index") {
            error = fmt::format("unknown key '{}' in a reference (ref, template, path, component, index)",
                                it.key());
            return false;
        }

    Object* base = nullptr;
    std::string described;  // for messages
    if (auto r = in.find("ref"); r != in.end()) {
        if (!_idsAllowed) {
            error = _noIdsReason;
            return false;
        }
        std::string key;
        if (!IdKey(*r, key, error)) return false;
        auto found = _ids.find(key);
        if (found == _ids.end()) {
            error = fmt::format("no object or component with id {} in this file", r->dump());
            return false;
        }
        base = found->second;
        described = fmt::format("id {}", r->dump());
    } else if (auto t = in.find("template"); t != in.end()) {
        if (!t->is_string()) {
            error = fmt::format("\"template\" must be a path, got {}", t->dump());
            return false;
        }
        if (!_db) {
            error = "template references cannot be read here (no asset database)";
            return false;
        }
        std::string message;
        Template* tmpl = _db->Load<Template>(t->get<std::string>(), &message);
        if (!tmpl) {
            error = message;
            return false;
        }
        base = tmpl->Root();
        described = fmt::format("template '{}'", t->get<std::string>());
    } else if (auto h = in.find("handle"); h != in.end()) {
        if (!_handlesAllowed) {
            error = "live handles only exist at run time: refer to objects of this file with {\"ref\": id}";
            return false;
        }
        if (!h->is_array() || h->size() != 2 || !(*h)[0].is_number_unsigned() ||
            !(*h)[1].is_number_unsigned() || (*h)[0].get<uint64_t>() > UINT32_MAX ||
            (*h)[1].get<uint64_t>() > UINT32_MAX) {
            error = fmt::format("\"handle\" must be [index, generation], got {}", h->dump());
            return false;
        }
        base = Object::Resolve((*h)[0].get<uint32_t>(), (*h)[1].get<uint32_t>());
        if (!base) return true;  // the object is gone: the reference reads as none, as it would live
        described = "the referenced object";
    } else {
        error = "a reference needs \"ref\", \"template\" or \"handle\"";
        return false;
    }

    GameObject* go = dynamic_cast<GameObject*>(base);
    Component* comp = dynamic_cast<Component*>(base);
    if (comp && !go) go = comp->gameObject();

    if (auto p = in.find("path"); p != in.end()) {
        if (!p->is_string()) {
            error = fmt::format("\"path\" must be a string, got {}", p->dump());
            return false;
        }
        if (!go) {
            error = fmt::format("{} is not an object: \"path\" cannot be used", described);
            return false;
        }
        const std::string& path = p->get_ref<const std::string&>();
        if (!path.empty()) {
            Transform* child = go->transform()->Find(path);
            if (!child) {
                error = fmt::format("'{}' has no descendant '{}'", go->Name(), path);
                return false;
            }
            go = child->gameObject();
            comp = nullptr;
            base = go;
        }
    }

    int index = 0;
    if (auto i = in.find("index"); i != in.end()) {
        // Compared as 64 bits: a larger number must not wrap into a valid index.
        if (!i->is_number_integer() || i->get<int64_t>() < 0 || i->get<int64_t>() > INT32_MAX) {
            error = fmt::format("\"index\" must be a whole number >= 0, got {}", i->dump());
            return false;
        }
        index = i->get<int>();
    }

    Object* candidate = nullptr;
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
        int seen = 0;
        for (Component* candidateComp : LiveComponents(*go)) {
            const TypeInfo* t = TypeRegistry::Global().TypeOf(*candidateComp);
            if (t && t->IsA(*type) && seen++ == index) {
                candidate = candidateComp;
                break;
            }
        }
        if (!candidate) {
            error = fmt::format("'{}' has no {}{}", go->Name(), type->Name(),
                                index ? fmt::format(" number {}", index) : "");
            return false;
        }
    } else if (comp && base == comp) {
        candidate = comp;
    } else if (go && refType.accepts(go)) {
        candidate = go;
    } else if (go) {
        int seen = 0;
        for (Component* candidateComp : LiveComponents(*go))
            if (refType.accepts(candidateComp) && seen++ == index) {
                candidate = candidateComp;
                break;
            }
    } else {
        candidate = base;
    }

    if (candidate && !refType.accepts(candidate)) {
        // A component given where an object is wanted stands for its object.
        if (auto* asComponent = dynamic_cast<Component*>(candidate);
            asComponent && refType.accepts(asComponent->gameObject()))
            candidate = asComponent->gameObject();
        else
            candidate = nullptr;
    }
    if (!candidate) {
        error = go ? fmt::format("'{}' ({}) has no {}", go->Name(), described, wanted)
                   : fmt::format("{} is not a {}", described, wanted);
        return false;
    }
    out = candidate;
    return true;
}

bool FileRefCodec::ReadAssetRef(const json& in, const ValueType& refType, Object*& out, std::string& error) {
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

json FileRefCodec::WriteObjectRef(const Object* target) {
    if (!target) return nullptr;
    Object* object = const_cast<Object*>(target);
    const GameObject* go = dynamic_cast<const GameObject*>(object);
    const Component* comp = dynamic_cast<const Component*>(object);
    if (comp) go = comp->gameObject();
    json out = json::object();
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
        out["handle"] = json::array({object->HandleIndex(), object->HandleGeneration()});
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

json FileRefCodec::WriteAssetRef(const Object* target) {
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
