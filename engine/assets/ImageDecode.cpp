#include "engine/assets/ImageDecode.h"

#include <fmt/format.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
// After <cstdio>: jpeglib.h uses FILE and size_t without including their headers.
#include <jpeglib.h>

#include "engine/core/LoadProfile.h"

namespace engine {
namespace {

// Memory libjpeg may take for its own tables and buffers (beyond the output pixels).
constexpr long MAX_JPEG_WORK_MEMORY = 256L << 20;
// Progressive JPEGs are decoded scan by scan; real files have a dozen. A damaged or hostile file
// can hold thousands of tiny scans, each of which re-walks the whole picture.
constexpr int MAX_JPEG_SCANS = 200;
// Deflate packs at most 1032 bytes into one; a PNG file smaller than its image's rows could be at
// that ratio cannot hold the whole image.
constexpr uint64_t MAX_DEFLATE_RATIO = 1032;

bool CheckSize(uint64_t width, uint64_t height, std::string& error) {
    if (width == 0 || height == 0) {
        error = "the image has no pixels";
        return false;
    }
    if (width > uint64_t(MAX_IMAGE_SIDE) || height > uint64_t(MAX_IMAGE_SIDE) ||
        width * height > uint64_t(MAX_IMAGE_PIXELS)) {
        error = fmt::format(
            "the image is {} x {} pixels; images may be at most {} pixels a side and {} pixels in all "
            "(scale it down)",
            width, height, MAX_IMAGE_SIDE, MAX_IMAGE_PIXELS);
        return false;
    }
    return true;
}

// ---- JPEG ----------------------------------------------------------------------------------
// libjpeg reports errors by calling error_exit, which must not return: it jumps back to the
// stage that started the call. Each stage below holds no C++ object, so the jump skips no
// destructor; the pixel buffer belongs to the caller.

struct JpegError {
    jpeg_error_mgr manager;  // first: libjpeg sees a pointer to it
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void JpegFail(j_common_ptr info) {
    JpegError* e = reinterpret_cast<JpegError*>(info->err);
    (*info->err->format_message)(info, e->message);
    std::longjmp(e->jump, 1);
}

// Warnings (level -1) are corrupt data the decoder would skip over: a damaged file is refused.
void JpegMessage(j_common_ptr info, int level) {
    if (level < 0) JpegFail(info);
}

void JpegProgress(j_common_ptr info) {
    auto* d = reinterpret_cast<j_decompress_ptr>(info);
    if (info->is_decompressor && d->input_scan_number > MAX_JPEG_SCANS) {
        JpegError* e = reinterpret_cast<JpegError*>(info->err);
        std::snprintf(e->message, sizeof e->message, "more than %d scans (a damaged progressive JPEG)",
                      MAX_JPEG_SCANS);
        std::longjmp(e->jump, 1);
    }
}

struct JpegReader {
    jpeg_decompress_struct info;
    JpegError error;
    jpeg_progress_mgr progress;
    bool created = false;
};

// Reads the header; false with reader.error.message set.
bool JpegReadHeader(JpegReader& r, const uint8_t* data, size_t size) {
    r.info.err = jpeg_std_error(&r.error.manager);
    r.error.manager.error_exit = JpegFail;
    r.error.manager.emit_message = JpegMessage;
    r.error.message[0] = '\0';
    if (setjmp(r.error.jump)) return false;
    jpeg_create_decompress(&r.info);
    r.created = true;
    r.info.mem->max_memory_to_use = MAX_JPEG_WORK_MEMORY;
    r.progress.progress_monitor = JpegProgress;
    r.info.progress = &r.progress;
    jpeg_mem_src(&r.info, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&r.info, TRUE) != JPEG_HEADER_OK) {
        std::snprintf(r.error.message, sizeof r.error.message, "no image in the file");
        return false;
    }
    return true;
}

// Decodes every row into pixels (width * height * 4 bytes); false with the message set.
bool JpegReadPixels(JpegReader& r, uint8_t* pixels) {
    if (setjmp(r.error.jump)) return false;
    r.info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&r.info);
    const size_t stride = static_cast<size_t>(r.info.output_width) * 4;
    while (r.info.output_scanline < r.info.output_height) {
        JSAMPROW row = pixels + static_cast<size_t>(r.info.output_scanline) * stride;
        if (jpeg_read_scanlines(&r.info, &row, 1) != 1) {
            std::snprintf(r.error.message, sizeof r.error.message, "the image data ends early");
            return false;
        }
    }
    jpeg_finish_decompress(&r.info);
    return true;
}

}  // namespace

bool DecodeJpeg(const uint8_t* data, size_t size, DecodedImage& out, std::string& error) {
    JpegReader reader;
    std::memset(&reader.info, 0, sizeof reader.info);
    bool ok = JpegReadHeader(reader, data, size);
    if (ok)
        ok = CheckSize(reader.info.image_width, reader.info.image_height, error);
    else
        error = fmt::format("a damaged JPEG: {}", reader.error.message);
    std::vector<uint8_t> pixels;
    if (ok) {
        pixels.resize(static_cast<size_t>(reader.info.image_width) * reader.info.image_height * 4);
        ok = JpegReadPixels(reader, pixels.data());
        if (!ok) error = fmt::format("a damaged JPEG: {}", reader.error.message);
        // Scaling is off, so the output has the header's size; check all the same.
        if (ok && (reader.info.output_width != reader.info.image_width ||
                   reader.info.output_height != reader.info.image_height)) {
            error = "a damaged JPEG: the decoded size differs from the header's";
            ok = false;
        }
    }
    if (reader.created) jpeg_destroy_decompress(&reader.info);
    if (!ok) return false;
    out.width = static_cast<int>(reader.info.image_width);
    out.height = static_cast<int>(reader.info.image_height);
    out.rgba = std::move(pixels);
    return true;
}

bool DecodePng(const uint8_t* data, size_t size, DecodedImage& out, std::string& error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) {
        error = fmt::format("a damaged PNG: {}", image.message);
        png_image_free(&image);
        return false;
    }
    if (!CheckSize(image.width, image.height, error)) {
        png_image_free(&image);
        return false;
    }
    // The fewest bytes the rows can have (one bit a pixel, one filter byte a row).
    const uint64_t minimumRaw = uint64_t(image.height) * (1 + (uint64_t(image.width) + 7) / 8);
    if (minimumRaw > MAX_DEFLATE_RATIO * size) {
        error = fmt::format("a damaged PNG: {} bytes cannot hold a {} x {} image", size, image.width,
                            image.height);
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        error = fmt::format("a damaged PNG: {}", image.message);
        png_image_free(&image);
        return false;
    }
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgba = std::move(pixels);
    return true;
}

bool DecodeImage(const uint8_t* data, size_t size, DecodedImage& out, std::string& error) {
    LoadTimer timer(LoadPhase::ImageDecode);
    static const uint8_t PNG[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size >= 8 && std::memcmp(data, PNG, 8) == 0) return DecodePng(data, size, out, error);
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
        return DecodeJpeg(data, size, out, error);
    error = "not a PNG or JPEG image (convert other formats to PNG)";
    return false;
}

}  // namespace engine
