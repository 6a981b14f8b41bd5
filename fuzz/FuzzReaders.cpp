#include "fuzz/FuzzReaders.h"

#include <stdlib.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetLoaders.h"
#include "engine/assets/Font.h"
#include "engine/assets/FontFace.h"
#include "engine/assets/GltfModel.h"
#include "engine/assets/GltfReader.h"
#include "engine/assets/ImageDecode.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/JsonFile.h"
#include "engine/assets/SceneReader.h"
#include "engine/assets/SoundFile.h"
#include "engine/assets/Template.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/FontAtlas.h"
#include "game/GameTypes.h"
#include "sdk/analytics/Analytics.h"
#include "sdk/analytics/RemoteConfig.h"
#include "template/data/LevelData.h"
#include "template/sdk/RemoteParameters.h"
#include "template/sdk/Services.h"
#include "template/store/PreferenceArrays.h"

namespace nestwork_fuzz {
namespace {

// The engine every input is read in, made on first use and kept to the end of the process (the
// type registry it reads is a static that may go first at exit); its data folder is removed then.
class World {
public:
    static World& Get() {
        static World* world = new World;
        return *world;
    }
    engine::Engine& E() { return *_engine; }
    engine::AssetDatabase& Db() { return _engine->GetSystem<engine::AssetDatabase>(); }
    // Forgets what the last input logged (the log keeps every record in memory) and destroys
    // every object it left in the active scene.
    void Reset() {
        // By reference: destroying one root may destroy others (OnDestroy of its components).
        const std::vector<engine::GameObject*>& roots = _engine->ActiveScene().RootObjects();
        std::vector<engine::Ref<engine::GameObject>> left(roots.begin(), roots.end());
        for (const engine::Ref<engine::GameObject>& root : left)
            if (root) _engine->DestroyImmediate(root.Get());
        _engine->LogRecords().Clear();
    }

private:
    World() {
        RegisterGameTypes();
        engine::Log::SetConsoleEnabled(false);
        std::string pattern = (std::filesystem::temp_directory_path() / "nestwork_fuzz_XXXXXX").string();
        if (::mkdtemp(pattern.data())) _folder = pattern;
        _engine.emplace(engine::EngineOptions{.dataFolder = _folder, .headless = true, .seed = 1});
        std::atexit([] {
            std::error_code ec;
            if (!Get()._folder.empty()) std::filesystem::remove_all(Get()._folder, ec);
        });
    }
    std::string _folder;
    std::optional<engine::Engine> _engine;
};

std::string Text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// ---- JSON documents ----

bool Scene(const uint8_t* data, size_t size) {
    World& w = World::Get();
    nlohmann::ordered_json doc;
    std::string error;
    bool ok = engine::ParseJson(Text(data, size), doc, error);
    if (ok) {
        engine::SceneReader reader(w.Db(), "fuzz/input.scene.json");
        engine::LoadError loadError;
        ok = reader.ReadScene(doc, w.E().ActiveScene(), loadError);
    }
    w.Reset();
    return ok;
}

bool TemplateFile(const uint8_t* data, size_t size) {
    World& w = World::Get();
    nlohmann::ordered_json doc;
    std::string error;
    bool ok = false;
    if (engine::ParseJson(Text(data, size), doc, error)) {
        std::unique_ptr<engine::Asset> asset =
            engine::TemplateFromJson(w.Db(), "fuzz/input.template.json", doc, error);
        if (auto* t = dynamic_cast<engine::Template*>(asset.get()); t && t->Root()) {
            // Instantiated once, as a level or a spawner would, then gone with its prototype.
            ok = engine::Instantiate(*t) != nullptr;
            w.E().DestroyImmediate(t->Root());
        }
    }
    w.Reset();
    return ok;
}

// A JSON asset read by one of the loaders' document readers.
template <std::unique_ptr<engine::Asset> (*FromJson)(engine::AssetDatabase&, const std::string&,
                                                     const nlohmann::ordered_json&, std::string&)>
bool JsonAsset(const uint8_t* data, size_t size) {
    World& w = World::Get();
    nlohmann::ordered_json doc;
    std::string error;
    const bool ok = engine::ParseJson(Text(data, size), doc, error) &&
                    FromJson(w.Db(), "fuzz/input.json", doc, error) != nullptr;
    w.Reset();
    return ok;
}

// Level data as the level manager uses it: read, then its level built from the prefab it names.
bool LevelDataFile(const uint8_t* data, size_t size) {
    World& w = World::Get();
    nlohmann::ordered_json doc;
    std::string error;
    bool ok = false;
    if (engine::ParseJson(Text(data, size), doc, error)) {
        std::unique_ptr<engine::Asset> asset =
            engine::DataAssetFromJson(w.Db(), "fuzz/input.asset.json", doc, error);
        if (auto* level = dynamic_cast<TamberTemplate::Data::LevelData*>(asset.get());
            level && level->levelPrefab)
            ok = engine::Instantiate(*level->levelPrefab) != nullptr;
    }
    w.Reset();
    return ok;
}

// A remote-configuration file: every lookup the game makes, and the remote parameters overridden
// from it (with their range checks).
bool RemoteConfigFile(const uint8_t* data, size_t size) {
    World& w = World::Get();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    sdk::RemoteConfig& config = TamberTemplate::SDK::Services::Analytics().Remote();
    const bool ok = config.LoadText(text, "fuzz input");
    if (ok) {
        for (const char* key : {"adv_enabled", "intersitital_start_level", "interstitial_n_level",
                                "interstitial_mute_time", "banner_active", "all_items_are_unlocked",
                                "level_funnel", "cradleMoveSpeed", "isDebugMode", "repeat_level_start", ""}) {
            config.GetString(key, "default");
            config.GetInt(key, 2);
            config.GetFloat(key, 2.5f);
            config.GetDouble(key, 30.0);
            config.GetBool(key, true);
        }
        engine::GameObject* go = w.E().ActiveScene().CreateObject("RemoteParameters");
        go->AddComponent<TamberTemplate::SDK::RemoteParameters>();  // overrides its fields as it wakes
        TamberTemplate::SDK::RemoteParameters::RemoteConfigData().Clear();
    }
    w.Reset();
    return ok;
}

// The store's saved string arrays (unlocked, rejected and active items): decoded, and what decodes
// saved again must read back the same, or a save would change the player's items.
bool StringArray(const uint8_t* data, size_t size) {
    using TamberTemplate::Store::PreferenceArrays;
    std::vector<std::string> items;
    if (PreferenceArrays::Decode(std::string_view(reinterpret_cast<const char*>(data), size), items) !=
        PreferenceArrays::DecodeResult::Ok)
        return false;
    std::vector<std::string> again;
    if (PreferenceArrays::Decode(PreferenceArrays::Encode(items), again) !=
            PreferenceArrays::DecodeResult::Ok ||
        again != items)
        __builtin_trap();
    return true;
}

// ---- binary files ----

// A font file through the atlas that bakes it, and a line of text laid out with its kerning.
bool FontFile(const uint8_t* data, size_t size) {
    engine::FontAtlas atlas;
    std::string error;
    if (!atlas.Build(std::vector<uint8_t>(data, data + size), error)) return false;
    engine::DrawList2D list;
    atlas.AddText(list, "AVAWAY Ta, fi\xE2\x80\x94\xE2\x82\xAC?", {0, 0}, 17.0f, engine::Color::White());
    atlas.MeasureWidth("Hello, world", 9.0f);
    return true;
}

// A glTF model (.gltf or .glb bytes) read as the asset database reads models/*.gltf (files it
// names are looked up beside it in the game's models folder), instantiated once, then gone with
// its prototype.
bool ModelFile(const uint8_t* data, size_t size) {
    World& w = World::Get();
    std::string error;
    std::unique_ptr<engine::GltfModel> model =
        engine::GltfReader::ReadMemory(w.Db(), "models/fuzz_input.gltf", data, size, error);
    bool ok = false;
    if (model && model->Root()) {
        ok = engine::Instantiate(*model) != nullptr;
        w.E().DestroyImmediate(model->Root());
    }
    w.Reset();
    return ok;
}

bool TextureFile(const uint8_t* data, size_t size) {
    engine::DecodedImage image;
    std::string error;
    return engine::DecodeImage(data, size, image, error);
}

bool WavFile(const uint8_t* data, size_t size) {
    engine::SoundInfo info;
    std::string error;
    return engine::ReadWavInfo(data, size, info, error);
}

// The checks of the loader, then a whole decode of what passed, as the mixer would do it.
bool OggFile(const uint8_t* data, size_t size) {
    engine::SoundInfo info;
    std::string error;
    if (!engine::ReadOggInfo(data, size, info, error)) return false;
    struct Source {
        const uint8_t* data;
        size_t size, at;
    } source{data, size, 0};
    const ov_callbacks callbacks{
        [](void* out, size_t each, size_t count, void* s) -> size_t {
            auto* src = static_cast<Source*>(s);
            const size_t n = each ? std::min(count, (src->size - src->at) / each) : 0;
            if (n) std::memcpy(out, src->data + src->at, n * each);
            src->at += n * each;
            return n;
        },
        nullptr, nullptr, nullptr};  // not seekable: decoded front to back, as it streams
    OggVorbis_File file;
    if (ov_open_callbacks(&source, &file, nullptr, 0, callbacks) < 0) return true;
    char buffer[4096];
    int section = 0;
    int64_t decoded = 0;
    const int64_t limit = (info.samples + 8192) * info.channels * 2;
    for (long n; (n = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &section)) != 0 && decoded <= limit;)
        if (n > 0) decoded += n;
    ov_clear(&file);
    return true;
}

}  // namespace

