// Writing pictures (WritePng, WriteJpeg of engine/platform/Screenshot.h) through stb_image_write:
// no window or GL needed, so the browser build has them too.
#include <stb_image_write.h>

#include <algorithm>
#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/platform/Screenshot.h"

namespace engine::platform {

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string& error) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
        error = fmt::format("{} bytes do not make a {} x {} RGBA picture", rgba.size(), width, height);
        return false;
    }
    // Rows arrive top first, as PNG stores them.
    stbi_flip_vertically_on_write(0);
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        error = fmt::format("cannot write '{}'", path);
        return false;
    }
    return true;
}

bool WriteJpeg(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, int quality,
               std::string& error) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
        error = fmt::format("{} bytes do not make a {} x {} RGBA picture", rgba.size(), width, height);
        return false;
    }
    stbi_flip_vertically_on_write(0);
    if (!stbi_write_jpg(path.c_str(), width, height, 4, rgba.data(), std::clamp(quality, 1, 100))) {
        error = fmt::format("cannot write '{}'", path);
        return false;
    }
    return true;
}

}  // namespace engine::platform
