/*
 * Reads and writes reflected values as JSON, driven by their ValueType. ReadFields and WriteFields
 * walk the fields of an instance and hand them to ReadValue or WriteValue, which switch on the
 * kind and recurse for records, lists and arrays. References go through the caller's RefCodec,
 * while enum, record and call target types are looked up in the global registry. A reader returns
 * false at the first problem with a message in ValueError, and the levels on the way out put their
 * own step in front of the field path. Values read before the failure stay written.
 */
#include "engine/reflect/ValueJson.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

// The phrases carry their article because they end messages such as "expected a number, got a
// string". Binary data and discarded values reach the default.
const char* JsonTypeName(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a bool";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "an integer";
        case Json::value_t::number_float:
            return "a number";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::object:
            return "an object";
        default:
            return "an unsupported value";
    }
}

// A float as the shortest decimal that reads back as the same float (0.1f is written 0.1, not
// 0.10000000149011612), so files the engine writes stay readable.
Json F(float f) {
    // NaN and infinities skip the trip through text; nlohmann::json dumps them as null.
    if (!std::isfinite(f)) return f;
    return std::strtod(fmt::format("{}", f).c_str(), nullptr);
}

// Returns false so that a reader can report and leave in one statement. error.field is left as it
// is, for the callers that build the path.
bool Fail(ValueError& error, std::string message) {
    error.message = std::move(message);
    return false;
}

bool Expected(ValueError& error, const char* what, const Json& got) {
    return Fail(error, fmt::format("expected {}, got {}", what, JsonTypeName(got)));
}

// A number as a float; a number outside the float range is refused (converting it would be
// undefined, and no sane value is that large).
bool ReadFloat(const Json& in, float& out, ValueError& error) {
    if (!in.is_number()) return Expected(error, "a number", in);
    const double d = in.get<double>();
    // Written as a negated <= so that NaN, for which the comparison is false, is refused too.
    if (!(std::fabs(d) <= std::numeric_limits<float>::max()))
        return Fail(error, fmt::format("{} is out of the range of a float", in.dump()));
    out = static_cast<float>(d);
    return true;
}

// Accepts an array of minCount to maxCount numbers; out needs room for maxCount. Elements are
// stored as they are read, so a bad third number leaves the first two changed. count tells the
// caller how many came when the two limits differ.
bool ReadFloats(const Json& in, float* out, size_t minCount, size_t maxCount, const char* what,
                ValueError& error, size_t* count = nullptr) {
    if (!in.is_array() || in.size() < minCount || in.size() > maxCount) {
        if (in.is_array())
            return Fail(error, fmt::format("expected {} ({} numbers), got an array of {}", what, maxCount,
                                           in.size()));
        return Expected(error, what, in);
    }
    for (size_t i = 0; i < in.size(); ++i) {
        if (!in[i].is_number())
            return Fail(error, fmt::format("expected {}: element {} is {}", what, i, JsonTypeName(in[i])));
        // A separate error lets the element's message sit inside one that gives its index, such as
        // "element 1: 1e+300 is out of the range of a float".
        ValueError element;
        if (!ReadFloat(in[i], out[i], element))
            return Fail(error, fmt::format("expected {}: element {}: {}", what, i, element.message));
    }
    if (count) *count = in.size();
    return true;
}

// Gives 0 to 15 for a hex digit in either case and -1 for another character: 'b' is 'b' - 'a' + 10
// = 11.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool ReadColor(const Json& in, Color& out, ValueError& error) {
    if (in.is_string()) {
        const std::string& s = in.get_ref<const std::string&>();
        // For an empty string this wraps to a huge number, but the test for empty below comes
        // first and refuses it before s[0] is read.
        const size_t digits = s.size() - 1;
        if (s.empty() || s[0] != '#' || (digits != 6 && digits != 8))
            return Fail(error, fmt::format("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"{}\"", s));
        int bytes[4] = {0, 0, 0, 255};
        // "#FF8000" has 6 digits and so takes three rounds: FF is 15 * 16 + 15 = 255, 80 is 8 * 16
        // + 0 = 128 and 00 is 0. The fourth byte keeps its preset 255, an opaque alpha.
        for (size_t i = 0; i < digits / 2; ++i) {
            const int hi = HexDigit(s[1 + 2 * i]), lo = HexDigit(s[2 + 2 * i]);
            if (hi < 0 || lo < 0) return Fail(error, fmt::format("'{}' is not a hex colour", s));
            bytes[i] = hi * 16 + lo;
        }
        out = Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
        return true;
    }
    // Three numbers leave alpha at 1. The numbers are taken as they stand, with no limit to 0..1.
    float c[4] = {0, 0, 0, 1};
    if (!ReadFloats(in, c, 3, 4, "a colour [r, g, b, a] or \"#RRGGBBAA\"", error)) return false;
    out = Color(c[0], c[1], c[2], c[3]);
    return true;
}

