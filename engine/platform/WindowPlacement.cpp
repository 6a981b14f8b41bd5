/*
 * Reads and writes a window placement as a small JSON object. Load parses the whole file and
 * passes each of the four values through ReadInt, which checks type and range, before anything
 * reaches the caller. Save clamps to the same limits, so its values pass those checks when read
 * back.
 */
#include "engine/platform/WindowPlacement.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace engine::platform {
namespace {

bool ReadInt(const nlohmann::json& doc, const char* key, int min, int max, int& out, std::string& error) {
    const auto it = doc.find(key);
    if (it == doc.end() || !it->is_number_integer()) {
        error = fmt::format("'{}' is missing or not a whole number", key);
        return false;
    }
    // Taken at 64 bits so that 5000000000 reaches the range check whole and is refused, where an
    // int could wrap into range.
    const int64_t v = it->get<int64_t>();
    if (v < min || v > max) {
        error = fmt::format("'{}' is {}, outside {} .. {}", key, v, min, max);
        return false;
    }
    out = static_cast<int>(v);
    return true;
}

}  // namespace

bool WindowPlacement::Load(const std::string& path, WindowPlacement& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = fmt::format("{}: no such file", path);
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    // The false turns exceptions off: broken text, an empty file included, comes back as a
    // discarded value.
    const nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = fmt::format("{}: not a JSON object {{\"x\", \"y\", \"width\", \"height\"}}", path);
        return false;
    }
    // Filled aside, so a bad height after three good values still leaves out untouched. The chain
    // stops at the first failing key, the one why names.
    WindowPlacement p;
    std::string why;
    if (!ReadInt(doc, "x", -kMaxOffset, kMaxOffset, p.x, why) ||
        !ReadInt(doc, "y", -kMaxOffset, kMaxOffset, p.y, why) ||
        !ReadInt(doc, "width", kMinSize, kMaxSize, p.width, why) ||
        !ReadInt(doc, "height", kMinSize, kMaxSize, p.height, why)) {
        error = fmt::format("{}: {}", path, why);
        return false;
    }
    out = p;
    return true;
}

// A width of 80 is written as 120, for example.
bool WindowPlacement::Save(const std::string& path, std::string& error) const {
    // Kept within what Load accepts, so that a tiny window still comes back.
    const nlohmann::json doc = {{"x", std::clamp(x, -kMaxOffset, kMaxOffset)},
                                {"y", std::clamp(y, -kMaxOffset, kMaxOffset)},
                                {"width", std::clamp(width, kMinSize, kMaxSize)},
                                {"height", std::clamp(height, kMinSize, kMaxSize)}};
    std::ofstream outFile(path, std::ios::binary | std::ios::trunc);
    if (!outFile || !(outFile << doc.dump() << '\n')) {
        error = fmt::format("{}: cannot be written", path);
        return false;
    }
    return true;
}

}  // namespace engine::platform
