/*
 * Copies reflected values from one instance to another, switching on the kind in their ValueType.
 * CopyFields walks the fields of a type and hands each to CopyValue, which recurses through lists,
 * arrays and records until it reaches values it can set directly. Object references and event
 * calls found on the way are passed through the remap. ValueContainsRefs tells CopyValue when a
 * list or array holds no references and can be assigned whole.
 */
#include "engine/reflect/ValueCopy.h"

#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace {

Object* MapTarget(Object* target, const RefRemap* remap) {
    return (remap && target) ? remap->Map(target) : target;
}

void CopyEvent(const ValueType& type, void* dst, const void* src, const RefRemap* remap) {
    BindableEventBase* to = type.event(dst);
    const BindableEventBase* from = type.event(const_cast<void*>(src));
    // The targets are rewritten in a local copy of the list, so the source event keeps pointing at
    // the originals.
    std::vector<PersistentCall> calls = from->PersistentCalls();
    for (PersistentCall& call : calls) {
        call.target = MapTarget(call.target.Get(), remap);
        if (auto* object = std::get_if<Ref<Object>>(&call.argument))
            *object = MapTarget(object->Get(), remap);
    }
    to->PersistentCalls() = std::move(calls);
}

// Declared ahead because it and ValueContainsRefs call each other to descend into element types.
bool ComputeContainsRefs(const ValueType& v);

}  // namespace

bool ValueContainsRefs(const ValueType& v) {
    if (v.containsRefs >= 0) return v.containsRefs == 1;
    const bool refs = ComputeContainsRefs(v);
    // A record registered later could still change the answer: cache only settled ones.
    if (v.kind != FieldKind::Record || TypeRegistry::Global().Find(v.targetType))
        v.containsRefs = refs ? 1 : 0;
    return refs;
}

namespace {
bool ComputeContainsRefs(const ValueType& v) {
    switch (v.kind) {
        case FieldKind::ObjectRef:
        case FieldKind::AssetRef:
        case FieldKind::Event:
            return true;
        case FieldKind::List:
        case FieldKind::Array:
            return ValueContainsRefs(*v.element);
        case FieldKind::Record: {
            const TypeInfo* record = TypeRegistry::Global().Find(v.targetType);
            return record && record->ContainsRefs();
        }
        default:
            return false;
    }
}
}  // namespace

void CopyValue(const ValueType& type, void* dst, const void* src, const RefRemap* remap) {
    switch (type.kind) {
        case FieldKind::ObjectRef: {
            Object* original = type.getRef(src);
            Object* mapped = MapTarget(original, remap);
            // setRef refuses an object that is not of the referenced class; the reference then
            // falls back to the original.
            if (!type.setRef(dst, mapped)) type.setRef(dst, original);
            return;
        }
        case FieldKind::Event:
            CopyEvent(type, dst, src, remap);
            return;
        case FieldKind::List:
        case FieldKind::Array: {
            if (type.assign && !ValueContainsRefs(*type.element)) {
                type.assign(dst, src);
                return;
            }
            const size_t n = type.count(src);
            type.resize(dst, n);
            for (size_t i = 0; i < n; ++i)
                CopyValue(*type.element, type.at(dst, i), type.at(const_cast<void*>(src), i), remap);
            return;
        }
        case FieldKind::Record: {
            const TypeInfo* record = TypeRegistry::Global().Find(type.targetType);
            // Going field by field reaches described fields only, while assign copies the whole
            // struct, so this path is kept for records with references to remap.
            if (record && remap && record->ContainsRefs())
                CopyFields(*record, dst, src, remap);
            else if (type.assign)
                type.assign(dst, src);
            return;
        }
        default:
            if (type.assign) type.assign(dst, src);
            return;
    }
}

void CopyFields(const TypeInfo& type, void* dst, const void* src, const RefRemap* remap) {
    for (const FieldInfo& f : type.Fields()) {
        // Both instances share the one class-wide value, so there is nothing to copy.
        if (f.IsClassWide()) continue;
        CopyValue(f.Type(), f.Address(dst), f.Address(src), remap);
    }
}

}  // namespace engine
