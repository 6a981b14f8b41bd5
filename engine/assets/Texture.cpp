/*
 * Keeps an image's CPU pixels together with an optional source that can make them again. New bytes
 * enter through Replace(), which checks their size, drops the old source and raises the version; a
 * file load then names the file as the source and frees the pixels. Pixels() refills the buffer on
 * demand without raising the version. Each change of the buffer reports its difference in capacity
 * to MemoryTally.
 */
#include "engine/assets/Texture.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>

#include "engine/core/FileBytes.h"
#include "engine/assets/ImageDecode.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryTally.h"

namespace engine {

Texture::Texture(int width, int height, std::vector<uint8_t> rgba) {
    SetPixels(width, height, std::move(rgba));
}

Texture::~Texture() {
    MemoryTally::Add(MemoryOwner::TexturesCpu, -static_cast<int64_t>(_pixels.capacity()));
}

// Call after _pixels has changed, with its capacity from before. The subtraction is signed, so
// freeing a 4096-byte buffer adds -4096.
void Texture::Account(size_t oldBytes) const {
    MemoryTally::Add(MemoryOwner::TexturesCpu,
                     static_cast<int64_t>(_pixels.capacity()) - static_cast<int64_t>(oldBytes));
}

const std::vector<uint8_t>& Texture::Pixels() const {
    // Zero-sized textures are rightly empty and skip this. The reference returned is to the member
    // itself, so a later ReleasePixels() empties what the caller holds.
    if (_pixels.empty() && _width > 0 && _height > 0 && _source) {
        std::vector<uint8_t> made;
        std::string error;
        const size_t want = static_cast<size_t>(_width) * _height * BytesPerPixel();
        // A source can succeed and still give the wrong amount, as when the file now holds a
        // larger image; 256 x 128 in RGBA8 must give 131072 bytes.
        if (!_source(made, error) || made.size() != want) {
            if (error.empty()) error = fmt::format("{} bytes instead of {}", made.size(), want);
            Log::Error(fmt::format("Texture '{}': its pixels cannot be made again ({}); it draws white",
                                   Path(), error));
            const_cast<Texture*>(this)->_source = nullptr;  // logged once; nothing to retry
            return _pixels;
        }
        const size_t old = _pixels.capacity();
        _pixels = std::move(made);
        Account(old);
    }
    return _pixels;
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return Color::Clear();
    const std::vector<uint8_t>& pixels = Pixels();
    const size_t at = (static_cast<size_t>(y) * _width + x) * BytesPerPixel();
    // Pixels() returns an empty buffer when remaking fails although width and height stay set, so
    // the range check above is not enough.
    if (at + BytesPerPixel() > pixels.size()) return Color::Clear();
    const uint8_t* p = &pixels[at];
    if (_format == TextureFormat::Alpha8) return Color::FromBytes(255, 255, 255, p[0]);
    return Color::FromBytes(p[0], p[1], p[2], p[3]);
}

bool Texture::SetPixels(int width, int height, std::vector<uint8_t> rgba) {
    return Replace(width, height, TextureFormat::RGBA8, std::move(rgba));
}

bool Texture::SetAlpha(int width, int height, std::vector<uint8_t> alpha) {
    return Replace(width, height, TextureFormat::Alpha8, std::move(alpha));
}

bool Texture::Replace(int width, int height, TextureFormat format, std::vector<uint8_t> bytes) {
    const size_t perPixel = format == TextureFormat::Alpha8 ? 1 : 4;
    // Negative sides are refused first, since the cast to size_t would turn them into huge
    // numbers. Nothing is assigned before this check, which keeps a refused texture unchanged.
    if (width < 0 || height < 0 || bytes.size() != static_cast<size_t>(width) * height * perPixel)
        return false;
    const size_t old = _pixels.capacity();
    _width = width;
    _height = height;
    _format = format;
    _pixels = std::move(bytes);
    // The old source would bring the previous image back after a release.
    _source = nullptr;
    Account(old);
    ++_version;
    return true;
}

bool Texture::ReleasePixels() const {
    if (!_source) return false;
    const size_t old = _pixels.capacity();
    std::vector<uint8_t>().swap(_pixels);
    Account(old);
    return true;
}

bool Texture::LoadFromFile(const std::string& absolutePath, std::string& error) {
    std::vector<uint8_t> bytes;
    std::string why;
    if (!ReadFileBytes(absolutePath, bytes, why)) {
        error = fmt::format("cannot read image: {}", why);
        return false;
    }
    if (!LoadFromMemory(bytes.data(), bytes.size(), why)) {
        error = fmt::format("cannot read image '{}': {}", absolutePath, why);
        return false;
    }
    // Checked whole; from now on the file holds the image until something asks for the pixels.
    UseFileAsSource(absolutePath);
    // Works only with a source set, and that has to follow LoadFromMemory(), whose SetPixels()
    // clears it.
    ReleasePixels();
    return true;
}

void Texture::UseFileAsSource(const std::string& absolutePath) {
    _source = [absolutePath](std::vector<uint8_t>& pixels, std::string& message) {
        std::vector<uint8_t> file;
        if (!ReadFileBytes(absolutePath, file, message)) return false;
        DecodedImage image;
        if (!DecodeImage(file.data(), file.size(), image, message)) return false;
        pixels = std::move(image.rgba);
        return true;
    };
}

bool Texture::LoadSizeFromFile(const std::string& absolutePath, std::string& error) {
    // A PNG opens with its 8-byte signature and then its IHDR chunk: length 13, the type, then
    // the width and the height as big-endian 32-bit numbers.
    static constexpr uint8_t PNG_START[16] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                                              0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    std::vector<uint8_t> head;
    std::string why;
    if (!ReadFileBytes(absolutePath, head, why)) {
        error = fmt::format("cannot read image: {}", why);
        return false;
    }
    // 24 bytes reach the end of the height: 16 of fixed start, then 4 each for width and height.
    if (head.size() < 24 || !std::equal(std::begin(PNG_START), std::end(PNG_START), head.begin()))
        return LoadFromFile(absolutePath, error);
    // Widened before shifting so a high first byte cannot overflow int; bytes 0, 0, 1, 0 give 256.
    auto be32 = [&](size_t at) {
        return uint64_t(head[at]) << 24 | uint64_t(head[at + 1]) << 16 | uint64_t(head[at + 2]) << 8 |
               head[at + 3];
    };
    const uint64_t width = be32(16), height = be32(20);
    if (width == 0 || height == 0 || width > uint64_t(MAX_IMAGE_SIDE) || height > uint64_t(MAX_IMAGE_SIDE) ||
        width * height > uint64_t(MAX_IMAGE_PIXELS))
        return LoadFromFile(absolutePath, error);  // refused there, with the full message
    // Replace() needs the bytes, so its steps are repeated here without them. Old pixels must go,
    // or Pixels() would keep returning them under the new size.
    const size_t old = _pixels.capacity();
    std::vector<uint8_t>().swap(_pixels);
    Account(old);
    _width = static_cast<int>(width);
    _height = static_cast<int>(height);
    _format = TextureFormat::RGBA8;
    ++_version;
    UseFileAsSource(absolutePath);
    return true;
}

bool Texture::LoadFromMemory(const uint8_t* bytes, size_t size, std::string& error) {
    DecodedImage image;
    if (!DecodeImage(bytes, size, image, error)) return false;
    SetPixels(image.width, image.height, std::move(image.rgba));
    return true;
}

}  // namespace engine
