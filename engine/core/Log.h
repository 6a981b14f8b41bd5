#pragma once
// Log: debug, info, warning and error records.
//
// Every record goes, when an Engine is current, into that engine's record list, where tests read
// level, text and frame; records at or above the console level (Warning unless changed: a
// player's console shows only what needs attention) are also printed through spdlog. Messages fixed by the
// game's design are logged exactly as written; callers format with engine::Format
// (engine/core/Format.h) before logging.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// In rising order of importance.
enum class LogLevel { Debug, Info, Warning, Error };

struct LogRecord {
    LogLevel level;
    std::string text;
    int64_t frame;  // Engine frame count when logged, -1 without an engine.
};

class Log {
public:
    // Logs one record at the given level. Safe to call from anywhere on the main thread.
    static void Write(LogLevel level, std::string_view text);
    static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }

    // Silences or restores the console sink (records are still kept). Tests that expect
    // many errors turn it off; the app keeps it on.
    static void SetConsoleEnabled(bool enabled);
    // The lowest level printed on the console (default Warning; records are kept at every level).
    static void SetConsoleLevel(LogLevel level);
    static LogLevel ConsoleLevel();
};

// Records kept by one engine; reachable through Engine::LogRecords(). Only the latest are kept, so
// a long session does not grow with its log: once 2 x KEEP records are held, the oldest KEEP go.
class LogBook {
public:
    static constexpr size_t KEEP = 1000;

    // The records kept, oldest first (at least the last KEEP, at most 2 x KEEP).
    const std::vector<LogRecord>& Records() const { return _records; }
    void Add(LogRecord record) {
        if (_records.size() >= 2 * KEEP) _records.erase(_records.begin(), _records.begin() + KEEP);
        _records.push_back(std::move(record));
    }
    void Clear() { _records.clear(); }
    // True when some record at `level` contains `text`.
    bool Contains(LogLevel level, std::string_view text) const;
    // Number of records at `level` containing `text`.
    int Count(LogLevel level, std::string_view text) const;
    // Bytes the kept records take (the list and the texts).
    size_t Bytes() const;

private:
    std::vector<LogRecord> _records;
};

}  // namespace engine
