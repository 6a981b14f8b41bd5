// The asset database: loading by path, caching, typed look-ups, path rules, and each asset kind.
#include <stb/stb_image_write.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "AssetsTestFixture.h"
#include "engine/assets/AudioClip.h"
#include "engine/assets/Font.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Material.h"
#include "engine/assets/Template.h"
#include "engine/assets/Texture.h"
#include "engine/audio/AudioSource.h"

using namespace engine;
using namespace reflect_test;

namespace {

// A PCM WAV file: a LIST chunk before "fmt " and an odd-sized chunk test the chunk walk.
std::string WavBytes(int channels, int rate, int bitsPerSample, int frames) {
    std::string out;
    // Appends the number's four bytes as they lie in memory. That matches the little-endian order
    // of the RIFF format only on a little-endian host.
    auto u32 = [&](uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.append(reinterpret_cast<const char*>(&v), 2); };
    // Bytes in one frame, one sample for each channel: 2 channels of 16 bits give 4. The division
    // is in whole numbers, so bitsPerSample has to be a multiple of 8.
    const int block = channels * bitsPerSample / 8;
    const uint32_t dataSize = static_cast<uint32_t>(frames * block);
    out += "RIFF";
    // The RIFF size counts everything after itself: "WAVE", the LIST chunk with its pad byte, the
    // "fmt " chunk and the data chunk. For 44100 bytes of samples that is 4 + 12 + 24 + 44108 =
    // 44148.
    u32(4 + (8 + 3 + 1) + (8 + 16) + (8 + dataSize));
    out += "WAVE";
    out += "LIST";
    // The declared size leaves out the pad byte. A reader that steps on by 3 instead of 4 lands on
    // the pad and misses "fmt ".
    u32(3);
    out += "abc";
    out.push_back('\0');  // pad byte of the odd chunk
    out += "fmt ";
    u32(16);
    u16(1);
    u16(static_cast<uint16_t>(channels));
    u32(static_cast<uint32_t>(rate));
    // Bytes per second: 22050 frames of 4 bytes make 88200.
    u32(static_cast<uint32_t>(rate * block));
    u16(static_cast<uint16_t>(block));
    u16(static_cast<uint16_t>(bitsPerSample));
    out += "data";
    // This size field sits directly before the samples, which end the file. The test of unknown
    // data sizes counts back from the end to overwrite it, so nothing may be appended after the
    // samples.
    u32(dataSize);
    out.append(dataSize, '\0');
    return out;
}

// Adds nothing to the fixture but a suite name. GoogleTest builds a new fixture object for each
// test, so each one starts with its own engine and database, and no cached asset carries over from
// one test to another.
class AssetDatabaseTest : public AssetsTest {};

TEST_F(AssetDatabaseTest, TexturesLoadAndAreCachedByNormalisedPath) {
    // Four RGBA pixels, row by row: red and half-transparent green on top, then blue and an
    // arbitrary colour. All four differ, so a swapped axis, a flipped image or a lost alpha would
    // show up in the pixel checks.
    const uint8_t pixels[] = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 255, 10, 20, 30, 40};
    std::filesystem::create_directories(root / "textures");
    // The last argument is the length of a row in bytes, 2 pixels of 4 bytes. The writer does not
    // create folders, hence the call before it.
    ASSERT_TRUE(stbi_write_png((root / "textures/tiny.png").c_str(), 2, 2, 4, pixels, 8));
    Texture* t = Db().Load<Texture>("textures/tiny.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Width(), 2);
    EXPECT_EQ(t->Height(), 2);
    // Pixel (1, 0) is bytes 4 to 7 of the array and (1, 1) is bytes 12 to 15, so row 0 is the
    // first row of the image.
    EXPECT_EQ(t->GetPixel(1, 0), Color::FromBytes(0, 255, 0, 128));
    EXPECT_EQ(t->GetPixel(1, 1), Color::FromBytes(10, 20, 30, 40));
    EXPECT_EQ(t->Path(), "textures/tiny.png");
    EXPECT_EQ(t->Name(), "tiny");
    // Another spelling of the same path has to give the very same object. The count of 1 below
    // confirms that it made no second cache entry.
    EXPECT_EQ(Db().Load("./textures//tiny.png"), t);
    EXPECT_EQ(Db().Find("textures/tiny.png"), t);
    EXPECT_EQ(Db().CachedCount(), 1u);
    // A typed look-up of the wrong type fails with a message.
    std::string error;
    // The texture is already cached here, so the type is checked against the asset that was found
    // and not only when a file is read.
    EXPECT_EQ(Db().Load<Material>("textures/tiny.png", &error), nullptr);
    EXPECT_EQ(error, "asset 'textures/tiny.png' is a Texture, not a Material");
    Write("textures/broken.png", "not a png");
    EXPECT_EQ(Db().Load<Texture>("textures/broken.png", &error), nullptr);
    EXPECT_NE(error.find("textures/broken.png: cannot read image"), std::string::npos);
}

TEST_F(AssetDatabaseTest, PathsMustStayInsideTheAssetsFolder) {
    // Each entry breaks a different rule: empty, absolute, climbing out at once, climbing out
    // after entering a folder ("a/../../b.png" goes down one and up two), a backslash, a drive
    // letter, and a path with nothing left once "." is dropped.
    const char* refused[] = {"",         "/etc/passwd", "../outside.png", "a/../../b.png", "textures\\x.png",
                             "C:/x.png", "./"};
    for (const char* path : refused) {
        SCOPED_TRACE(path);
        std::string error;
        EXPECT_EQ(Db().Load(path, &error), nullptr);
        EXPECT_FALSE(error.empty());
    }
    std::string normalised, error;
    // The "." segment and the empty one between the two slashes are dropped, and the rest is
    // joined with single slashes.
    ASSERT_TRUE(AssetDatabase::NormalisePath("a/./b//c.png", normalised, error));
    EXPECT_EQ(normalised, "a/b/c.png");
    // Without an error out-parameter the failure is logged.
    EXPECT_EQ(Db().Load("nothing/here.png"), nullptr);
    EXPECT_TRUE(e.LogRecords().Contains(LogLevel::Error, "missing asset 'nothing/here.png'"));
}

TEST_F(AssetDatabaseTest, AudioClipLengthsAreKnownWithoutADevice) {
    // 11025 frames at 22050 Hz last 11025 / 22050 = 0.5 s. Samples() counts frames, so the second
    // channel does not double it.
    Write("sounds/pop.wav", WavBytes(2, 22050, 16, 11025));
    AudioClip* clip = Db().Load<AudioClip>("sounds/pop.wav");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->Frequency(), 22050);
    EXPECT_EQ(clip->Samples(), 11025);
    EXPECT_FLOAT_EQ(clip->Length(), 0.5f);
    EXPECT_FALSE(clip->FilePath().empty());
    // Has the RIFF and WAVE marks, but the four bytes that follow are too few for a chunk header,
    // which takes eight. The .ogg file below likewise has only the right first letters.
    Write("sounds/bad.wav", "RIFF0000WAVEjunk");
    Write("sounds/bad.ogg", "OggS but not really");
    std::string error;
    EXPECT_EQ(Db().Load<AudioClip>("sounds/bad.wav", &error), nullptr);
    EXPECT_NE(error.find("damaged WAV file"), std::string::npos);
    EXPECT_EQ(Db().Load<AudioClip>("sounds/bad.ogg", &error), nullptr);
    EXPECT_NE(error.find("not an OGG Vorbis file"), std::string::npos);
    // A clip made from numbers alone, with no file: 44100 samples at 44100 Hz last one second.
    EXPECT_FLOAT_EQ(AudioClip(44100, 1, 44100).Length(), 1.0f);
}

