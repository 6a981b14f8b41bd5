#pragma once
// FieldInfo: one declared field of a reflected type: name, value type, flags and access to the
// value on an instance.
//
// An instance pointer is always a pointer to an object of the TypeInfo the field was taken from
// (TypeInfo::InstanceOf turns an Object& into one). Typed access checks the exact C++ type:
//     for (const engine::FieldInfo& f : info->Fields())
//         if (f.IsPublic() && f.Kind() == engine::FieldKind::Float) f.Set(instance, 2.5f);
#include <memory>
#include <string>

#include "engine/reflect/ValueType.h"

namespace engine {

namespace detail {
// Finds a field's storage from an instance pointer.
class FieldAccess {
public:
    virtual ~FieldAccess() = default;
    virtual void* Address(void* instance) const = 0;
};
}  // namespace detail

class FieldInfo {
public:
    FieldInfo(std::string name, const ValueType& type, uint32_t flags,
              std::shared_ptr<const detail::FieldAccess> access);

    const std::string& Name() const { return name_; }
    FieldKind Kind() const { return type_->kind; }
    const ValueType& Type() const { return *type_; }
    uint32_t Flags() const { return flags_; }
    bool IsPublic() const { return (flags_ & FieldFlags::Public) != 0; }
    bool IsClassWide() const { return (flags_ & FieldFlags::ClassWide) != 0; }
    // True for fields that files write and read (not class-wide, not transient).
    bool IsSerialized() const { return (flags_ & (FieldFlags::ClassWide | FieldFlags::Transient)) == 0; }

    // The field's storage in an instance (class-wide fields ignore the instance).
    void* Address(void* instance) const { return access_->Address(instance); }
    const void* Address(const void* instance) const { return access_->Address(const_cast<void*>(instance)); }

    // Typed pointer to the value, or nullptr when the member is not exactly a V.
    template <class V>
    V* As(void* instance) const {
        return type_->cppType == typeid(V) ? static_cast<V*>(Address(instance)) : nullptr;
    }
    // Reads the value into out; false (out unchanged) when the member is not a V.
    template <class V>
    bool Get(const void* instance, V& out) const {
        if (type_->cppType != typeid(V)) return false;
        out = *static_cast<const V*>(Address(instance));
        return true;
    }
    // Writes the value; false (nothing written) when the member is not a V.
    template <class V>
    bool Set(void* instance, const V& value) const {
        V* p = As<V>(instance);
        if (!p) return false;
        *p = value;
        return true;
    }

    // The sensible range of a numeric field, when one was declared (TypeBuilder::Range). Values
    // from outside the game (remote configuration) outside it are refused; InRange is true for
    // every value of a field without one.
    bool HasRange() const { return hasRange_; }
    double RangeMin() const { return rangeMin_; }
    double RangeMax() const { return rangeMax_; }
    bool InRange(double value) const { return !hasRange_ || (value >= rangeMin_ && value <= rangeMax_); }
    void SetRange(double minimum, double maximum) {
        hasRange_ = true;
        rangeMin_ = minimum;
        rangeMax_ = maximum;
    }

    // The same field reached through a derived class: upcast turns a derived instance pointer
    // into the pointer this field expects. Used when a type inherits its base's fields.
    FieldInfo ThroughUpcast(void* (*upcast)(void*)) const;

private:
    std::string name_;
    const ValueType* type_;
    uint32_t flags_;
    std::shared_ptr<const detail::FieldAccess> access_;
    bool hasRange_ = false;
    double rangeMin_ = 0.0, rangeMax_ = 0.0;
};

}  // namespace engine
