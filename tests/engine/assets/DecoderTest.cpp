// Decoders of files from anywhere: good files read as they should, damaged ones are refused with
// a message, and sizes a file declares are checked against the limits and the file before any
// memory is taken for them.
#include <stb/stb_image_write.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <iterator>

#include "AssetsTestFixture.h"
#include "DecoderTestFiles.h"
#include "engine/assets/AudioClip.h"
#include "engine/core/FileBytes.h"
#include "engine/assets/Font.h"
#include "engine/assets/FontFace.h"
#include "engine/assets/ImageDecode.h"
#include "engine/assets/SoundFile.h"
#include "engine/assets/Texture.h"
#include "engine/render/FontAtlas.h"

using namespace engine;
using namespace decoder_test;

namespace {

// Feeds the image, sound and font readers input built in memory, first whole and then damaged, and
// checks the result or the refusal text. Encoded turns raw RGBA into a PNG or JPEG string, and
// Halves supplies the picture it is usually given. Most image cases go through Decode straight to
// DecodeImage, while some files are written under the fixture's root and loaded through the
// database, to see that the error names the file. The damage is done in place on a copy, and
// helpers that rewrite a size or length also repair the checksum, so that the reader gets as far
// as the check under test.
std::string Encoded(bool jpeg, int w, int h, const std::vector<uint8_t>& rgba) {
    std::string out;
    auto sink = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), size);
    };
    if (jpeg)
        stbi_write_jpg_to_func(sink, &out, w, h, 4, rgba.data(), 95);
    else
        stbi_write_png_to_func(sink, &out, w, h, 4, rgba.data(), w * 4);
    return out;
}

// A 16 x 8 picture: left half red, right half blue, opaque.
std::vector<uint8_t> Halves() {
    // The vector starts zeroed, so green is left unset below and stays 0.
    std::vector<uint8_t> rgba(16 * 8 * 4);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) {
            uint8_t* p = &rgba[(y * 16 + x) * 4];
            p[0] = x < 8 ? 255 : 0;
            // The colour changes at x = 8, which is also where one 8 x 8 JPEG block ends and the
            // next begins. Each block then holds a single colour, and the lossy encoding has no
            // edge to smear.
            p[2] = x < 8 ? 0 : 255;
            p[3] = 255;
        }
    return rgba;
}

bool Decode(const std::string& bytes, DecodedImage& image, std::string& error) {
    // The length is passed along with the pointer, since encoded images contain zero bytes and
    // cannot be measured as C strings.
    return DecodeImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), image, error);
}

class DecoderTest : public AssetsTest {};

TEST_F(DecoderTest, PngAndJpegDecodeToTheirPixels) {
    for (bool jpeg : {false, true}) {
        SCOPED_TRACE(jpeg ? "jpeg" : "png");
        DecodedImage image;
        std::string error;
        ASSERT_TRUE(Decode(Encoded(jpeg, 16, 8, Halves()), image, error)) << error;
        ASSERT_EQ(image.width, 16);
        ASSERT_EQ(image.height, 8);
        // PNG is lossless and must match exactly. JPEG rounds in its colour conversion and
        // quantization, so a channel may be off by up to 24.
        const int tolerance = jpeg ? 24 : 0;
        // Four bytes a pixel, rows from the top: x = 2, y = 3 starts at byte (3 * 16 + 2) * 4 =
        // 200, and + 0 to + 3 select red, green, blue and alpha.
        EXPECT_NEAR(image.rgba[(3 * 16 + 2) * 4 + 0], 255, tolerance);   // left: red
        EXPECT_NEAR(image.rgba[(3 * 16 + 13) * 4 + 2], 255, tolerance);  // right: blue
        EXPECT_NEAR(image.rgba[(3 * 16 + 13) * 4 + 0], 0, tolerance);
        // JPEG stores no alpha, so the decoder has to fill in 255 itself. The check is exact for
        // both formats.
        EXPECT_EQ(image.rgba[(7 * 16 + 15) * 4 + 3], 255);
    }
    Write("textures/photo.jpg", Encoded(true, 16, 8, Halves()));
    Texture* t = Db().Load<Texture>("textures/photo.jpg");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Width(), 16);
}