TEST_F(AssetDatabaseTest, AWavOfUnknownDataSizeLastsAsLongAsItsBytesAndOneDeclaringMoreIsRefused) {
    // 2000 frames of 16-bit mono at 8000 Hz: 4000 bytes of data, 0.25 s. A streaming recorder
    // leaves the size "unknown" (0xFFFFFFFF): the sound is the bytes that are there. A file that
    // declares more than it holds is damaged (cut short): refused, not played hours long.
    struct Case {
        // The value written over the size field of the data chunk. The samples themselves stay at
        // 4000 bytes.
        uint32_t declared;
        bool loads;
    };
    // The "unknown" mark, the true size, and ten times the true size.
    const Case cases[] = {{0xFFFFFFFFu, true}, {4000u, true}, {40000u, false}};
    for (int i = 0; i < 3; ++i) {
        std::string bytes = WavBytes(1, 8000, 16, 2000);
        // The samples are the last 4000 bytes and their size is the 4 bytes before them. The file
        // has 4056 bytes, so this writes at offset 52. A change to the frame count or format above
        // must change the 4000 too.
        std::memcpy(&bytes[bytes.size() - 4000 - 4], &cases[i].declared, 4);
        // Each case needs a path of its own: a clip that loaded is cached, and a shared path would
        // hand the first clip to the later cases.
        const std::string path = "sounds/stream" + std::to_string(i) + ".wav";
        Write(path, bytes);
        std::string error;
        AudioClip* clip = Db().Load<AudioClip>(path, &error);
        if (!cases[i].loads) {
            EXPECT_EQ(clip, nullptr) << cases[i].declared;
            EXPECT_NE(error.find("declares"), std::string::npos) << error;
            continue;
        }
        ASSERT_NE(clip, nullptr) << cases[i].declared << ": " << error;
        // Both loading cases give the same result: 4000 bytes at 2 bytes a sample are 2000
        // samples, and 2000 / 8000 is 0.25 s.
        EXPECT_EQ(clip->Samples(), 2000) << cases[i].declared;
        EXPECT_FLOAT_EQ(clip->Length(), 0.25f);
    }
}

