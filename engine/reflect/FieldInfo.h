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

    const std::string& Name() const { return _name; }
    FieldKind Kind() const { return _type->kind; }
    const ValueType& Type() const { return *_type; }
    uint32_t Flags() const { return _flags; }
    bool IsPublic() const { return (_flags & FieldFlags::Public) != 0; }
    bool IsClassWide() const { return (_flags & FieldFlags::ClassWide) != 0; }
    // True for fields that files write and read (not class-wide, not transient).
    bool IsSerialized() const { return (_flags & (FieldFlags::ClassWide | FieldFlags::Transient)) == 0; }

    // The field's storage in an instance (class-wide fields ignore the instance).
    void* Address(void* instance) const { return _access->Address(instance); }
    const void* Address(const void* instance) const { return _access->Address(const_cast<void*>(instance)); }

    // Typed pointer to the value, or nullptr when the member is not exactly a V.
    template <class V>
    V* As(void* instance) const {
        return _type->cppType == typeid(V) ? static_cast<V*>(Address(instance)) : nullptr;
    }
    // Reads the value into out; false (out unchanged) when the member is not a V.
    template <class V>
    bool Get(const void* instance, V& out) const {
        if (_type->cppType != typeid(V)) return false;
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
    bool HasRange() const { return _hasRange; }
    double RangeMin() const { return _rangeMin; }
    double RangeMax() const { return _rangeMax; }
    bool InRange(double value) const { return !_hasRange || (value >= _rangeMin && value <= _rangeMax); }
    void SetRange(double minimum, double maximum) {
        _hasRange = true;
        _rangeMin = minimum;
        _rangeMax = maximum;
    }

    // The same field reached through a derived class: upcast turns a derived instance pointer
    // into the pointer this field expects. Used when a type inherits its base's fields.
    FieldInfo ThroughUpcast(void* (*upcast)(void*)) const;

private:
    std::string _name;
    const ValueType* _type;
    uint32_t _flags;
    std::shared_ptr<const detail::FieldAccess> _access;
    bool _hasRange = false;
    double _rangeMin = 0.0, _rangeMax = 0.0;
};

}  // namespace engine
