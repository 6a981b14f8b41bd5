/*
 * Stores typed values in a map keyed by a 32-bit hash of the parameter name. The name overloads
 * hash their string and then meet the id overloads at the same entry. Setters go through Writable,
 * which creates a missing entry and refuses one of another type, while getters go through Find,
 * which changes nothing. A creation also appends the id to the order list, so the map and the list
 * grow together.
 */
#include "engine/render/Animator.h"
#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {
namespace {
const char* TypeLabel(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float:
            return "Float";
        case AnimatorParameterType::Int:
            return "Int";
        case AnimatorParameterType::Bool:
            return "Bool";
        case AnimatorParameterType::Trigger:
            return "Trigger";
    }
    // Reached only by a value outside the enumerators; with no default case, compilers can still
    // warn when a new enumerator is left out of the switch.
    return "?";
}
}  // namespace

// The hash is computed unsigned, where overflow wraps by definition, and only the result becomes
// an int, so ids can be negative: "a" hashes to 0xE40C292C, which is -468965076.
int Animator::StringToHash(const std::string& name) {
    uint32_t h = 2166136261u;
    // Going through unsigned char keeps bytes above 127 from being sign-extended, which would make
    // the id depend on whether the platform's char is signed.
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

// The returned pointer stays usable while other parameters are added, because unordered_map does
// not move its elements when it rehashes.
Animator::Parameter* Animator::Writable(int id, const std::string& name, AnimatorParameterType type) {
    auto it = _parameters.find(id);
    if (it == _parameters.end()) {
        Parameter p{type, name};
        _order.push_back(id);
        return &_parameters.emplace(id, std::move(p)).first->second;
    }
    Parameter& p = it->second;
    // An entry created by id has no name until a call by name reaches it. This runs before the
    // type check, so even a refused set supplies the name for the warning.
    if (p.name.empty() && !name.empty()) p.name = name;
    if (p.type != type) {
        const std::string label = p.name.empty() ? fmt::format("#{}", id) : "'" + p.name + "'";
        Log::Warning(fmt::format("Animator on '{}': parameter {} is a {}, not a {}; the value is not set",
                                 gameObject()->Name(), label, TypeLabel(p.type), TypeLabel(type)));
        return nullptr;
    }
    return &p;
}

const Animator::Parameter* Animator::Find(int id) const {
    auto it = _parameters.find(id);
    return it == _parameters.end() ? nullptr : &it->second;
}

void Animator::SetBool(const std::string& name, bool value) {
    if (Parameter* p = Writable(StringToHash(name), name, AnimatorParameterType::Bool)) p->b = value;
}
void Animator::SetBool(int id, bool value) {
    if (Parameter* p = Writable(id, "", AnimatorParameterType::Bool)) p->b = value;
}
bool Animator::GetBool(const std::string& name) const {
    return GetBool(StringToHash(name));
}
bool Animator::GetBool(int id) const {
    const Parameter* p = Find(id);
    // Triggers share the b field with bools, so both types are accepted here, although SetBool on
    // a trigger is refused.
    return p && (p->type == AnimatorParameterType::Bool || p->type == AnimatorParameterType::Trigger) && p->b;
}

void Animator::SetFloat(const std::string& name, float value) {
    if (Parameter* p = Writable(StringToHash(name), name, AnimatorParameterType::Float)) p->f = value;
}
void Animator::SetFloat(int id, float value) {
    if (Parameter* p = Writable(id, "", AnimatorParameterType::Float)) p->f = value;
}
float Animator::GetFloat(const std::string& name) const {
    return GetFloat(StringToHash(name));
}
float Animator::GetFloat(int id) const {
    const Parameter* p = Find(id);
    // Numbers are not converted between types: after SetInteger stores 3, GetFloat on the same
    // parameter gives 0.
    return p && p->type == AnimatorParameterType::Float ? p->f : 0.0f;
}

void Animator::SetInteger(const std::string& name, int value) {
    if (Parameter* p = Writable(StringToHash(name), name, AnimatorParameterType::Int)) p->i = value;
}
void Animator::SetInteger(int id, int value) {
    if (Parameter* p = Writable(id, "", AnimatorParameterType::Int)) p->i = value;
}
int Animator::GetInteger(const std::string& name) const {
    return GetInteger(StringToHash(name));
}
int Animator::GetInteger(int id) const {
    const Parameter* p = Find(id);
    return p && p->type == AnimatorParameterType::Int ? p->i : 0;
}

void Animator::SetTrigger(const std::string& name) {
    if (Parameter* p = Writable(StringToHash(name), name, AnimatorParameterType::Trigger)) {
        p->b = true;
        ++p->triggerCount;
    }
}
void Animator::SetTrigger(int id) {
    if (Parameter* p = Writable(id, "", AnimatorParameterType::Trigger)) {
        p->b = true;
        ++p->triggerCount;
    }
}
void Animator::ResetTrigger(const std::string& name) {
    ResetTrigger(StringToHash(name));
}
void Animator::ResetTrigger(int id) {
    // Resetting a trigger that was never set is harmless, as in other engines.
    auto it = _parameters.find(id);
    // Looks the entry up directly because Writable would create a missing parameter. Only the flag
    // is cleared: two SetTrigger calls and a reset leave GetBool false and TriggerCount 2.
    if (it != _parameters.end() && it->second.type == AnimatorParameterType::Trigger) it->second.b = false;
}
int Animator::TriggerCount(const std::string& name) const {
    return TriggerCount(StringToHash(name));
}
int Animator::TriggerCount(int id) const {
    const Parameter* p = Find(id);
    return p && p->type == AnimatorParameterType::Trigger ? p->triggerCount : 0;
}

bool Animator::AddParameter(const std::string& name, AnimatorParameterType type) {
    const int id = StringToHash(name);
    const Parameter* existing = Find(id);
    // Answering here keeps a type mismatch silent, where Writable would log a warning, and leaves
    // the value of an existing parameter as it is.
    if (existing) return existing->type == type;
    return Writable(id, name, type) != nullptr;
}

bool Animator::HasParameter(int id) const {
    return Find(id) != nullptr;
}

std::string Animator::ParameterName(int id) const {
    const Parameter* p = Find(id);
    return p ? p->name : std::string();
}

AnimatorParameterType Animator::ParameterType(int id) const {
    const Parameter* p = Find(id);
    return p ? p->type : AnimatorParameterType::Float;
}

void Animator::Describe(TypeBuilder<Animator>& t) {
    t.Field("speed", &Animator::speed);
    // The cast picks the string overload; the bare name is ambiguous because an int overload
    // exists too.
    t.Method("SetTrigger", static_cast<void (Animator::*)(const std::string&)>(&Animator::SetTrigger));
    t.Method("ResetTrigger", static_cast<void (Animator::*)(const std::string&)>(&Animator::ResetTrigger));
}

}  // namespace engine