bool ReadInt(const Json& in, int& out, ValueError& error) {
    if (in.is_number_integer() || in.is_number_unsigned()) {
        // An unsigned value is compared as uint64_t because 18446744073709551615 would turn into
        // -1 as an int64_t and pass the signed test. 2147483647 is accepted and 2147483648
        // refused.
        if (in.is_number_unsigned() ? in.get<uint64_t>() > uint64_t(std::numeric_limits<int>::max())
                                    : (in.get<int64_t>() < std::numeric_limits<int>::min() ||
                                       in.get<int64_t>() > std::numeric_limits<int>::max()))
            return Fail(error, fmt::format("{} does not fit an int", in.dump()));
        out = in.get<int>();
        return true;
    }
    if (in.is_number_float()) {
        const double d = in.get<double>();
        // A float without a fraction counts as an integer: 3.0 and 1e3 are read as 3 and 1000,
        // while 2.5 is refused. The range test has to come before the cast, which is undefined for
        // a value that does not fit.
        if (std::floor(d) == d && std::abs(d) <= std::numeric_limits<int>::max()) {
            out = static_cast<int>(d);
            return true;
        }
        return Fail(error, fmt::format("expected an integer, got {}", in.dump()));
    }
    return Expected(error, "an integer", in);
}

bool ReadEnum(const ValueType& type, void* value, const Json& in, ValueError& error) {
    const TypeInfo* info = TypeRegistry::Global().Find(type.targetType);
    if (in.is_string()) {
        if (!info)
            return Fail(error, "the enum type is not registered (register it with TypeRegistry::Enum)");
        std::optional<int> v = info->EnumValue(in.get_ref<const std::string&>());
        if (!v) {
            // The message lists the accepted names in declaration order, for example "Force,
            // Impulse".
            std::string names;
            for (const auto& [n, x] : info->EnumValues()) names += (names.empty() ? "" : ", ") + n;
            return Fail(error, fmt::format("'{}' is not a value of {} ({})", in.get<std::string>(),
                                           info->Name(), names));
        }
        type.setEnum(value, *v);
        return true;
    }
    // A number needs no registered type and is not checked against the named values. WriteValue
    // writes a value without a name this way, so it can be read back.
    if (in.is_number_integer()) {
        int v = 0;
        if (!ReadInt(in, v, error)) return false;
        type.setEnum(value, v);
        return true;
    }
    // The formatted text is a temporary that lives until the end of the full expression, so
    // c_str() stays valid during the call.
    return Expected(error, info ? fmt::format("a {} name", info->Name()).c_str() : "an enum value name", in);
}

