/*
 * Holds one JSON object of remote values and reads typed values out of it, falling back to the
 * caller's default. LoadFile() reads the text and passes it to LoadText(), which stores the object
 * only after it has parsed and proved to be an object. Both clear the old values first, so a
 * failed load leaves an empty configuration and not a stale one. Each getter goes through Lookup()
 * with a converter that returns nothing when a value does not fit, which is what leads to the
 * warning and the default.
 */
#include "sdk/analytics/RemoteConfig.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <type_traits>
#include <fmt/format.h>

#include "engine/core/FileBytes.h"
#include "engine/assets/JsonFile.h"
#include "engine/core/Log.h"

namespace sdk {

using nlohmann::json;

// Defined here so that the header needs no JSON library. `object` is a JSON object at all times,
// even when empty, and the lookups count on that.
struct RemoteConfig::Values {
    json object = json::object();
};

namespace {

// Longest value text quoted in a warning.
constexpr size_t MAX_QUOTED = 120;

// A finite number written out as the whole of `text` ("2.5", "-1e3"); nothing else.
std::optional<double> ParseDouble(std::string_view text) {
    // strtod, not std::from_chars: the browser build's standard library has no floating-point
    // from_chars. Held to from_chars' grammar: no leading space or '+', no hexadecimal.
    if (text.empty() ||
        !(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-' || text[0] == '.'))
        return {};
    // strtod would read "0x10" as 16. Words such as "inf" and "nan" already fail the
    // first-character test, and "-inf" is caught by the finite check below.
    if (text.find_first_of("xX") != std::string_view::npos) return {};
    // strtod needs a terminating null, which a string_view does not promise.
    const std::string copy(text);
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    // The whole text must be used up: "2.5abc" stops after three characters and is refused, as is
    // a lone "-", where nothing is converted. "1e999" overflows to infinity and is refused too.
    if (end != copy.c_str() + copy.size() || !std::isfinite(value)) return {};
    return value;
}

std::optional<int32_t> FromInt64(int64_t i) {
    if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max()) return {};
    return static_cast<int32_t>(i);
}

std::optional<int32_t> FromDouble(std::optional<double> d) {
    // The range is tested before the cast because converting an out-of-range double to an integer
    // is undefined. 3.0 passes as 3; 2.5 differs from its truncation and is refused. Every int32
    // is exact in a double, so the limits compare exactly.
    if (!d || !std::isfinite(*d) || std::trunc(*d) != *d || *d < std::numeric_limits<int32_t>::min() ||
        *d > std::numeric_limits<int32_t>::max())
        return {};
    return static_cast<int32_t>(*d);
}

// An integral number in int32 range: an integral JSON number or a string holding one.
std::optional<int32_t> ToInt(const json& v) {
    // Must come before the signed test, which is also true for unsigned numbers. Read as int64,
    // 18446744073709551615 would become -1 and pass the range check.
    if (v.is_number_unsigned()) {
        const uint64_t u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return {};
        return static_cast<int32_t>(u);
    }
    if (v.is_number_integer()) return FromInt64(v.get<int64_t>());
    if (v.is_number_float()) return FromDouble(v.get<double>());
    if (v.is_string()) {
        const auto& s = v.get_ref<const std::string&>();
        int64_t i = 0;
        const char* end = s.data() + s.size();
        const auto [ptr, ec] = std::from_chars(s.data(), end, i);
        // "42" is used up whole and taken here. "3.0" stops at the point and goes on to the
        // floating-point reading, which accepts it as 3. "99999999999" fits in int64 but
        // FromInt64() refuses it.
        if (!s.empty() && ec == std::errc() && ptr == end) return FromInt64(i);
        return FromDouble(ParseDouble(s));  // "3.0", "3e2"
    }
    return {};
}

std::optional<double> ToDouble(const json& v) {
    if (v.is_number()) {
        // Integers are accepted as well; beyond 2^53 they may be rounded to the nearest double.
        const double d = v.get<double>();
        if (std::isfinite(d)) return d;
        return {};
    }
    if (v.is_string()) return ParseDouble(v.get_ref<const std::string&>());
    return {};
}

std::optional<float> ToFloat(const json& v) {
    const auto d = ToDouble(v);
    // Checked before narrowing: 1e39 is a valid double but above the largest float, about 3.4e38,
    // so it is refused rather than cast.
    if (!d || std::fabs(*d) > std::numeric_limits<float>::max()) return {};
    return static_cast<float>(*d);
}

std::optional<bool> ToBool(const json& v) {
    if (v.is_boolean()) return v.get<bool>();
    // Only exactly 0 and 1 count as bools. A 2 is refused, so the caller gets the default and a
    // warning instead of a guessed true.
    if (v.is_number()) {
        const double d = v.get<double>();
        if (d == 0.0) return false;
        if (d == 1.0) return true;
        return {};
    }
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        // The cast to unsigned char matters because tolower is undefined for negative char values,
        // which non-ASCII bytes can be.
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (s == "true" || s == "1") return true;
        if (s == "false" || s == "0") return false;
    }
    return {};
}

std::optional<std::string> ToString(const json& v) {
    if (v.is_string()) return v.get<std::string>();
    // Numbers keep their shortest exact text (2.5 -> "2.5", 3 -> "3"); bools are "true"/"false".
    if (v.is_number() || v.is_boolean()) return v.dump();
    return {};
}

std::string Quote(const json& v) {
    // The default value may come from the caller with invalid UTF-8; replacing it keeps the
    // printing of a warning from throwing.
    std::string text = v.dump(-1, ' ', false, json::error_handler_t::replace);
    if (text.size() > MAX_QUOTED) text = text.substr(0, MAX_QUOTED) + "...";
    return text;
}

template <class T>
T Lookup(const json& object, std::string_view key, const T& defaultValue, const char* typeName,
         std::optional<T> (*convert)(const json&)) {
    const auto it = object.find(std::string(key));
    // An absent key is normal and stays silent; a key that is present but unreadable, including
    // one set to null, is warned about on each lookup.
    if (it == object.end()) return defaultValue;
    // Tests whether a value was converted, not the value itself, so a remote false or 0 is
    // returned and not mistaken for a failure.
    if (std::optional<T> value = convert(*it)) return *value;
    std::string shownDefault;
    if constexpr (std::is_same_v<T, std::string>)
        shownDefault = Quote(json(defaultValue));
    else
        shownDefault = fmt::format("{}", defaultValue);
    engine::Log::Warning(fmt::format(
        "Remote configuration value '{}' = {} cannot be read as {}; using the default {}. Fix the "
        "value in the remote configuration.",
        key, Quote(*it), typeName, shownDefault));
    return defaultValue;
}

}  // namespace

RemoteConfig::RemoteConfig() : _values(std::make_unique<Values>()) {}

// Defined here, where Values is complete, so that the unique_ptr can delete it.
RemoteConfig::~RemoteConfig() = default;

bool RemoteConfig::LoadFile(const std::string& path, bool required) {
    Clear();
    std::error_code ec;
    // The error_code form does not throw; a path that cannot be checked is treated like a missing
    // file.
    if (!std::filesystem::exists(path, ec)) {
        if (required)
            engine::Log::Error(fmt::format(
                "The remote configuration file {} does not exist; every remote value takes its default. "
                "Check the path.",
                path));
        else
            engine::Log::Info(fmt::format(
                "No remote configuration file at {}; every remote value takes its default.", path));
        return false;
    }
    // Checked as it is opened (without blocking): a FIFO or a device is refused, never waited on.
    std::string text, why;
    if (!engine::ReadFileText(path, text, why, MAX_FILE_BYTES)) {
        engine::Log::Warning(
            fmt::format("Cannot read the remote configuration file {} ({}); no remote values are used. Make "
                        "it a readable file or remove it.",
                        path, why));
        return false;
    }
    return LoadText(text, path);  // An empty file reads as empty text, reported as malformed below.
}

bool RemoteConfig::LoadText(std::string_view text, std::string_view origin) {
    Clear();
    json parsed;
    std::string problem;
    // Deep nesting is refused first: printing a value in a warning walks it recursively.
    if (engine::CheckJsonDepth(text, problem)) {
        try {
            // Malformed text throws and its message becomes the problem, while valid JSON of
            // another type, such as [1, 2], is reported as an array. Either way a non-empty
            // `problem` is the one sign of failure tested below.
            parsed = json::parse(text.begin(), text.end());
            if (!parsed.is_object()) problem = fmt::format("its top level is a JSON {}", parsed.type_name());
        } catch (const json::exception& e) {
            problem = e.what();
        }
    }
    if (!problem.empty()) {
        engine::Log::Warning(
            fmt::format("Remote configuration {} is not a JSON object ({}); no remote values are used. Write "
                        "it as {{\"key\": value, ...}}.",
                        origin, problem));
        return false;
    }
    // The only place loaded values are stored, reached once the object check has passed.
    _values->object = std::move(parsed);
    return true;
}

void RemoteConfig::Clear() {
    // An empty object rather than a default json, which would be null.
    _values->object = json::object();
}

bool RemoteConfig::HasKey(std::string_view key) const {
    // True for a key whose value no getter can convert, so it does not promise that a typed read
    // will avoid the default.
    return _values->object.contains(std::string(key));
}

size_t RemoteConfig::Size() const {
    return _values->object.size();
}

std::string RemoteConfig::GetString(std::string_view key, std::string_view defaultValue) const {
    // A remote number or bool is returned as its JSON text, so 3 reads as "3"; arrays, objects and
    // null give the default.
    return Lookup<std::string>(_values->object, key, std::string(defaultValue), "a string", ToString);
}

int32_t RemoteConfig::GetInt(std::string_view key, int32_t defaultValue) const {
    return Lookup<int32_t>(_values->object, key, defaultValue, "an integer", ToInt);
}

float RemoteConfig::GetFloat(std::string_view key, float defaultValue) const {
    return Lookup<float>(_values->object, key, defaultValue, "a float", ToFloat);
}

double RemoteConfig::GetDouble(std::string_view key, double defaultValue) const {
    return Lookup<double>(_values->object, key, defaultValue, "a double", ToDouble);
}

bool RemoteConfig::GetBool(std::string_view key, bool defaultValue) const {
    // Text is accepted in any letter case, so "TRUE" reads as true, but "yes" gives the default.
    return Lookup<bool>(_values->object, key, defaultValue, "a bool", ToBool);
}

}  // namespace sdk
