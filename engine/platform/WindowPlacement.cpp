/*
 * Turns four JSON integers into a window placement and back. Load goes from path to file text to
 * parsed document, and stops at the first step that fails with the message in error. It checks the
 * numbers against fixed limits and knows nothing of the display, so fitting the result to a screen
 * is left to ClampedTo. Save clamps to the same limits that Load checks, so the two must change
 * together.
 */
#include "engine/platform/WindowPlacement.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/FileBytes.h"
#include "engine/core/FileWrite.h"
#include "engine/core/PathInside.h"

namespace engine::platform {
namespace {

bool ReadInt(const nlohmann::json& doc, const char* key, int min, int max, int& out, std::string& error) {
    const auto it = doc.find(key);
    // A number written with a fraction part, such as 540.0, is parsed as floating point and
    // refused here as well.
    if (it == doc.end() || !it->is_number_integer()) {
        error = fmt::format("'{}' is missing or not a whole number", key);
        return false;
    }
    // Read at 64 bits so that the range is tested before narrowing: a width of 4294967416 is
    // refused here, whereas cut to 32 bits first it would pass as 120.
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
    // Read without blocking and only when a small regular file: a FIFO or a link to a device
    // placed there is refused instead of hanging or filling memory.
    constexpr size_t MAX_FILE_BYTES = 4096;
    std::string text;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        error = fmt::format("{}: no such file", path);
        return false;
    }
    // A bare file name has an empty parent path, so the current directory stands in as the folder.
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::string real;
    if (!RealPathInside(folder.empty() ? "." : folder.string(), path, real, error)) return false;
    if (!ReadFileText(real, text, error, MAX_FILE_BYTES)) return false;
    // With exceptions switched off, a syntax error comes back as a discarded value, which the next
    // test turns into a message.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = fmt::format("{}: not a JSON object {{\"x\", \"y\", \"width\", \"height\"}}", path);
        return false;
    }
    WindowPlacement p;
    std::string why;
    // The keys are read into a local, and the first bad one ends the chain, so a half-read
    // placement never reaches out.
    if (!ReadInt(doc, "x", -MAX_OFFSET, MAX_OFFSET, p.x, why) ||
        !ReadInt(doc, "y", -MAX_OFFSET, MAX_OFFSET, p.y, why) ||
        !ReadInt(doc, "width", MIN_SIZE, MAX_SIZE, p.width, why) ||
        !ReadInt(doc, "height", MIN_SIZE, MAX_SIZE, p.height, why)) {
        error = fmt::format("{}: {}", path, why);
        return false;
    }
    out = p;
    return true;
}

WindowPlacement WindowPlacement::ClampedTo(int areaX, int areaY, int areaWidth, int areaHeight) const {
    WindowPlacement p = *this;
    if (areaWidth <= 0 || areaHeight <= 0) return p;
    // The lower bound shrinks with the area because std::clamp needs low <= high: in an area 100
    // wide the bounds are 100 and 100, not 120 and 100.
    p.width = std::clamp(p.width, std::min(MIN_SIZE, areaWidth), areaWidth);
    p.height = std::clamp(p.height, std::min(MIN_SIZE, areaHeight), areaHeight);
    // Uses the width fitted above, so the size must be settled first. In an area 1920 wide
    // starting at 0, a 540-wide window at x = 1800 moves to 1380.
    p.x = std::clamp(p.x, areaX, areaX + areaWidth - p.width);
    p.y = std::clamp(p.y, areaY, areaY + areaHeight - p.height);
    return p;
}

bool WindowPlacement::Save(const std::string& path, std::string& error) const {
    // Kept within what Load accepts, so that a tiny window still comes back.
    const nlohmann::json doc = {{"x", std::clamp(x, -MAX_OFFSET, MAX_OFFSET)},
                                {"y", std::clamp(y, -MAX_OFFSET, MAX_OFFSET)},
                                {"width", std::clamp(width, MIN_SIZE, MAX_SIZE)},
                                {"height", std::clamp(height, MIN_SIZE, MAX_SIZE)}};
    return WriteFileWhole(path, doc.dump() + "\n", error);
}

}  // namespace engine::platform