TEST_F(AssetDatabaseTest, ASoundThatCannotBeReadLeavesItsFieldSilentWithOneErrorAndTheFileLoads) {
    Write("sounds/broken.wav", "RIFF0000WAVEjunk");
    Write("scenes/s.scene.json", R"({"objects": [
        {"name": "A", "components": [{"type": "AudioSource", "fields": {"clip": "sounds/broken.wav"}}]},
        {"name": "B", "components": [{"type": "AudioSource", "fields": {"clip": "sounds/broken.wav"}}]},
        {"name": "C", "components": [{"type": "AudioSource", "fields": {"clip": "sounds/missing.wav"}}]}]})");
    // An empty string means that the scene loaded, although none of its three sounds can be read.
    EXPECT_EQ(Load("scenes/s.scene.json"), "");
    for (const char* name : {"A", "B", "C"}) {
        ASSERT_NE(Find(name), nullptr) << name;
        EXPECT_EQ(Find(name)->GetComponent<AudioSource>()->clip.Get(), nullptr) << name;
    }
    // A and B both name the broken file, yet it is reported once. An error for each use would make
    // this count 2.
    EXPECT_EQ(e.LogRecords().Count(LogLevel::Error, "sounds/broken.wav"), 1);
    EXPECT_EQ(e.LogRecords().Count(LogLevel::Error, "sounds/missing.wav"), 1);
    EXPECT_TRUE(e.LogRecords().Contains(LogLevel::Error, "that sound stays silent"));
    // Other assets are not optional: a missing texture still fails its file.
    Write(
        "scenes/t.scene.json",
        R"({"objects": [{"name": "D", "components": [{"type": "Image", "fields": {"sprite": "nothing.png"}}]}]})");
    // The same kind of fault in an Image's sprite fails the whole load, and the returned text
    // names the file that is missing.
    EXPECT_NE(Load("scenes/t.scene.json").find("nothing.png"), std::string::npos);
}

TEST_F(AssetDatabaseTest, FontsAreDataWithADefaultSize) {
    // "systemFile" names a font installed on the machine and not one in the assets folder, so this
    // test needs the DejaVu fonts to be present.
    Write("fonts/body.font.json", R"({"systemFile": "dejavu/DejaVuSans.ttf", "size": 40})");
    Font* font = Db().Load<Font>("fonts/body.font.json");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->Size(), 40);
    EXPECT_GT(font->Data().size(), 1000u);
    // The description gives no family name and the file name has no space in it, so this cannot
    // have been copied from either.
    EXPECT_EQ(font->FamilyName(), "DejaVu Sans");
    Write("fonts/fake.ttf", "not a font at all");
    // The ".." rule holds for system fonts too, and is reported in the same words as for an asset
    // path.
    Write("fonts/escape.font.json", R"({"systemFile": "../../../etc/passwd"})");
    std::string error;
    EXPECT_EQ(Db().Load<Font>("fonts/fake.ttf", &error), nullptr);
    EXPECT_NE(error.find("is not a TrueType or OpenType font"), std::string::npos);
    EXPECT_EQ(Db().Load<Font>("fonts/escape.font.json", &error), nullptr);
    EXPECT_NE(error.find("leaves the assets folder"), std::string::npos);
}

