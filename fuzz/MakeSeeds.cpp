// Writes the generated seeds of the binary fuzz targets (fuzz/make_seeds.sh runs it): WAV files
// of each sample size and layout, an Ogg Vorbis tone, a JPEG of the finger sprite, and a .glb whose
// mesh is compressed with meshoptimizer's encoder (EXT_meshopt_compression, as a mesh optimiser
// writes it; Debian has no such program) and one compressed with Draco's encoder
// (KHR_draco_mesh_compression), where Draco is installed.
//
//     nestwork_fuzz_seeds ASSETS_FOLDER FUZZ_FOLDER
#include <stb/stb_image_write.h>

#include <meshoptimizer.h>
#ifdef NESTWORK_HAVE_DRACO
#include <draco/compression/encode.h>
#include <draco/mesh/triangle_soup_mesh_builder.h>
#endif

#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/FileBytes.h"
#include "engine/assets/ImageDecode.h"
#include "tests/engine/assets/DecoderTestFiles.h"

namespace fs = std::filesystem;

namespace {

// The folders are made first because an ofstream does not create them. The stream is a temporary,
// so the file is closed before its line is printed.
void Write(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
    std::printf("%s (%zu bytes)\n", file.c_str(), bytes.size());
}

// A WAVE_FORMAT_EXTENSIBLE file of 16-bit PCM: the 40-byte format chunk with the PCM sub-format.
std::string ExtensibleWav(int frames) {
    // The four dashes hold the place of the RIFF size, known only once the rest is written.
    std::string out = "RIFF----WAVEfmt ";
    // Both helpers append the value in the machine's own byte order, which is the order WAV wants
    // on a little-endian host.
    auto u32 = [&](uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.append(reinterpret_cast<const char*>(&v), 2); };
    u32(40);
    u16(0xFFFE);
    u16(1);
    u32(8000);
    u32(16000);
    u16(2);
    u16(16);
    // 22 counts what follows in this chunk: 2 for valid bits, 4 for the speaker mask, 16 for the
    // GUID. With the 16 bytes of plain format fields and these 2, that makes the 40 announced
    // above.
    u16(22);      // extension size
    u16(16);      // valid bits
    u32(0x4);     // speaker: front centre
    u32(0x0001);  // sub-format GUID {00000001-0000-0010-8000-00AA00389B71}
    u16(0x0000);
    u16(0x0010);
    // The length is passed because the second byte is zero, where a plain C string would end.
    out.append("\x80\x00\x00\xAA\x00\x38\x9B\x71", 8);
    out += "data";
    u32(static_cast<uint32_t>(frames * 2));
    out.append(static_cast<size_t>(frames) * 2, '\0');
    // The RIFF size leaves out its own 8-byte header. With 16 frames the file is 68 bytes of
    // headers plus 32 of samples, 100 in all, so 92 is stored.
    decoder_test::PutU32(out, 4, static_cast<uint32_t>(out.size() - 8));
    return out;
}

// A .glb file: the document's JSON chunk (padded with spaces to four bytes) and the binary chunk.
std::string Glb(const nlohmann::json& doc, const std::string& bin) {
    // Only the JSON is padded here; callers must pass bin already padded to a multiple of four.
    std::string text = doc.dump();
    while (text.size() % 4) text += ' ';
    std::string out = "glTF";
    auto u32 = [&](uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
    u32(2);
    // 28 is the 12-byte file header plus two 8-byte chunk headers.
    u32(static_cast<uint32_t>(28 + text.size() + bin.size()));
    u32(static_cast<uint32_t>(text.size()));
    out += "JSON" + text;
    u32(static_cast<uint32_t>(bin.size()));
    out += std::string("BIN\0", 4) + bin;
    return out;
}

}  // namespace

// A quad of two triangles (positions, normals, uvs, indices), each stream compressed into the
// binary chunk, the views decoding into a fallback buffer that holds no bytes.
std::string MeshoptQuad() {
    // Corners go anticlockwise from the lower left, and the other streams follow the same order.
    // The v coordinate runs downwards, so the bottom corners have v = 1.
    const std::vector<float> positions = {-0.5f, -0.5f, 0, 0.5f, -0.5f, 0, 0.5f, 0.5f, 0, -0.5f, 0.5f, 0};
    const std::vector<float> normals = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
    const std::vector<float> uvs = {0, 1, 1, 1, 1, 0, 0, 0};
    const std::vector<unsigned> indices = {0, 1, 2, 0, 2, 3};
    std::string bin;
    nlohmann::json views = nlohmann::json::array(), accessors = nlohmann::json::array();
    // Running offset in the decoded layout: positions start at 0, normals at 48, uvs at 96,
    // indices at 128, and the end is 140.
    size_t decoded = 0;
    // Adds one compressed stream with one view and one accessor, so both get the same index. The
    // call order below therefore fixes the accessor numbers that the mesh uses.
    auto stream = [&](const void* data, size_t count, size_t stride, const char* type) {
        // The encoder needs room for the worst case and returns the size used, to which the buffer
        // is then cut.
        std::vector<unsigned char> packed(meshopt_encodeVertexBufferBound(count, stride));
        packed.resize(meshopt_encodeVertexBuffer(packed.data(), packed.size(), data, count, stride));
        while (bin.size() % 4) bin += '\0';
        // The outer fields place the decoded data in buffer 1; the extension places the packed
        // bytes in buffer 0. Its offset is bin.size() after padding and before the append, so it
        // is where this stream starts.
        views.push_back({{"buffer", 1}, {"byteOffset", decoded}, {"byteLength", count * stride}, {"byteStride", stride},
                         {"extensions", {{"EXT_meshopt_compression", {{"buffer", 0}, {"byteOffset", bin.size()},
                                          {"byteLength", packed.size()}, {"byteStride", stride}, {"count", count},
                                          {"mode", "ATTRIBUTES"}}}}}});
        accessors.push_back({{"bufferView", views.size() - 1}, {"componentType", 5126}, {"count", count}, {"type", type}});
        bin.append(packed.begin(), packed.end());
        decoded += count * stride;
    };
    stream(positions.data(), 4, 12, "VEC3");
    // glTF requires bounds on positions. back() is the positions accessor only until the next
    // stream call.
    accessors.back()["min"] = {-0.5, -0.5, 0};
    accessors.back()["max"] = {0.5, 0.5, 0};
    stream(normals.data(), 4, 12, "VEC3");
    stream(uvs.data(), 4, 8, "VEC2");
    std::vector<unsigned char> packed(meshopt_encodeIndexBufferBound(6, 4));
    packed.resize(meshopt_encodeIndexBuffer(packed.data(), packed.size(), indices.data(), 6));
    while (bin.size() % 4) bin += '\0';
    // Indices go in as 32-bit values but are decoded as 16-bit ones: stride 2 times 6 is 12 bytes,
    // matching component type 5123.
    views.push_back({{"buffer", 1}, {"byteOffset", decoded}, {"byteLength", 12},
                     {"extensions", {{"EXT_meshopt_compression", {{"buffer", 0}, {"byteOffset", bin.size()},
                                      {"byteLength", packed.size()}, {"byteStride", 2}, {"count", 6},
                                      {"mode", "TRIANGLES"}}}}}});
    accessors.push_back({{"bufferView", views.size() - 1}, {"componentType", 5123}, {"count", 6}, {"type", "SCALAR"}});
    bin.append(packed.begin(), packed.end());
    decoded += 12;
    while (bin.size() % 4) bin += '\0';
    // Buffer 0 is the binary chunk, so its length is taken after the last padding. In these brace
    // lists, string-and-value pairs make an object; the extra braces around a single mesh or node
    // make an array.
    nlohmann::json doc = {
        {"asset", {{"version", "2.0"}, {"generator", "nestwork fuzz/MakeSeeds.cpp"}}},
        {"extensionsUsed", {"EXT_meshopt_compression"}},
        {"extensionsRequired", {"EXT_meshopt_compression"}},
        {"buffers", {{{"byteLength", bin.size()}},
                     {{"byteLength", decoded}, {"extensions", {{"EXT_meshopt_compression", {{"fallback", true}}}}}}}},
        {"bufferViews", views},
        {"accessors", accessors},
        {"materials", {{{"pbrMetallicRoughness", {{"baseColorFactor", {0.9, 0.5, 0.1, 1.0}}}}}}},
        {"meshes", {{{"primitives", {{{"attributes", {{"POSITION", 0}, {"NORMAL", 1}, {"TEXCOORD_0", 2}}},
                                      {"indices", 3}, {"material", 0}}}}}}},
        {"nodes", {{{"name", "Quad"}, {"mesh", 0}}}},
    };
    return Glb(doc, bin);
}

#ifdef NESTWORK_HAVE_DRACO
// The same quad as MeshoptQuad, its two triangles encoded by Draco into the binary chunk; its
// accessors have no views (the decoder gives them theirs).
std::string DracoQuad() {
    const float positions[4][3] = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
    const float uvs[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    const float up[3] = {0, 0, 1};
    const int triangles[2][3] = {{0, 1, 2}, {0, 2, 3}};
    // The builder takes values per face corner, six in all. Finalize merges equal corners, leaving
    // the four points that the accessors below count.
    draco::TriangleSoupMeshBuilder builder;
    builder.Start(2);
    const int position = builder.AddAttribute(draco::GeometryAttribute::POSITION, 3, draco::DT_FLOAT32);
    const int normal = builder.AddAttribute(draco::GeometryAttribute::NORMAL, 3, draco::DT_FLOAT32);
    const int uv = builder.AddAttribute(draco::GeometryAttribute::TEX_COORD, 2, draco::DT_FLOAT32);
    for (int f = 0; f < 2; ++f) {
        const int* t = triangles[f];
        builder.SetAttributeValuesForFace(position, draco::FaceIndex(f), positions[t[0]], positions[t[1]],
                                          positions[t[2]]);
        builder.SetAttributeValuesForFace(normal, draco::FaceIndex(f), up, up, up);
        builder.SetAttributeValuesForFace(uv, draco::FaceIndex(f), uvs[t[0]], uvs[t[1]], uvs[t[2]]);
    }
    const std::unique_ptr<draco::Mesh> mesh = builder.Finalize();
    draco::Encoder encoder;
    encoder.SetAttributeQuantization(draco::GeometryAttribute::POSITION, 16);
    draco::EncoderBuffer encoded;
    if (!mesh || !encoder.EncodeMeshToBuffer(*mesh, &encoded).ok()) return "";
    std::string bin(encoded.data(), encoded.size());
    // Taken before padding, so the view covers just the encoded bytes while the buffer counts the
    // padding too: 130 bytes would give a view of 130 and a buffer of 132.
    const size_t length = bin.size();
    while (bin.size() % 4) bin += '\0';
    // The extension names each attribute by its Draco unique id, so the ids are read from the
    // finished mesh rather than assumed.
    nlohmann::json doc = {
        {"asset", {{"version", "2.0"}, {"generator", "nestwork fuzz/MakeSeeds.cpp"}}},
        {"extensionsUsed", {"KHR_draco_mesh_compression"}},
        {"extensionsRequired", {"KHR_draco_mesh_compression"}},
        {"buffers", {{{"byteLength", bin.size()}}}},
        {"bufferViews", {{{"buffer", 0}, {"byteOffset", 0}, {"byteLength", length}}}},
        {"accessors",
         {{{"componentType", 5126}, {"count", 4}, {"type", "VEC3"}, {"min", {-0.5, -0.5, 0}}, {"max", {0.5, 0.5, 0}}},
          {{"componentType", 5126}, {"count", 4}, {"type", "VEC3"}},
          {{"componentType", 5126}, {"count", 4}, {"type", "VEC2"}},
          {{"componentType", 5123}, {"count", 6}, {"type", "SCALAR"}}}},
        {"materials", {{{"pbrMetallicRoughness", {{"baseColorFactor", {0.9, 0.5, 0.1, 1.0}}}}}}},
        {"meshes",
         {{{"primitives",
            {{{"attributes", {{"POSITION", 0}, {"NORMAL", 1}, {"TEXCOORD_0", 2}}},
              {"indices", 3},
              {"material", 0},
              {"extensions",
               {{"KHR_draco_mesh_compression",
                 {{"bufferView", 0},
                  {"attributes",
                   {{"POSITION", mesh->attribute(position)->unique_id()},
                    {"NORMAL", mesh->attribute(normal)->unique_id()},
                    {"TEXCOORD_0", mesh->attribute(uv)->unique_id()}}}}}}}}}}}}},
        {"nodes", {{{"name", "Quad"}, {"mesh", 0}}}},
    };
    return Glb(doc, bin);
}
#endif

// Returns 2 on a wrong argument count and 1 when the sprite cannot be read or decoded. By then the
// sounds are already written, but no JPEG or model is.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s ASSETS_FOLDER FUZZ_FOLDER\n", argv[0]);
        return 2;
    }
    const fs::path assets = argv[1], fuzz = argv[2];
    using decoder_test::Wav;
    // Folder names under corpus must equal the target names in Targets(), where the replay looks
    // for seeds. With --all it also fails if a reader refuses one.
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
    // Decoding runs only if reading worked, and both share one error string, so one message serves
    // either failure.
    if (!engine::ReadFileBytes((assets / "ui/finger.png").string(), png, error) ||
        !engine::DecodeImage(png.data(), png.size(), image, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::string jpeg;
    // stb hands over the JPEG in pieces, each appended to the string passed as context. The lambda
    // captures nothing because stb takes a plain function pointer. The 4 matches the RGBA pixels,
    // and 80 is the quality.
    stbi_write_jpg_to_func(
        [](void* context, void* data, int size) {
            static_cast<std::string*>(context)->append(static_cast<const char*>(data), size);
        },
        &jpeg, image.width, image.height, 4, image.rgba.data(), 80);
    Write(fuzz / "corpus/texture/finger.jpg", jpeg);
    Write(fuzz / "corpus/model/meshopt_quad.glb", MeshoptQuad());
#ifdef NESTWORK_HAVE_DRACO
    Write(fuzz / "corpus/model/draco_quad.glb", DracoQuad());
#endif
    return 0;
}
