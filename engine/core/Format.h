#pragma once
// engine::Format: text formatting with Python-style braces, checked at compile time:
//     engine::Format("{} of {} boxes", placed, total)      -> "3 of 7 boxes"
//     engine::Format("{:.2f} s", seconds)                   -> "1.50 s"
// The one formatting entry point for code above the engine (template, game, samples), which
// includes no third-party header; the engine itself may use fmt directly.
#include <fmt/format.h>

#include <string>
#include <utility>

namespace engine {

template <class... Args>
std::string Format(fmt::format_string<Args...> format, Args&&... args) {
    return fmt::format(format, std::forward<Args>(args)...);
}

}  // namespace engine
