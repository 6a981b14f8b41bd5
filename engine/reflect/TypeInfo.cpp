#include "engine/reflect/TypeInfo.h"

#include <algorithm>
#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/reflect/ValueCopy.h"

namespace engine {
TypeInfo::TypeInfo(TypeRegistry& registry, std::type_index type, std::string name, std::string ns,
                   TypeCategory category)
    : registry_(registry),
      type_(type),
      name_(std::move(name)),
      namespace_(std::move(ns)),
      category_(category) {}

std::string TypeInfo::QualifiedName() const {
    return namespace_.empty() ? name_ : namespace_ + "::" + name_;
}

void TypeInfo::SetLastFieldRange(double minimum, double maximum) {
    if (ownFields_.empty()) {
        Log::Error(fmt::format("{}: Range() must follow the Field() it applies to", name_));
        return;
    }
    ownFields_.back().SetRange(minimum, maximum);
    resolved_ = false;
}

void TypeInfo::AddField(FieldInfo field) {
    if (std::any_of(ownFields_.begin(), ownFields_.end(),
                    [&](const FieldInfo& f) { return f.Name() == field.Name(); })) {
        Log::Error(fmt::format("{} declares the field '{}' twice: give each field its own name", name_,
                               field.Name()));
        return;
    }
    ownFields_.push_back(std::move(field));
    resolved_ = false;
}

void TypeInfo::AddMethod(MethodInfo method) {
    ownMethods_.push_back(std::move(method));
    resolved_ = false;
}

void TypeInfo::SetBase(std::type_index base, void* (*upcast)(void*)) {
    baseType_ = base;
    upcast_ = upcast;
    resolved_ = false;
}

void TypeInfo::Resolve() const {
    if (resolved_) return;
    fields_.clear();
    methods_.clear();
    base_ = nullptr;
    bool complete = true;
    if (baseType_) {
        base_ = registry_.Find(*baseType_);
        if (!base_) complete = false;  // the base may be registered later: try again next time
    }
    if (base_) {
        for (const FieldInfo& f : base_->Fields()) fields_.push_back(f.ThroughUpcast(upcast_));
        for (const MethodInfo& m : base_->Methods()) methods_.push_back(m.ThroughUpcast(upcast_));
    }
    for (const FieldInfo& f : ownFields_) {
        auto same = std::find_if(fields_.begin(), fields_.end(),
                                 [&](const FieldInfo& b) { return b.Name() == f.Name(); });
        if (same != fields_.end()) {
            Log::Error(fmt::format("{} declares the field '{}' that its base already declares: rename one",
                                   name_, f.Name()));
            continue;
        }
        fields_.push_back(f);
    }
    for (const MethodInfo& m : ownMethods_) {
        // A derived method of the same name hides the base one.
        std::erase_if(methods_, [&](const MethodInfo& b) { return b.Name() == m.Name(); });
        methods_.push_back(m);
    }
    containsRefs_ = -1;
    resolved_ = complete;
}

const TypeInfo* TypeInfo::Base() const {
    Resolve();
    return base_;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->Base())
        if (t == &other) return true;
    return false;
}

const std::vector<FieldInfo>& TypeInfo::Fields() const {
    Resolve();
    return fields_;
}

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
    for (const FieldInfo& f : Fields())
        if (f.Name() == name) return &f;
    return nullptr;
}

const std::vector<MethodInfo>& TypeInfo::Methods() const {
    Resolve();
    return methods_;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view name) const {
    for (const MethodInfo& m : Methods())
        if (m.Name() == name) return &m;
    return nullptr;
}

const std::string* TypeInfo::EnumName(int value) const {
    for (const auto& [name, v] : enumValues_)
        if (v == value) return &name;
    return nullptr;
}

std::optional<int> TypeInfo::EnumValue(std::string_view name) const {
    for (const auto& [n, v] : enumValues_)
        if (n == name) return v;
    return std::nullopt;
}

bool TypeInfo::ContainsRefs() const {
    Resolve();
    if (containsRefs_ < 0) {
        containsRefs_ = 0;  // guards against a record that contains itself through a list
        bool any = false;
        for (const FieldInfo& f : fields_)
            if (!f.IsClassWide()) any = any || ValueContainsRefs(f.Type());
        containsRefs_ = any ? 1 : 0;
    }
    return containsRefs_ == 1;
}

}  // namespace engine