// A persistent call's argument, typed by the method it goes to (when known).
bool ReadCallArgument(const Json& in, const MethodInfo* method, RefCodec& refs, CallArgument& out,
                      ValueError& error) {
    // Without a method, want is None too, so the branches below test method itself to tell "not
    // known" from "takes no argument".
    const ArgKind want = method ? method->Argument() : ArgKind::None;
    // null stands for no argument and is accepted whatever the method takes.
    if (in.is_null()) {
        out = std::monostate{};
        return true;
    }
    if (method && want == ArgKind::None)
        return Fail(error, fmt::format("method '{}' takes no argument", method->Name()));
    if (in.is_boolean() && (!method || want == ArgKind::Bool)) {
        out = in.get<bool>();
        return true;
    }
    // A Float method takes whole numbers as well: 5 becomes 5.0f.
    if (in.is_number() && method && want == ArgKind::Float) {
        float f = 0;
        if (!ReadFloat(in, f, error)) return false;
        out = f;
        return true;
    }
    // ReadInt decides here, so an Int method accepts 5.0 and refuses 5.5.
    if (in.is_number() && method && want == ArgKind::Int) {
        int v = 0;
        if (!ReadInt(in, v, error)) return false;
        out = v;
        return true;
    }
    // With no method to ask, the notation in the file picks the type: 5 is stored as an int and
    // 5.0 as a float.
    if (in.is_number() && !method) {
        if (in.is_number_float()) {
            float f = 0;
            if (!ReadFloat(in, f, error)) return false;
            out = f;
        } else {
            int i = 0;
            if (!ReadInt(in, i, error)) return false;
            out = i;
        }
        return true;
    }
    if (in.is_string() && (!method || want == ArgKind::String)) {
        out = in.get<std::string>();
        return true;
    }
    // The argument is stored as a plain Ref<Object>, so that is the type the codec is asked for.
    if (in.is_object() && (!method || want == ArgKind::Object)) {
        Object* target = nullptr;
        std::string message;
        if (!refs.ReadObjectRef(in, ValueTypeOf<Ref<Object>>(), target, message)) return Fail(error, message);
        out = Ref<Object>(target);
        return true;
    }
    if (!method)  // no target, so no method to name: say what an argument can be
        return Fail(error, fmt::format("a call's argument is true or false, a number, a string or an object "
                                       "reference, got {}",
                                       JsonTypeName(in)));
    // Reached when the JSON does not fit the method, such as true for an Int argument.
    return Fail(error, fmt::format("method '{}' takes a {} argument, got {}", method->Name(),
                                   ArgKindName(want), JsonTypeName(in)));
}

bool ReadEvent(const ValueType& type, void* value, const Json& in, RefCodec& refs, ValueError& error) {
    if (!in.is_array()) return Expected(error, "an array of calls [{\"target\": ..., \"method\": ...}]", in);
    // Calls are collected here and moved into the event at the end, so a bad entry leaves the
    // event's present calls untouched.
    std::vector<PersistentCall> calls;
    for (size_t i = 0; i < in.size(); ++i) {
        const Json& c = in[i];
        // Puts the call's index in front of the error path: a problem in the second call is
        // reported at "[1]".
        auto fail = [&](std::string message) {
            error.field = fmt::format("[{}]{}", i, error.field);
            return Fail(error, std::move(message));
        };
        if (!c.is_object()) return fail(fmt::format("expected a call object, got {}", JsonTypeName(c)));
        // Unknown keys are refused so that a misspelt one, such as "arg", is reported and not
        // silently dropped.
        for (auto it = c.begin(); it != c.end(); ++it)
            if (it.key() != "target" && it.key() != "method" && it.key() != "argument" &&
                it.key() != "dynamic")
                return fail(
                    fmt::format("unknown key '{}' in a call (target, method, argument, dynamic)", it.key()));
        auto m = c.find("method");
        if (m == c.end() || !m->is_string() || m->get_ref<const std::string&>().empty())
            return fail("a call needs \"method\": \"Name\"");
        PersistentCall call;
        call.method = m->get<std::string>();
        Object* target = nullptr;
        if (auto t = c.find("target"); t != c.end()) {
            std::string message;
            if (!refs.ReadObjectRef(*t, ValueTypeOf<Ref<Object>>(), target, message)) return fail(message);
        }
        call.target = target;
        // The target has to be read before the argument: its type leads to the method, and the
        // method decides how the argument is read. Without a target, method stays null and the
        // call is kept with its name unchecked.
        const MethodInfo* method = nullptr;
        if (target) {
            // The lookup uses the target's dynamic class, so methods of a derived class are found
            // through the Object pointer.
            const TypeInfo* targetType = TypeRegistry::Global().TypeOf(*target);
            if (!targetType)
                return fail(fmt::format("the call's target ({}) is not of a registered type",
                                        detail::DemangledName(typeid(*target))));
            method = targetType->FindMethod(call.method);
            if (!method)
                return fail(fmt::format("{} has no invokable method '{}'", targetType->Name(), call.method));
        }
        if (auto d = c.find("dynamic"); d != c.end()) {
            if (!d->is_boolean())
                return fail(fmt::format("\"dynamic\" must be true or false, got {}", JsonTypeName(*d)));
            call.passEventArgument = d->get<bool>();
        }
        if (auto a = c.find("argument"); a != c.end()) {
            // Only the message of this error is passed on; fail supplies the path.
            ValueError argError;
            if (!ReadCallArgument(*a, method, refs, call.argument, argError)) return fail(argError.message);
        }
        calls.push_back(std::move(call));
    }
    // Replaces the whole list, so an empty array removes the event's persistent calls.
    type.event(value)->PersistentCalls() = std::move(calls);
    return true;
}

