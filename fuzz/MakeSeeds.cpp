// Writes the generated seeds of the binary fuzz targets (fuzz/make_seeds.sh runs it): WAV files
// of each sample size and layout, an Ogg Vorbis tone, and a JPEG of the finger sprite.
//
//     nestwork_fuzz_seeds ASSETS_FOLDER FUZZ_FOLDER
#include <stb/stb_image_write.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/FileBytes.h"
#include "engine/assets/ImageDecode.h"
#include "tests/engine/assets/DecoderTestFiles.h"

namespace fs = std::filesystem;

namespace {

void Write(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
    std::printf("%s (%zu bytes)\n", file.c_str(), bytes.size());
}

// A WAVE_FORMAT_EXTENSIBLE file of 16-bit PCM: the 40-byte format chunk with the PCM sub-format.
std::string ExtensibleWav(int frames) {
    std::string out = "RIFF----WAVEfmt ";
    auto u32 = [&](uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.append(reinterpret_cast<const char*>(&v), 2); };
    u32(40);
    u16(0xFFFE);
    u16(1);
    u32(8000);
    u32(16000);
    u16(2);
    u16(16);
    u16(22);      // extension size
    u16(16);      // valid bits
    u32(0x4);     // speaker: front centre
    u32(0x0001);  // sub-format GUID {00000001-0000-0010-8000-00AA00389B71}
    u16(0x0000);
    u16(0x0010);
    out.append("\x80\x00\x00\xAA\x00\x38\x9B\x71", 8);
    out += "data";
    u32(static_cast<uint32_t>(frames * 2));
    out.append(static_cast<size_t>(frames) * 2, '\0');
    decoder_test::PutU32(out, 4, static_cast<uint32_t>(out.size() - 8));
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s ASSETS_FOLDER FUZZ_FOLDER\n", argv[0]);
        return 2;
    }
    const fs::path assets = argv[1], fuzz = argv[2];
    using decoder_test::Wav;
    const fs::path wav = fuzz / "corpus/wav_clip";
    Write(wav / "mono8.wav", Wav(1, 1, 8000, 8, 64));
    Write(wav / "stereo16.wav", Wav(1, 2, 22050, 16, 32));
    Write(wav / "mono24.wav", Wav(1, 1, 44100, 24, 16));
    Write(wav / "extensible.wav", ExtensibleWav(16));
    Write(wav / "streamed.wav", Wav(1, 1, 8000, 16, 16, 0xFFFFFFFF));
    Write(fuzz / "corpus/ogg_clip/tone.ogg", decoder_test::OggTone(1, 8000, 4000));
    Write(fuzz / "corpus/ogg_clip/stereo.ogg", decoder_test::OggTone(2, 11025, 2000));

    std::vector<uint8_t> png;
    std::string error;
    engine::DecodedImage image;
    if (!engine::ReadFileBytes((assets / "ui/finger.png").string(), png, error) ||
        !engine::DecodeImage(png.data(), png.size(), image, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::string jpeg;
    stbi_write_jpg_to_func(
        [](void* context, void* data, int size) {
            static_cast<std::string*>(context)->append(static_cast<const char*>(data), size);
        },
        &jpeg, image.width, image.height, 4, image.rgba.data(), 80);
    Write(fuzz / "corpus/texture/finger.jpg", jpeg);
    return 0;
}
