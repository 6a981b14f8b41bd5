/*
 * Keeps log records in the current engine's book and prints the more important ones on stderr.
 * Write stores the record first and applies the console switch and level afterwards, so a silenced
 * console does not change what is kept. The console settings are shared by the whole process, not
 * held per engine.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"

namespace engine {
namespace {

bool g_consoleEnabled = true;
LogLevel g_consoleLevel = LogLevel::Warning;

// Built once, at the first printed record: spdlog registers loggers by name and throws when the
// same name is created again.
spdlog::logger& Console() {
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto l = spdlog::stderr_color_mt("nestwork");
        l->set_pattern("[%l] %v");
        l->set_level(spdlog::level::debug);  // the level is filtered in Write
        return l;
    }();
    return *logger;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    engine::Engine* engine = Engine::CurrentOrNull();
    if (engine) engine->LogRecords().Add(LogRecord{level, std::string(text), engine->Time().frameCount});
    if (!g_consoleEnabled || level < g_consoleLevel) return;
    switch (level) {
        case LogLevel::Debug:
            // The text is passed as an argument, not as the format, so braces in it are printed as
            // they stand.
            Console().debug("{}", text);
            break;
        case LogLevel::Info:
            Console().info("{}", text);
            break;
        case LogLevel::Warning:
            Console().warn("{}", text);
            break;
        case LogLevel::Error:
            Console().error("{}", text);
            break;
    }
}

void Log::SetConsoleEnabled(bool enabled) {
    g_consoleEnabled = enabled;
}

void Log::SetConsoleLevel(LogLevel level) {
    g_consoleLevel = level;
}

LogLevel Log::ConsoleLevel() {
    return g_consoleLevel;
}

bool LogBook::Contains(LogLevel level, std::string_view text) const {
    return Count(level, text) > 0;
}

// An empty text matches every record at the level, since find returns 0 for it.
int LogBook::Count(LogLevel level, std::string_view text) const {
    int n = 0;
    for (const LogRecord& r : _records)
        if (r.level == level && r.text.find(text) != std::string::npos) ++n;
    return n;
}

size_t LogBook::Bytes() const {
    size_t bytes = _records.capacity() * sizeof(LogRecord);
    for (const LogRecord& r : _records)
        if (r.text.capacity() > 15) bytes += r.text.capacity() + 1;  // past the string's own buffer
    return bytes;
}

}  // namespace engine
