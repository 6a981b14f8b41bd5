#pragma once
// RemoteConfig: tuning values delivered from outside the app, read by typed lookups.
//
// Values come from one JSON object ({"adv_enabled": true, "level_funnel": "a-b-c", ...}), read
// from a file or a text. Each lookup takes a key and a default and gives the default when the key
// is absent or its value cannot be read as the type asked (the latter also logs a warning naming
// the key and the value). As remote-configuration services deliver text, a string is read as a
// number or a bool when it holds exactly one:
//
//   lookup    reads                                   e.g.
//   string    strings; numbers and bools as text      2.5 -> "2.5", true -> "true"
//   int       integral numbers in int32 range;        3, 3.0, "3", "-7"  (not 3.5, "3x", 1e10)
//             strings holding one
//   float     finite numbers within float range;      2.5, "2.5", 4  (not "fast", 1e300)
//             strings holding one
//   double    finite numbers; strings holding one     2.5, "1e-3"
//   bool      true/false; numbers 0 and 1; strings    true, 1, "TRUE", "0"  (not 2, "yes")
//             "true"/"false" (any case), "1"/"0"
//
// null, arrays and objects read as no type (the default). A missing file is not an error (info
// log, no values); a file or text that is not a JSON object logs one warning and leaves no
// values; so does one nested deeper than engine::MAX_JSON_DEPTH. Nothing here throws. Main
// thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace sdk {

class RemoteConfig {
public:
    // Largest remote-configuration file read (bytes).
    static constexpr size_t MAX_FILE_BYTES = 4u << 20;

    // No values: every lookup gives its default.
    RemoteConfig();
    ~RemoteConfig();
    RemoteConfig(const RemoteConfig&) = delete;
    RemoteConfig& operator=(const RemoteConfig&) = delete;

    // Replaces all values with those of the JSON object file at `path`. True when the file was
    // read; false (no values) when it is missing (an info line; an error when `required`, the
    // file having been named by the user), not a regular file, larger than MAX_FILE_BYTES or
    // malformed.
    bool LoadFile(const std::string& path, bool required = false);
    // Replaces all values with those of the JSON object `text`; `origin` names it in messages.
    // False (no values, one warning) when the text is malformed.
    bool LoadText(std::string_view text, std::string_view origin = "remote configuration text");
    // Removes all values.
    void Clear();

    // True when `key` holds a value (of any type).
    bool HasKey(std::string_view key) const;
    // Number of keys held.
    size_t Size() const;

    // The value under `key` read as the type asked, or `defaultValue` (see the table above).
    std::string GetString(std::string_view key, std::string_view defaultValue) const;
    int32_t GetInt(std::string_view key, int32_t defaultValue) const;
    float GetFloat(std::string_view key, float defaultValue) const;
    double GetDouble(std::string_view key, double defaultValue) const;
    bool GetBool(std::string_view key, bool defaultValue) const;

private:
    struct Values;
    std::unique_ptr<Values> _values;
};

}  // namespace sdk
