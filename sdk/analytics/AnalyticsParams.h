#pragma once
// AnalyticsParams: the string parameters attached to a custom analytics event.
//
//     sdk::AnalyticsParams params;
//     params.Add("key", itemKey);
//     analytics.CustomEvent("head_is_bought", level, &params);
#include <map>
#include <string>
#include <string_view>

namespace sdk {

class AnalyticsParams {
public:
    // An empty set.
    AnalyticsParams() = default;

    // Sets `key` to `value` (replacing an earlier value of the same key); returns this set.
    AnalyticsParams& Add(std::string_view key, std::string_view value) {
        _entries[std::string(key)] = std::string(value);
        return *this;
    }

    // The entries, ordered by key.
    const std::map<std::string, std::string>& Entries() const { return _entries; }

private:
    std::map<std::string, std::string> _entries;
};

}  // namespace sdk
