#pragma once
// ValueJson: field values to and from JSON, driven by the fields' value types.
//
// Forms: bool, numbers and strings as themselves; enums by value name (an integer is accepted);
// vectors as arrays [x, y(, z(, w))]; rotations as Euler degrees [x, y, z] (a 4-array is read
// as a quaternion x, y, z, w); colours as [r, g, b(, a)] or "#RRGGBB(AA)"; records as objects of
// their fields; lists and arrays as arrays; events as arrays of persistent calls
//     [{"target": <object reference>, "method": "Play", "argument": 2}]   ("dynamic": true passes
// the event's own argument). References are read and written by a RefCodec, which knows the
// context (ids of a file, the asset database).
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/ValueType.h"

namespace engine {

// Reads and writes references for ReadValue / WriteValue.
class RefCodec {
public:
    virtual ~RefCodec() = default;
    // An object reference; refType.accepts tells whether a candidate fits. out = nullptr for none.
    virtual bool ReadObjectRef(const nlohmann::ordered_json& in, const ValueType& refType, Object*& out,
                               std::string& error) = 0;
    virtual bool ReadAssetRef(const nlohmann::ordered_json& in, const ValueType& refType, Object*& out,
                              std::string& error) = 0;
    virtual nlohmann::ordered_json WriteObjectRef(const Object* target) = 0;
    virtual nlohmann::ordered_json WriteAssetRef(const Object* target) = 0;
};

// Where a value failed to read: the field path inside the value ("items[2].name") and why.
struct ValueError {
    std::string field;
    std::string message;
};

// Reads `in` into the value; false with error filled (the value may be partly written).
bool ReadValue(const ValueType& type, void* value, const nlohmann::ordered_json& in, RefCodec& refs,
               ValueError& error);
nlohmann::ordered_json WriteValue(const ValueType& type, const void* value, RefCodec& refs);

// Reads the fields named in `in` (a JSON object) into an instance of `type`; fields it does
// not name keep their values. Unknown, class-wide and transient field names are errors.
bool ReadFields(const TypeInfo& type, void* instance, const nlohmann::ordered_json& in, RefCodec& refs,
                ValueError& error);
// Writes every serialised field (see FieldInfo::IsSerialized), in declaration order.
nlohmann::ordered_json WriteFields(const TypeInfo& type, const void* instance, RefCodec& refs);

}  // namespace engine
