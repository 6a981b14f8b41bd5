#pragma once
// ValueCopy: copies field values from one instance to another, remapping object references (the
// core of cloning: references inside the copied hierarchy point at the copies).
#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/ValueType.h"

namespace engine {

// Maps an original object to its copy; returns the original when it was not copied.
class RefRemap {
public:
    virtual ~RefRemap() = default;
    virtual Object* Map(Object* original) const = 0;
};

// Copies *src to *dst. Object references (and persistent-call targets and object arguments of
// events) go through remap when given; asset references are shared. Code listeners of events
// are not copied.
void CopyValue(const ValueType& type, void* dst, const void* src, const RefRemap* remap);
// Copies every field that is not class-wide (transient ones included).
void CopyFields(const TypeInfo& type, void* dst, const void* src, const RefRemap* remap);
// True when values of this type hold object or asset references or events.
bool ValueContainsRefs(const ValueType& type);

}  // namespace engine