Json WriteCallArgument(const CallArgument& a, RefCodec& refs) {
    // The numbers are positions in the CallArgument variant. Reordering its alternatives means
    // changing them here too, because std::get throws when the type asked for is not the one held.
    switch (a.index()) {
        case 1:
            return std::get<bool>(a);
        case 2:
            return std::get<int>(a);
        case 3:
            return F(std::get<float>(a));
        case 4:
            return std::get<std::string>(a);
        case 5:
            return refs.WriteObjectRef(std::get<Ref<Object>>(a).Get());
        default:
            return nullptr;
    }
}

}  // namespace

// value must point to storage of the C++ type that type.kind stands for, as the casts are
// unchecked. Kinds with a single value are written only after the JSON has passed its tests, but
// vectors, records and lists can be left partly written on failure.
bool ReadValue(const ValueType& type, void* value, const Json& in, RefCodec& refs, ValueError& error) {
    switch (type.kind) {
        case FieldKind::Bool:
            if (!in.is_boolean()) return Expected(error, "true or false", in);
            *static_cast<bool*>(value) = in.get<bool>();
            return true;
        case FieldKind::Int:
            return ReadInt(in, *static_cast<int*>(value), error);
        case FieldKind::Float:
            return ReadFloat(in, *static_cast<float*>(value), error);
        case FieldKind::Double:
            // Unlike ReadFloat this does no range test, since the number is not narrowed to a
            // float.
            if (!in.is_number()) return Expected(error, "a number", in);
            *static_cast<double*>(value) = in.get<double>();
            return true;
        case FieldKind::String:
            if (!in.is_string()) return Expected(error, "a string", in);
            *static_cast<std::string*>(value) = in.get<std::string>();
            return true;
        case FieldKind::Enum:
            return ReadEnum(type, value, in, error);
        case FieldKind::Vec2:
            // The components of a glm vector lie next to each other, so the address of x serves as
            // a float array.
            return ReadFloats(in, &static_cast<glm::vec2*>(value)->x, 2, 2, "a vector [x, y]", error);
        case FieldKind::Vec3:
            return ReadFloats(in, &static_cast<glm::vec3*>(value)->x, 3, 3, "a vector [x, y, z]", error);
        case FieldKind::Vec4:
            return ReadFloats(in, &static_cast<glm::vec4*>(value)->x, 4, 4, "a vector [x, y, z, w]", error);
        case FieldKind::Quat: {
            float v[4];
            size_t n = 0;
            if (!ReadFloats(in, v, 3, 4, "a rotation in Euler degrees [x, y, z]", error, &n)) return false;
            // n tells the two forms apart: three numbers are Euler degrees, four are a quaternion.
            // The file has x, y, z, w but the glm::quat constructor takes w first, hence v[3] in
            // front. [0, 0, 0, 2] becomes w = 2 and is normalized to w = 1; four zeros have no
            // length to divide by and are refused.
            if (n == 4 && !(v[0] * v[0] + v[1] * v[1] + v[2] * v[2] + v[3] * v[3] > 0.0f))
                return Fail(error, "a rotation quaternion [x, y, z, w] must not be all zeros");
            *static_cast<glm::quat*>(value) = n == 3 ? Transform::EulerToQuat({v[0], v[1], v[2]})
                                                     : glm::normalize(glm::quat(v[3], v[0], v[1], v[2]));
            return true;
        }
        case FieldKind::Color:
            return ReadColor(in, *static_cast<Color*>(value), error);
        case FieldKind::Record: {
            const TypeInfo* record = TypeRegistry::Global().Find(type.targetType);
            if (!record)
                return Fail(error,
                            "the record type is not registered (register it with TypeRegistry::Record)");
            // ReadFields makes the same test, but here the message can name the record type. It
            // also means that a failure from ReadFields below concerns a field, so there is a name
            // to put after the dot.
            if (!in.is_object())
                return Expected(error, fmt::format("an object of {} fields", record->Name()).c_str(), in);
            ValueError inner;
            if (!ReadFields(*record, value, in, refs, inner)) {
                error.field = "." + inner.field;
                error.message = inner.message;
                return false;
            }
            return true;
        }
        case FieldKind::ObjectRef:
        case FieldKind::AssetRef: {
            Object* target = nullptr;
            std::string message;
            const bool ok = type.kind == FieldKind::ObjectRef ? refs.ReadObjectRef(in, type, target, message)
                                                              : refs.ReadAssetRef(in, type, target, message);
            if (!ok) return Fail(error, message);
            // The codec has already been given the type, but setRef has the last word and may
            // still refuse the object.
            if (!type.setRef(value, target)) return Fail(error, "the referenced object is of the wrong type");
            return true;
        }
        case FieldKind::Event:
            return ReadEvent(type, value, in, refs, error);
        case FieldKind::List:
        case FieldKind::Array: {
            if (!in.is_array()) return Expected(error, "an array", in);
            // Resizing comes first so that at(value, i) has an element for each entry. It returns
            // false when the count cannot be met, as for a fixed array of 3 given 4 entries.
            if (!type.resize(value, in.size()))
                return Fail(error, fmt::format("expected an array of {} elements, got {}", type.fixedCount,
                                               in.size()));
            // Stops at the first bad element; the ones before it keep their new values and the
            // container keeps its new size.
            for (size_t i = 0; i < in.size(); ++i) {
                ValueError inner;
                if (!ReadValue(*type.element, type.at(value, i), in[i], refs, inner)) {
                    error.field = fmt::format("[{}]{}", i, inner.field);
                    error.message = inner.message;
                    return false;
                }
            }
            return true;
        }
    }
    // Reached by a kind that has no case above.
    return Fail(error, "unsupported field kind");
}

