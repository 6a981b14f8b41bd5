#pragma once
// Texture: an image for the renderer, RGBA8 (PNG and JPEG files, decoded by ImageDecode with its
// size limits) or Alpha8 (one byte a pixel: white whose alpha is the byte, for coverage masks such
// as a font atlas). The renderer uploads it on first use and again whenever Version() changes.
//
// The CPU copy: a texture with a pixel source (a file it was loaded from, or a generator such as
// the font atlas's rasteriser) can let its pixels go, ReleasePixels(), and makes them again when
// Pixels() is next asked for. Files are read and checked when loaded, then kept on disk only; the
// renderer releases the pixels again once it has uploaded them, so the image lives on the GPU
// only, as on a phone. Textures made in code without a source keep their pixels.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/Color.h"
#include "engine/core/Format.h"

namespace engine {

enum class TextureFilter { Point, Bilinear, Trilinear };
enum class TextureWrap { Repeat, Clamp };
enum class TextureFormat { RGBA8, Alpha8 };

class Texture : public Asset {
public:
    // Makes the pixels again (top row first, Width() * Height() * BytesPerPixel() bytes); false
    // with a message when it cannot.
    using PixelSource = std::function<bool(std::vector<uint8_t>& pixels, std::string& error)>;

    Texture() = default;
    // A texture of width x height pixels from RGBA8 data, top row first (size must be w*h*4).
    Texture(int width, int height, std::vector<uint8_t> rgba);
    ~Texture() override;

    int Width() const { return _width; }
    int Height() const { return _height; }
    TextureFormat Format() const { return _format; }
    // 4 for RGBA8, 1 for Alpha8.
    int BytesPerPixel() const { return _format == TextureFormat::Alpha8 ? 1 : 4; }
    // The pixels, top row first, Width()*Height()*BytesPerPixel() bytes; made again from the pixel
    // source after ReleasePixels (empty, with the error logged once, when that fails).
    const std::vector<uint8_t>& Pixels() const;
    // The pixel at (x, y), y from the top; clear when outside (Alpha8: white with that alpha).
    Color GetPixel(int x, int y) const;
    // Replaces the image with RGBA8 data; false (unchanged) when the data size does not match.
    // Drops the pixel source (the new pixels are the texture's own).
    bool SetPixels(int width, int height, std::vector<uint8_t> rgba);
    // Replaces the image with Alpha8 data (w*h bytes); false (unchanged) when the size does not match.
    bool SetAlpha(int width, int height, std::vector<uint8_t> alpha);
    // Grows by one every time the pixels change (not when they are released or made again).
    uint64_t Version() const { return _version; }

    // Sets where released pixels come back from (nullptr: nowhere; the pixels are then kept).
    void SetPixelSource(PixelSource source) { _source = std::move(source); }
    bool HasPixelSource() const { return static_cast<bool>(_source); }
    // Frees the CPU copy when a pixel source can make it again; false (kept) otherwise. The image
    // does not change (no new Version()).
    bool ReleasePixels() const;
    // True while the pixels are in memory.
    bool PixelsInMemory() const { return !_pixels.empty() || _width == 0 || _height == 0; }

    TextureFilter filter = TextureFilter::Bilinear;
    TextureWrap wrap = TextureWrap::Clamp;

    // Decodes a PNG or JPEG file; false with a message (and the texture unchanged) when it is
    // damaged, of another format or larger than the image limits (engine/assets/ImageDecode.h).
    // The file becomes the pixel source and the decoded pixels are released at once.
    bool LoadFromFile(const std::string& absolutePath, std::string& error);
    // For a run that draws nothing: reads only the size a PNG file declares (checked against the
    // image limits) and makes the file the pixel source; the pixels are decoded, and a damaged
    // file reported, when they are first asked for. Other formats load as by LoadFromFile.
    bool LoadSizeFromFile(const std::string& absolutePath, std::string& error);
    // The same for a file's bytes in memory (the pixels are kept: there is no file to read again).
    bool LoadFromMemory(const uint8_t* data, size_t size, std::string& error);

private:
    // The image made of code-given bytes in `format`; false (unchanged) when their size does not match.
    bool Replace(int width, int height, TextureFormat format, std::vector<uint8_t> bytes);
    void Account(size_t oldBytes) const;
    void UseFileAsSource(const std::string& absolutePath);

    int _width = 0;
    int _height = 0;
    TextureFormat _format = TextureFormat::RGBA8;
    mutable std::vector<uint8_t> _pixels;
    PixelSource _source;
    uint64_t _version = 0;
};

}  // namespace engine