TEST_F(AssetDatabaseTest, TruncatedFontFilesAreRefusedBeforeTheyAreRead) {
    std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Stops the test when the font is not installed. The string would then be empty, the cuts
    // would mean nothing, and whole.size() - 1 below would wrap round to a huge number.
    ASSERT_GT(whole.size(), 4096u);
    // Cut inside the header, inside the table directory, and after it (tables run past the end).
    for (size_t cut : {size_t{1}, size_t{15}, size_t{40}, size_t{4096}, whole.size() - 1}) {
        // A font file opens with a 12-byte header followed by 16-byte table records, so 1 falls in
        // the header, 15 in the first record and 40 in the second. The last cut lacks a single
        // byte, which is enough to be refused.
        SCOPED_TRACE(cut);
        // The same path is rewritten on each round. That works because a failed load is not
        // cached, so the next load reads the new bytes.
        Write("fonts/cut.ttf", whole.substr(0, cut));
        std::string error;
        EXPECT_EQ(Db().Load<Font>("fonts/cut.ttf", &error), nullptr);
        EXPECT_NE(error.find("is not a TrueType or OpenType font"), std::string::npos) << error;
    }
    Write("fonts/whole.ttf", whole);
    // The uncut bytes load, which shows that the refusals above came from the cutting and not from
    // this font.
    EXPECT_NE(Db().Load<Font>("fonts/whole.ttf"), nullptr);
}

TEST_F(AssetDatabaseTest, MaterialsReadEveryProperty) {
    // Puts the texture into the cache under the path the material names, so no PNG file is needed.
    // It has to happen before the material loads, since the references are resolved then.
    Db().Add("textures/wood.png", std::make_unique<Texture>(1, 1, std::vector<uint8_t>{0, 0, 0, 255}));
    Write("materials/wood.material.json",
          R"({"shader": "Unlit", "color": "#FF8000", "mainTexture": "textures/wood.png",
        "mainTextureScale": [2, 3], "renderQueue": 3000, "keywords": ["_EMISSION"],
        "floats": {"_Glossiness": 0.25}, "ints": {"_Mode": 2}, "colors": {"_EmissionColor": [1, 0, 0]},
        "textures": {"_BumpMap": "textures/wood.png"}})");
    Material* m = Db().Load<Material>("materials/wood.material.json");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->shader, "Unlit");
    // The hex colour gives no alpha, so the result is opaque: FF, 80 and 00 are 255, 128 and 0.
    EXPECT_EQ(m->color, Color::FromBytes(255, 128, 0));
    // "_Color" and "_MainTex" reach the same values as the members color and mainTexture. Code
    // that sets one has to be seen through the other.
    EXPECT_EQ(m->GetColor("_Color"), m->color);
    EXPECT_EQ(m->mainTexture.Get(), Db().Find("textures/wood.png"));
    EXPECT_EQ(m->GetTexture("_MainTex"), m->mainTexture.Get());
    EXPECT_EQ(m->mainTextureScale, glm::vec2(2, 3));
    EXPECT_EQ(m->renderQueue, Material::QUEUE_TRANSPARENT);
    EXPECT_TRUE(m->IsKeywordEnabled("_EMISSION"));
    EXPECT_FLOAT_EQ(m->GetFloat("_Glossiness"), 0.25f);
    EXPECT_EQ(m->GetInt("_Mode"), 2);
    // Three numbers are enough for a colour; alpha is then 1.
    EXPECT_EQ(m->GetColor("_EmissionColor"), Color(1, 0, 0, 1));
    EXPECT_EQ(m->GetTexture("_BumpMap"), m->mainTexture.Get());
    // The second argument is what an unset property returns.
    EXPECT_FLOAT_EQ(m->GetFloat("_Missing", 7.0f), 7.0f);
    // A clone can be changed without touching the material it came from. It has no path, so it
    // does not pass for the cached asset.
    auto copy = m->Clone();
    copy->SetColor("_Color", Color::Black());
    EXPECT_EQ(m->color, Color::FromBytes(255, 128, 0));
    EXPECT_TRUE(copy->Path().empty());

    // The error has to lead to the exact entry: the group "floats", then the property in it.
    Write("materials/bad.material.json", R"({"floats": {"_Glossiness": "shiny"}})");
    std::string error;
    EXPECT_EQ(Db().Load<Material>("materials/bad.material.json", &error), nullptr);
    EXPECT_EQ(error,
              "materials/bad.material.json: field 'floats._Glossiness': expected a number, got a string");
}

