/*
 * Lets a field declared on a base class be read and written through a pointer to a derived
 * instance, and gives field kinds their readable names. ThroughUpcast copies a field and wraps its
 * accessor, so an address lookup first converts the instance pointer and then asks the original
 * accessor.
 */
#include "engine/reflect/FieldInfo.h"

namespace engine {
namespace {

// A base-class field reached from a derived instance.
class UpcastAccess final : public detail::FieldAccess {
public:
    UpcastAccess(std::shared_ptr<const detail::FieldAccess> inner, void* (*upcast)(void*))
        : _inner(std::move(inner)), _upcast(upcast) {}
    // The conversion must come first, as a base part may not start at the object's own address: if
    // it lies 16 bytes in, 0x1000 has to become 0x1010 before the inner accessor uses it.
    void* Address(void* instance) const override { return _inner->Address(_upcast(instance)); }

private:
    std::shared_ptr<const detail::FieldAccess> _inner;
    void* (*_upcast)(void*);
};

}  // namespace

// Only the address of type is kept, so the ValueType must outlive this field.
FieldInfo::FieldInfo(std::string name, const ValueType& type, uint32_t flags,
                     std::shared_ptr<const detail::FieldAccess> access)
    : _name(std::move(name)), _type(&type), _flags(flags), _access(std::move(access)) {}

FieldInfo FieldInfo::ThroughUpcast(void* (*upcast)(void*)) const {
    FieldInfo through(_name, *_type, _flags, std::make_shared<UpcastAccess>(_access, upcast));
    // The constructor takes no range; without this copy InRange would accept every value on the
    // inherited field.
    if (_hasRange) through.SetRange(_rangeMin, _rangeMax);
    return through;
}

const char* FieldKindName(FieldKind kind) {
    switch (kind) {
        case FieldKind::Bool:
            return "bool";
        case FieldKind::Int:
            return "int";
        case FieldKind::Float:
            return "float";
        case FieldKind::Double:
            return "double";
        case FieldKind::String:
            return "string";
        case FieldKind::Enum:
            return "enum";
        case FieldKind::Vec2:
            return "vector2";
        case FieldKind::Vec3:
            return "vector3";
        case FieldKind::Vec4:
            return "vector4";
        case FieldKind::Quat:
            return "rotation";
        case FieldKind::Color:
            return "colour";
        case FieldKind::Record:
            return "record";
        case FieldKind::ObjectRef:
            return "object reference";
        case FieldKind::AssetRef:
            return "asset reference";
        case FieldKind::Event:
            return "event";
        case FieldKind::List:
            return "list";
        case FieldKind::Array:
            return "array";
    }
    return "?";
}

}  // namespace engine
