// Writing pictures (WritePng, WriteJpeg of engine/platform/Screenshot.h) through stb_image_write:
// no window or GL needed, so the browser build has them too.
#include <stb_image_write.h>

#include <algorithm>
#include <string>
#include <fmt/format.h>

#include "engine/core/FileWrite.h"
#include "engine/core/Log.h"
#include "engine/platform/Screenshot.h"

namespace engine::platform {

namespace {

// stb_image_write hands the encoded file over in pieces: collected, then written whole and checked
// (its own file writer does not check its writes: a full disk gave a 0-byte file and success).
void Collect(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

}  // namespace

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string& error) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
        error = fmt::format("{} bytes do not make a {} x {} RGBA picture", rgba.size(), width, height);
        return false;
    }
    // Rows arrive top first, as PNG stores them.
    stbi_flip_vertically_on_write(0);
    std::string encoded;
    if (!stbi_write_png_to_func(Collect, &encoded, width, height, 4, rgba.data(), width * 4)) {
        error = fmt::format("cannot encode '{}' as PNG", path);
        return false;
    }
    return WriteFileWhole(path, encoded, error);
}

bool WriteJpeg(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, int quality,
               std::string& error) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
        error = fmt::format("{} bytes do not make a {} x {} RGBA picture", rgba.size(), width, height);
        return false;
    }
    stbi_flip_vertically_on_write(0);
    std::string encoded;
    if (!stbi_write_jpg_to_func(Collect, &encoded, width, height, 4, rgba.data(), std::clamp(quality, 1, 100))) {
        error = fmt::format("cannot encode '{}' as JPEG", path);
        return false;
    }
    return WriteFileWhole(path, encoded, error);
}

}  // namespace engine::platform