TEST_F(AssetDatabaseTest, DataAssetsNameTheirTypeAndReferenceTemplates) {
    Write("templates/wave.template.json", R"({"root": {"name": "Wave"}})");
    // Two ways to point at a template: a field that holds a template takes the plain path, while a
    // field that holds an object takes {"template": path} and gets the template's root.
    Write("levels/garden.asset.json", R"({"type": "LevelData", "fields": {"title": "Garden", "moves": 12,
        "waves": [{"hp": 2}, {"hp": 3, "tags": ["boss"]}],
        "prefab": "templates/wave.template.json", "prefabRoot": {"template": "templates/wave.template.json"}}})");
    LevelData* level = Db().Load<LevelData>("levels/garden.asset.json");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->title, "Garden");
    EXPECT_EQ(level->moves, 12);
    ASSERT_EQ(level->waves.size(), 2u);
    EXPECT_EQ(level->waves[1].tags, std::vector<std::string>{"boss"});
    ASSERT_NE(level->prefab.Get(), nullptr);
    // The object field points at the template's own root, not at a copy, and both fields share one
    // loaded template.
    EXPECT_EQ(level->prefabRoot.Get(), level->prefab->Root());
    EXPECT_EQ(level->TypeName(), "LevelData");

    struct Bad {
        const char* text;
        const char* error;
    };
    // A type that does not exist, a type that exists but is a component, a fraction for a whole
    // number, and an object id, which means nothing in a file without objects.
    const Bad bad[] = {
        {R"({"type": "NoSuchData"})",
         "levels/bad.asset.json: component 'NoSuchData': unknown asset type 'NoSuchData'"},
        {R"({"type": "Receiver"})",
         "levels/bad.asset.json: component 'Receiver': 'Receiver' is not a data asset type"},
        {R"({"type": "LevelData", "fields": {"moves": 1.5}})",
         "levels/bad.asset.json: component 'LevelData', field 'moves': expected an integer, got 1.5"},
        {R"({"type": "LevelData", "fields": {"prefabRoot": {"ref": 1}}})",
         "levels/bad.asset.json: component 'LevelData', field 'prefabRoot': a data asset has no object ids: "
         "point at "
         "templates with {\"template\": path}"},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.text);
        // One file name serves all the cases, since a failed load leaves nothing in the cache to
        // be returned for the next.
        Write("levels/bad.asset.json", b.text);
        std::string error;
        EXPECT_EQ(Db().Load("levels/bad.asset.json", &error), nullptr);
        EXPECT_EQ(error, b.error);
    }
}

// A template a field names is read and checked at once, but built (its objects made, the templates
// and models it names loaded) when it is first used: a level's content when the level loads.
TEST_F(AssetDatabaseTest, ATemplateAFieldNamesIsBuiltWhenFirstUsed) {
    // Rock is named only from inside Wave. Whether it is in the cache therefore tells whether Wave
    // has been built.
    Write("templates/rock.template.json", R"({"root": {"name": "Rock"}})");
    Write("templates/wave.template.json", R"({"root": {"name": "Wave", "children": [
        {"template": "templates/rock.template.json"}]}})");
    Write("levels/garden.asset.json",
          R"({"type": "LevelData", "fields": {"prefab": "templates/wave.template.json"}})");
    LevelData* level = Db().Load<LevelData>("levels/garden.asset.json");
    ASSERT_NE(level, nullptr);
    ASSERT_NE(level->prefab.Get(), nullptr);
    // These checks have to come before any use of the template. BuiltRoot() looks without
    // building, whereas Root() would build it and spoil the checks that follow.
    EXPECT_TRUE(level->prefab->IsDeferred());
    EXPECT_EQ(level->prefab->BuiltRoot(), nullptr);
    EXPECT_EQ(Db().Find("templates/rock.template.json"), nullptr) << "what it names waits with it";
    // Template objects live in a scene of their own. An empty one shows that none has been made
    // yet.
    EXPECT_EQ(Db().TemplateScene().ObjectCount(), 0);

    // The first use: this builds Wave, which loads Rock, and then copies the result into the game.
    GameObject* copy = Instantiate(*level->prefab.Get());
    ASSERT_NE(copy, nullptr);
    // Only the root of the copy gets the "(Clone)" ending; the child keeps its name.
    EXPECT_EQ(copy->Name(), "Wave(Clone)");
    ASSERT_EQ(copy->ChildCount(), 1);
    EXPECT_EQ(copy->Child(0)->Name(), "Rock");
    EXPECT_FALSE(level->prefab->IsDeferred());
    EXPECT_NE(Db().Find("templates/rock.template.json"), nullptr);
    EXPECT_EQ(Db().TemplateOf(*level->prefab->Root()), level->prefab.Get());
    // An ordinary load finds the template that the field brought in, so deferred and full loading
    // share one cache entry.
    EXPECT_EQ(Db().Load<Template>("templates/wave.template.json"), level->prefab.Get())
        << "one asset, cached";
}