const std::vector<Target>& Targets() {
    static const std::vector<Target> targets = {
        {"scene", "a scene file (*.scene.json), read and woken", Scene},
        {"template", "a template file (*.template.json), read and instantiated", TemplateFile},
        {"material", "a material file (*.material.json)", JsonAsset<engine::MaterialFromJson>},
        {"data_asset", "a data asset (*.asset.json) of any registered type",
         JsonAsset<engine::DataAssetFromJson>},
        {"level_data", "a level's data asset, and the level built from it", LevelDataFile},
        {"font_description", "a font description (*.font.json)", JsonAsset<engine::FontFromJson>},
        {"remote_config", "a remote-configuration file and every lookup the game makes", RemoteConfigFile},
        {"string_array", "a saved string array of the store, decoded and saved again", StringArray},
        {"font", "a TrueType/OpenType font, baked into an atlas and laid out", FontFile},
        {"texture", "a PNG or JPEG image", TextureFile},
        {"model", "a glTF 2.0 model (.gltf or .glb), read and instantiated", ModelFile},
        {"wav_clip", "a WAV sound's headers", WavFile},
        {"ogg_clip", "an Ogg Vorbis sound, checked and then decoded whole", OggFile},
    };
    return targets;
}

const Target* FindTarget(std::string_view name) {
    for (const Target& t : Targets())
        if (name == t.name) return &t;
    return nullptr;
}

}  // namespace nestwork_fuzz
