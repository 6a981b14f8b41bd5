#pragma once
// AnalyticsRecord: one report as kept in the analytics outbox.
#include <cstdint>
#include <map>
#include <string>

namespace sdk {

struct AnalyticsRecord {
    int64_t seq = 0;    // Position in the outbox: increases by one per report, never reused.
    double time = 0.0;  // When the report was made, in Unix seconds (wall clock).
    std::string kind;   // "level_started", "level_completed", "level_failed" or "custom".
    std::string name;   // Event name of a custom event; empty for the level reports.
    int level = 0;      // 1-based level number.
    std::map<std::string, std::string> params;  // Parameters of a custom event; may be empty.
};

}  // namespace sdk