TEST_F(AssetDatabaseTest, ADeferredTemplatesFaultsAreReportedWhenTheyCanBeFound) {
    // Not JSON, or no file: the data asset does not load, as before.
    Write("templates/broken.template.json", R"({"root": {"name": 1e400}})");
    Write("levels/broken.asset.json",
          R"({"type": "LevelData", "fields": {"prefab": "templates/broken.template.json"}})");
    std::string error;
    EXPECT_EQ(Db().Load("levels/broken.asset.json", &error), nullptr);
    EXPECT_NE(error.find("templates/broken.template.json: not valid JSON: number overflow parsing '1e400'"),
              std::string::npos)
        << error;
    // The message names the data asset as well as the template, so the reader can tell which file
    // led to the broken one.
    EXPECT_NE(error.find("levels/broken.asset.json"), std::string::npos) << error;
    Write("levels/missing.asset.json",
          R"({"type": "LevelData", "fields": {"prefab": "templates/none.template.json"}})");
    EXPECT_EQ(Db().Load("levels/missing.asset.json", &error), nullptr);
    EXPECT_NE(error.find("missing asset 'templates/none.template.json'"), std::string::npos) << error;

    // A template whose field names itself is a cycle, found while it loads.
    Write("templates/self.template.json", R"({"root": {"name": "Self", "components": [
        {"type": "AllKinds", "fields": {"crate": "templates/self.template.json"}}]}})");
    EXPECT_EQ(Db().Load("templates/self.template.json", &error), nullptr);
    EXPECT_NE(error.find("template cycle: templates/self.template.json -> templates/self.template.json"),
              std::string::npos)
        << error;
    // A template that failed part-way must not stay in the cache, where later loads would find it
    // half made.
    EXPECT_EQ(Db().Find("templates/self.template.json"), nullptr);

    // JSON that does not make objects: found when the template is used, which then gets nothing.
    Write("templates/odd.template.json", R"({"root": {"name": "Odd", "components": [{"type": "NoSuch"}]}})");
    Write("levels/odd.asset.json",
          R"({"type": "LevelData", "fields": {"prefab": "templates/odd.template.json"}})");
    // The data asset loads, because the template's text is valid JSON and its component types are
    // not looked up until it is built.
    LevelData* odd = Db().Load<LevelData>("levels/odd.asset.json");
    ASSERT_NE(odd, nullptr);
    // Root() sets off the build, which fails and gives null. The log checks below depend on this
    // call having run first.
    EXPECT_EQ(odd->prefab->Root(), nullptr);
    EXPECT_TRUE(e.LogRecords().Contains(LogLevel::Error, "templates/odd.template.json"));
    EXPECT_TRUE(e.LogRecords().Contains(LogLevel::Error, "the template stays empty"));
    // An empty template gives no copy, so callers have to be ready for null even when the field
    // itself is set.
    EXPECT_EQ(Instantiate(*odd->prefab.Get()), nullptr);
}

TEST_F(AssetDatabaseTest, AssetsMadeInCodeAreCachedUnderTheirPath) {
    // The database takes ownership through the unique_ptr and returns a plain pointer for
    // checking.
    Asset* added = Db().Add("generated/white.png",
                            std::make_unique<Texture>(1, 1, std::vector<uint8_t>{255, 255, 255, 255}));
    ASSERT_NE(added, nullptr);
    // No such file was written, so this can only come from the cache.
    EXPECT_EQ(Db().Load<Texture>("generated/white.png"), added);
    // A taken path is refused: the call returns null and logs the reason.
    EXPECT_EQ(Db().Add("generated/white.png", std::make_unique<Texture>()), nullptr);
    EXPECT_TRUE(e.LogRecords().Contains(LogLevel::Error, "asset path 'generated/white.png' is taken"));
    Texture bad;
    // 2 by 2 pixels of 4 bytes need 16 bytes; 3 are refused.
    EXPECT_FALSE(bad.SetPixels(2, 2, std::vector<uint8_t>(3)));
}

}  // namespace