// Writes the form that ReadValue accepts for the same type. There is no error result: a kind
// without a case gives null.
Json WriteValue(const ValueType& type, const void* value, RefCodec& refs) {
    switch (type.kind) {
        case FieldKind::Bool:
            return *static_cast<const bool*>(value);
        case FieldKind::Int:
            return *static_cast<const int*>(value);
        case FieldKind::Float:
            return F(*static_cast<const float*>(value));
        case FieldKind::Double:
            return *static_cast<const double*>(value);
        case FieldKind::String:
            return *static_cast<const std::string*>(value);
        case FieldKind::Enum: {
            const int v = type.getEnum(value);
            const TypeInfo* info = TypeRegistry::Global().Find(type.targetType);
            // EnumName returns the first name declared for a value, so names that share a value
            // are written as that one. With no name or no registered type, the number is written
            // instead.
            const std::string* name = info ? info->EnumName(v) : nullptr;
            return name ? Json(*name) : Json(v);
        }
        case FieldKind::Vec2: {
            auto& v = *static_cast<const glm::vec2*>(value);
            return Json::array({F(v.x), F(v.y)});
        }
        case FieldKind::Vec3: {
            auto& v = *static_cast<const glm::vec3*>(value);
            return Json::array({F(v.x), F(v.y), F(v.z)});
        }
        case FieldKind::Vec4: {
            auto& v = *static_cast<const glm::vec4*>(value);
            return Json::array({F(v.x), F(v.y), F(v.z), F(v.w)});
        }
        // 12.34567 * 1e4 is 123456.7, which rounds to 123457 and is written as 12.3457. Writing
        // three numbers and not four is what makes ReadValue take them as Euler degrees.
        case FieldKind::Quat: {
            // Rounded to 1e-4 degrees: the conversion's float noise (9.999999) would only clutter files.
            glm::vec3 e =
                glm::round(Transform::QuatToEuler(*static_cast<const glm::quat*>(value)) * 1e4f) / 1e4f;
            return Json::array({F(e.x), F(e.y), F(e.z)});
        }
        // Written as numbers and not as "#RRGGBBAA", so that values between the 256 steps of a
        // byte, or above 1, are kept.
        case FieldKind::Color: {
            auto& c = *static_cast<const Color*>(value);
            return Json::array({F(c.r), F(c.g), F(c.b), F(c.a)});
        }
        case FieldKind::Record: {
            const TypeInfo* record = TypeRegistry::Global().Find(type.targetType);
            return record ? WriteFields(*record, value, refs) : Json::object();
        }
        case FieldKind::ObjectRef:
            return refs.WriteObjectRef(type.getRef(value));
        case FieldKind::AssetRef:
            return refs.WriteAssetRef(type.getRef(value));
        case FieldKind::Event: {
            Json out = Json::array();
            // event() takes a non-const pointer, hence the cast; the calls are only read.
            for (const PersistentCall& call : type.event(const_cast<void*>(value))->PersistentCalls()) {
                Json c = Json::object();
                c["target"] = refs.WriteObjectRef(call.target.Get());
                c["method"] = call.method;
                // Position 0 is the empty argument. It is left out, as is a false "dynamic", and
                // ReadEvent accepts a call without these keys.
                if (call.argument.index() != 0) c["argument"] = WriteCallArgument(call.argument, refs);
                if (call.passEventArgument) c["dynamic"] = true;
                out.push_back(std::move(c));
            }
            return out;
        }
        case FieldKind::List:
        case FieldKind::Array: {
            Json out = Json::array();
            const size_t n = type.count(value);
            // Elements go back through WriteValue with the element type, so lists of lists or of
            // records nest to the depth of the type.
            for (size_t i = 0; i < n; ++i)
                out.push_back(WriteValue(*type.element, type.at(const_cast<void*>(value), i), refs));
            return out;
        }
    }
    return nullptr;
}