TEST_F(DecoderTest, DamagedImagesAreRefused) {
    const std::string png = Encoded(false, 16, 8, Halves());
    const std::string jpeg = Encoded(true, 16, 8, Halves());
    std::string flippedPng = png;
    // The file ends with the data chunk's 4-byte CRC and the 12-byte end chunk, 16 bytes together,
    // so size - 20 falls in the last four bytes of the compressed data.
    flippedPng[png.size() - 20] ^= 0x55;  // inside the image data: its checksum no longer matches
    // Signature 8, chunk length 4, chunk type 4 and width 4 make 20 bytes: the cut comes just
    // before the height.
    std::string cutHeader = png.substr(0, 20);
    struct Case {
        const char* what;
        std::string bytes;
        const char* message;
    };
    // Dropping 30 bytes from the PNG removes the end chunk, the data CRC and the last 14 bytes of
    // compressed data. The last two cases have no known signature, so they get a different message
    // from damaged files of a known format.
    const Case cases[] = {
        {"png cut in the data", png.substr(0, png.size() - 30), "damaged PNG"},
        {"png cut in its header", cutHeader, "damaged PNG"},
        {"png data damaged", flippedPng, "damaged PNG"},
        {"jpeg cut in the data", jpeg.substr(0, jpeg.size() / 2), "damaged JPEG"},
        {"jpeg cut in its header", jpeg.substr(0, 40), "damaged JPEG"},
        {"neither", "GIF89a......", "not a PNG or JPEG"},
        {"empty", "", "not a PNG or JPEG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DecodedImage image;
        std::string error;
        EXPECT_FALSE(Decode(c.bytes, image, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        // A refusal must not leave half-decoded pixels behind for the caller.
        EXPECT_TRUE(image.rgba.empty());
    }
    // Through the database: one message naming the file; nothing cached.
    Write("textures/cut.png", png.substr(0, png.size() - 30));
    std::string error;
    EXPECT_EQ(Db().Load<Texture>("textures/cut.png", &error), nullptr);
    EXPECT_NE(error.find("textures/cut.png"), std::string::npos) << error;
    // Had the failed load left an entry, a later load of the same path could return it instead of
    // reporting the damage.
    EXPECT_EQ(Db().Find("textures/cut.png"), nullptr);
}

TEST_F(DecoderTest, ImagesDeclaringTooManyPixelsAreRefusedBeforeDecoding) {
    // Valid headers (checksums fixed) declaring sizes past the limits, or more than the file can hold.
    std::string png = Encoded(false, 16, 8, Halves());
    struct Case {
        uint32_t w, h;
        const char* message;
    };
    // Each case passes the checks before its own. 8000 is within 8192 a side, but 8000 x 8000 is
    // 64000000 pixels in all. 4096 x 4096 is exactly 16777216, so it passes both limits and only
    // the comparison with the file's size can refuse it.
    const Case cases[] = {
        {100000, 100000, "at most 8192 pixels a side"},
        {8000, 8000, "16777216 pixels in all"},
        {4096, 4096, "cannot hold a 4096 x 4096 image"},  // within the limits, far beyond the file
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // The same string is reused for each case, because both sizes and the header CRC are
        // overwritten every time. Without the new CRC the header would count as damaged and the
        // size checks would not be what is tested.
        SetPngSize(png, c.w, c.h);
        DecodedImage image;
        std::string error;
        EXPECT_FALSE(Decode(png, image, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    // A JPEG's frame header (SOF0: FF C0, length, precision, height, width) declaring 60000 x 60000.
    std::string jpeg = Encoded(true, 16, 8, Halves());
    const size_t sof = jpeg.find("\xFF\xC0");
    ASSERT_NE(sof, std::string::npos);
    // 0xEA60 is 60000, high byte first: offsets 5 and 6 from the marker hold the height, 7 and 8
    // the width. JPEG headers carry no checksum, so nothing else needs mending.
    jpeg[sof + 5] = jpeg[sof + 7] = static_cast<char>(0xEA);
    jpeg[sof + 6] = jpeg[sof + 8] = 0x60;
    DecodedImage image;
    std::string error;
    EXPECT_FALSE(Decode(jpeg, image, error));
    EXPECT_NE(error.find("60000 x 60000"), std::string::npos) << error;
}

TEST_F(DecoderTest, WavHeadersAreCheckedAgainstTheFile) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* message;  // nullptr: reads, with `seconds`
        double seconds;
    };
    std::string extensible = Wav(0xFFFE, 1, 8000, 16, 8000);
    // The readable cases both last half a second: 11025 frames at 22050 Hz, and 4000 at 8000 Hz,
    // where the length has to come from the bytes present because the declared size is 0xFFFFFFFF.
    // "data past the end" holds 10 frames x 2 channels x 2 bytes = 40 bytes. The format chunk's
    // 16-byte body spans bytes 20 to 35, so a cut at 30 leaves 10 bytes of it, and a cut at 36
    // ends the file right after it.
    const Case cases[] = {
        {"pcm", Wav(1, 2, 22050, 16, 11025), nullptr, 0.5},
        {"size never filled in", Wav(1, 1, 8000, 8, 4000, 0xFFFFFFFF), nullptr, 0.5},
        {"float samples", Wav(3, 1, 44100, 32, 100), "only integer PCM", 0},
        {"compressed", Wav(2, 1, 44100, 16, 100), "only integer PCM", 0},
        {"data past the end", Wav(1, 2, 44100, 16, 10, 1u << 30),
         "declares 1073741824 bytes of sound but holds 40", 0},
        {"no channels", Wav(1, 0, 44100, 16, 10), "0 channels", 0},
        {"too many channels", Wav(1, 64, 44100, 16, 10), "64 channels", 0},
        {"no sample rate", Wav(1, 1, 0, 16, 10), "sample rate of 0 Hz", 0},
        {"odd sample size", Wav(1, 1, 44100, 12, 10), "12 bits", 0},
        {"cut in the format", Wav(1, 1, 44100, 16, 10).substr(0, 30), "format chunk is cut short", 0},
        {"no data chunk", Wav(1, 1, 44100, 16, 10).substr(0, 36), "no sound data chunk", 0},
        {"not RIFF", "RIFX0000WAVEfmt ", "not a WAV file", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SoundInfo info;
        std::string error;
        const bool ok =
            ReadWavInfo(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size(), info, error);
        if (!c.message) {
            ASSERT_TRUE(ok) << error;
            // Samples are counted per channel: the stereo case must give 11025, not 22050, for the
            // division to come out at 0.5.
            EXPECT_DOUBLE_EQ(static_cast<double>(info.samples) / info.frequency, c.seconds);
        } else {
            EXPECT_FALSE(ok);
            EXPECT_NE(error.find(c.message), std::string::npos) << error;
        }
    }
    // The same checks read from a file, with only the headers read.
    Write("sounds/huge.wav", Wav(1, 2, 44100, 16, 10, 1u << 30));
    std::string error;
    EXPECT_EQ(Db().Load<AudioClip>("sounds/huge.wav", &error), nullptr);
    EXPECT_NE(error.find("sounds/huge.wav"), std::string::npos) << error;
    EXPECT_NE(error.find("declares"), std::string::npos) << error;
}

TEST_F(DecoderTest, OggLengthsAreReadAndClaimsTheFileCannotHoldAreRefused) {
    // 11025 frames at 22050 Hz make the half second expected of Length below.
    const std::string tone = OggTone(1, 22050, 11025);
    Write("sounds/tone.ogg", tone);
    AudioClip* clip = Db().Load<AudioClip>("sounds/tone.ogg");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_EQ(clip->Frequency(), 22050);
    EXPECT_NEAR(clip->Length(), 0.5f, 0.01f);

    // The last page claims ten hours: a few kilobytes cannot hold that much Vorbis.
    std::string claims = tone;
    // An Ogg stream's length is read from the granule position of its last page, so changing that
    // one page is enough. Ten hours are 793800000 samples at this rate.
    SetOggGranule(claims, OggPages(claims).back(), int64_t(10) * 3600 * 22050);
    SoundInfo info;
    std::string error;
    EXPECT_FALSE(ReadOggInfo(reinterpret_cast<const uint8_t*>(claims.data()), claims.size(), info, error));
    EXPECT_NE(error.find("s long"), std::string::npos) << error;  // past the 20-minute limit
    // Fifteen minutes, 19845000 samples, is under the length limit, so this time the refusal must
    // come from weighing the claim against the file's size.
    SetOggGranule(claims, OggPages(claims).back(), int64_t(15) * 60 * 22050);
    EXPECT_FALSE(ReadOggInfo(reinterpret_cast<const uint8_t*>(claims.data()), claims.size(), info, error));
    EXPECT_NE(error.find("cannot hold"), std::string::npos) << error;

    // Damaged headers: refused, and nothing is cached.
    for (size_t cut : {size_t{10}, size_t{60}, tone.find("vorbis", 60)}) {
        SCOPED_TRACE(cut);
        Write("sounds/cut.ogg", tone.substr(0, cut));
        EXPECT_EQ(Db().Load<AudioClip>("sounds/cut.ogg", &error), nullptr);
        EXPECT_NE(error.find("sounds/cut.ogg"), std::string::npos) << error;
    }
}

TEST_F(DecoderTest, ReadersRefuseFilesThatAreNotRegularWithoutBlocking) {
    // A FIFO nobody writes to: opening it the ordinary way would wait forever.
    for (const char* name : {"textures/pipe.png", "sounds/pipe.wav", "sounds/pipe.ogg", "fonts/pipe.ttf"}) {
        SCOPED_TRACE(name);
        std::filesystem::create_directories((root / name).parent_path());
        // With the pipe in place, a reader that opened it in blocking mode would hang the test
        // rather than fail it.
        ASSERT_EQ(::mkfifo((root / name).c_str(), 0600), 0);
        std::string error;
        // The extension in the name picks the loader; both sound formats go to AudioClip. The
        // loaders are called directly, without the database.
        if (std::string(name).find("png") != std::string::npos) {
            Texture t;
            EXPECT_FALSE(t.LoadFromFile((root / name).string(), error));
        } else if (std::string(name).find("ttf") != std::string::npos) {
            Font f;
            EXPECT_FALSE(f.LoadFromFile((root / name).string(), error));
        } else {
            AudioClip a;
            EXPECT_FALSE(a.LoadFromFile((root / name).string(), error));
        }
        EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    }
    std::vector<uint8_t> bytes;
    std::string error;
    Write("big.bin", std::string(4096, 'x'));
    // The file is a single byte over the limit given, which pins down the boundary.
    EXPECT_FALSE(ReadFileBytes((root / "big.bin").string(), bytes, error, 4095));
    EXPECT_NE(error.find("more than the 4095 bytes"), std::string::npos) << error;
}

TEST_F(DecoderTest, FontsBakeThroughFreeTypeAndDamagedGlyphTablesStaySafe) {
    std::ifstream in(FontAtlas::DEFAULT_FONT_PATH, std::ios::binary);
    const std::vector<uint8_t> font((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A font that cannot be opened gives an empty vector, so this also stops the test when the
    // file is absent.
    ASSERT_GT(font.size(), 4096u);
    FontAtlas atlas;
    std::string error;
    ASSERT_TRUE(atlas.Build(font, error)) << error;
    EXPECT_TRUE(atlas.HasGlyph('A'));
    EXPECT_TRUE(atlas.HasGlyph(0x20AC));  // euro sign
    EXPECT_GT(atlas.MeasureWidth("WWW", 48), atlas.MeasureWidth("iii", 48));
    EXPECT_NEAR(atlas.Ascent(48) - atlas.Descent(48), 48.0f, 0.01f);  // the size is the pixel height

    // Overwrite the glyph outlines with noise: the face still opens, and every glyph either
    // renders within bounds or is left out. (Run under the sanitizers, this is where a decoder that
    // trusts its tables reads out of bounds.)
    FontFace face;
    ASSERT_TRUE(face.Open(font, error)) << error;
    std::vector<uint8_t> damaged = font;
    const auto glyf = std::search(damaged.begin(), damaged.end(), std::begin("glyf"), std::end("glyf") - 1);
    ASSERT_NE(glyf, damaged.end());
    const size_t record = static_cast<size_t>(glyf - damaged.begin());
    // A table record is a 4-byte tag, a 4-byte checksum, then the table's offset from the start of
    // the file, high byte first. The offset is therefore in bytes 8 to 11 of the record.
    const uint32_t offset = damaged[record + 8] << 24 | damaged[record + 9] << 16 |
                            damaged[record + 10] << 8 | damaged[record + 11];
    // A fixed seed gives the same noise on each run, so a failure can be repeated.
    uint32_t seed = 12345;
    for (size_t i = offset; i < offset + 200000 && i < damaged.size(); ++i) {
        seed = seed * 1103515245u + 12345u;
        // Bits 16 to 23 are used because the low bits of such a generator repeat after short
        // cycles.
        damaged[i] = static_cast<uint8_t>(seed >> 16);
    }
    FontAtlas noisy;
    // Build may refuse the damaged font or accept it; both pass. Only an accepted atlas is
    // measured, and its widths must still be sane.
    if (noisy.Build(damaged, error)) {
        EXPECT_TRUE(noisy.IsBuilt());
        EXPECT_GE(noisy.MeasureWidth("Hello", 48), 0.0f);
    }
}

}  // namespace
