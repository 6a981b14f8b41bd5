#pragma once
// Texture: an RGBA8 image in memory (PNG and JPEG files, decoded by ImageDecode with its size
// limits). The renderer uploads it on first use and again whenever Version() changes.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/Color.h"

namespace engine {

enum class TextureFilter { Point, Bilinear, Trilinear };
enum class TextureWrap { Repeat, Clamp };

class Texture : public Asset {
public:
    Texture() = default;
    // A texture of width x height pixels from RGBA8 data, top row first (size must be w*h*4).
    Texture(int width, int height, std::vector<uint8_t> rgba);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // RGBA8 pixels, top row first, Width()*Height()*4 bytes.
    const std::vector<uint8_t>& Pixels() const { return pixels_; }
    // The pixel at (x, y), y from the top; clear when outside.
    Color GetPixel(int x, int y) const;
    // Replaces the image; false (unchanged) when the data size does not match.
    bool SetPixels(int width, int height, std::vector<uint8_t> rgba);
    // Grows by one every time the pixels change.
    uint64_t Version() const { return version_; }

    TextureFilter filter = TextureFilter::Bilinear;
    TextureWrap wrap = TextureWrap::Clamp;

    // Decodes a PNG or JPEG file; false with a message (and the texture unchanged) when it is
    // damaged, of another format or larger than the image limits (engine/assets/ImageDecode.h).
    bool LoadFromFile(const std::string& absolutePath, std::string& error);
    // The same for a file's bytes in memory.
    bool LoadFromMemory(const uint8_t* data, size_t size, std::string& error);

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
    uint64_t version_ = 0;
};

}  // namespace engine
