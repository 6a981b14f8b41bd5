// Textures' CPU copies: a file's pixels are checked at load and then kept on disk only, made
// again when asked for and released again; textures made in code keep theirs; one-byte (Alpha8)
// textures; the bytes are counted.
#include <stb/stb_image_write.h>

#include <fstream>

#include "AssetsTestFixture.h"
#include "engine/core/FileBytes.h"
#include "engine/assets/Texture.h"
#include "engine/core/MemoryTally.h"
#include "engine/core/Format.h"

using namespace engine;

namespace {

class TexturePixels : public AssetsTest {
protected:
    // A 2 x 2 PNG under textures/.
    void WritePng(const std::string& name, const uint8_t (&pixels)[16]) {
        std::filesystem::create_directories(root / "textures");
        ASSERT_TRUE(stbi_write_png((root / "textures" / name).c_str(), 2, 2, 4, pixels, 8));
    }
    static int64_t CpuBytes() { return MemoryTally::Bytes(MemoryOwner::TexturesCpu); }
};

const uint8_t PIXELS[16] = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 255, 10, 20, 30, 40};

TEST_F(TexturePixels, FileTexturesKeepNoPixelsUntilAskedAndCanLetThemGoAgain) {
    WritePng("tiny.png", PIXELS);
    const int64_t before = CpuBytes();
    Texture* t = Db().Load<Texture>("textures/tiny.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Width(), 2);
    EXPECT_FALSE(t->PixelsInMemory()) << "checked at load, then left in the file";
    EXPECT_EQ(CpuBytes(), before);
    const uint64_t version = t->Version();

    EXPECT_EQ(t->GetPixel(1, 1), Color::FromBytes(10, 20, 30, 40));  // decoded again
    EXPECT_TRUE(t->PixelsInMemory());
    EXPECT_EQ(t->Pixels().size(), 16u);
    EXPECT_EQ(CpuBytes(), before + 16);
    EXPECT_TRUE(t->ReleasePixels());
    EXPECT_FALSE(t->PixelsInMemory());
    EXPECT_EQ(CpuBytes(), before);
    EXPECT_EQ(t->Version(), version) << "the image did not change";
    EXPECT_EQ(t->GetPixel(0, 0), Color::FromBytes(255, 0, 0, 255));
}

TEST_F(TexturePixels, TexturesMadeInCodeKeepTheirPixels) {
    const int64_t before = CpuBytes();
    {
        Texture t(2, 2, std::vector<uint8_t>(std::begin(PIXELS), std::end(PIXELS)));
        EXPECT_EQ(CpuBytes(), before + 16);
        EXPECT_FALSE(t.ReleasePixels());
        EXPECT_EQ(t.GetPixel(1, 0), Color::FromBytes(0, 255, 0, 128));
        // New pixels replace a file's: the texture's own from then on.
        WritePng("tiny.png", PIXELS);
        Texture* file = Db().Load<Texture>("textures/tiny.png");
        ASSERT_NE(file, nullptr);
        ASSERT_TRUE(file->SetPixels(1, 1, {1, 2, 3, 4}));
        EXPECT_FALSE(file->ReleasePixels());
        EXPECT_EQ(file->GetPixel(0, 0), Color::FromBytes(1, 2, 3, 4));
    }
    EXPECT_EQ(CpuBytes(), before + 4) << "the destroyed texture's bytes are gone; the cached one's stay";
}

TEST_F(TexturePixels, AFileGoneAfterLoadingGivesNoPixelsAndOneError) {
    WritePng("tiny.png", PIXELS);
    Texture* t = Db().Load<Texture>("textures/tiny.png");
    ASSERT_NE(t, nullptr);
    std::filesystem::remove(root / "textures/tiny.png");
    EXPECT_TRUE(t->Pixels().empty());
    EXPECT_EQ(t->GetPixel(0, 0), Color::Clear());
    EXPECT_EQ(
        e.LogRecords().Count(LogLevel::Error, "Texture 'textures/tiny.png': its pixels cannot be made again"),
        1);
    // A file of another size in its place is refused the same way.
    WritePng("other.png", PIXELS);
    Texture* other = Db().Load<Texture>("textures/other.png");
    ASSERT_NE(other, nullptr);
    const uint8_t one[4] = {1, 2, 3, 4};
    ASSERT_TRUE(stbi_write_png((root / "textures/other.png").c_str(), 1, 1, 4, one, 4));
    EXPECT_TRUE(other->Pixels().empty());
    EXPECT_TRUE(e.LogRecords().Contains(LogLevel::Error, "Texture 'textures/other.png'"));
}

// A run that never draws reads a PNG's size only; the pixels, if ever asked for, are the file's,
// and a file that cannot be decoded is reported then. Images too large are still refused at load.
TEST_F(TexturePixels, ARunThatNeverDrawsReadsOnlyTheSizeOfAPng) {
    Db().SetImagesReadForSizeOnly(true);
    WritePng("tiny.png", PIXELS);
    Texture* t = Db().Load<Texture>("textures/tiny.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Width(), 2);
    EXPECT_EQ(t->Height(), 2);
    EXPECT_FALSE(t->PixelsInMemory());
    EXPECT_EQ(t->GetPixel(1, 1), Color::FromBytes(10, 20, 30, 40));
    EXPECT_TRUE(t->ReleasePixels()) << "the file stays its pixel source";

    // The header of a 2 x 2 PNG whose image data is cut off: its size loads, its pixels do not.
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(ReadFileBytes((root / "textures/tiny.png").string(), bytes, error));
    bytes.resize(40);
    std::ofstream((root / "textures/cut.png").string(), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    Texture* cut = Db().Load<Texture>("textures/cut.png");
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->Width(), 2);
    EXPECT_TRUE(cut->Pixels().empty());
    EXPECT_TRUE(
        e.LogRecords().Contains(LogLevel::Error, "Texture 'textures/cut.png': its pixels cannot be made"));

    // A header declaring 100000 x 1 pixels is refused at load (checked whole, as without the setting).
    bytes[16] = 0, bytes[17] = 1, bytes[18] = 0x86, bytes[19] = 0xa0, bytes[20] = 0, bytes[21] = 0,
    bytes[22] = 0, bytes[23] = 1;
    std::ofstream((root / "textures/huge.png").string(), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    std::string why;
    EXPECT_EQ(Db().Load<Texture>("textures/huge.png", &why), nullptr);
    EXPECT_NE(why.find("textures/huge.png"), std::string::npos) << why;
}

TEST_F(TexturePixels, AlphaTexturesHoldOneBytePerPixelAndReadAsWhite) {
    Texture t;
    EXPECT_FALSE(t.SetAlpha(2, 2, std::vector<uint8_t>(3)));
    ASSERT_TRUE(t.SetAlpha(2, 1, {0, 200}));
    EXPECT_EQ(t.Format(), TextureFormat::Alpha8);
    EXPECT_EQ(t.BytesPerPixel(), 1);
    EXPECT_EQ(t.GetPixel(1, 0), Color::FromBytes(255, 255, 255, 200));
    EXPECT_EQ(t.GetPixel(0, 0), Color::FromBytes(255, 255, 255, 0));
    // A generator as pixel source: released, then drawn again.
    t.SetPixelSource([](std::vector<uint8_t>& pixels, std::string&) {
        pixels = {7, 9};
        return true;
    });
    EXPECT_TRUE(t.ReleasePixels());
    EXPECT_EQ(t.GetPixel(1, 0).a, 9 / 255.0f);
    ASSERT_TRUE(t.SetPixels(1, 1, {1, 2, 3, 4}));
    EXPECT_EQ(t.Format(), TextureFormat::RGBA8);
}

}  // namespace