// Applies the keys in the order of the file and leaves fields that the file does not mention as
// they are, so an instance keeps its defaults for them. Keys before a bad one stay applied.
bool ReadFields(const TypeInfo& type, void* instance, const Json& in, RefCodec& refs, ValueError& error) {
    if (!in.is_object()) {
        error.field.clear();
        return Expected(error, "an object of field values", in);
    }
    for (auto it = in.begin(); it != in.end(); ++it) {
        const FieldInfo* field = type.FindField(it.key());
        // Set before the checks below so that an unknown or unserialized key is named in the path
        // too.
        error.field = it.key();
        if (!field) return Fail(error, fmt::format("{} has no field '{}'", type.Name(), it.key()));
        // Matches WriteFields, which leaves the same fields out.
        if (!field->IsSerialized())
            return Fail(error, fmt::format("field '{}' of {} is {} and is not read from files", it.key(),
                                           type.Name(), field->IsClassWide() ? "class-wide" : "transient"));
        ValueError inner;
        if (!ReadValue(field->Type(), field->Address(instance), it.value(), refs, inner)) {
            // For the field "count" of the third record in a list "slots", the inner ReadFields
            // sets "count", the Record case makes it ".count", the List case "[2].count", and this
            // line "slots[2].count".
            error.field = it.key() + inner.field;
            error.message = inner.message;
            return false;
        }
    }
    // Removes the last key, so that success leaves no path behind in error.
    error.field.clear();
    return true;
}

Json WriteFields(const TypeInfo& type, const void* instance, RefCodec& refs) {
    // Starts as an object so that a type without serialized fields gives {} and not null.
    // ordered_json keeps the order of insertion, so the output follows type.Fields(), with the
    // base's fields first.
    Json out = Json::object();
    for (const FieldInfo& f : type.Fields())
        if (f.IsSerialized()) out[f.Name()] = WriteValue(f.Type(), f.Address(instance), refs);
    return out;
}

}  // namespace engine
