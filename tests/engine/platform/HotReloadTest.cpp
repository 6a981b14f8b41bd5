// Hot reload through the file watcher: a file the game read changes on disk, and what was built
// from it is replaced within a second while the engine keeps stepping; a broken file keeps what
// the game had and shows its error.
#include "engine/platform/HotReload.h"

#include <chrono>
#include <thread>

#include "../assets/AssetsTestFixture.h"
#include "engine/assets/Material.h"
#include "engine/assets/Template.h"
#include "engine/assets/Texture.h"
#include "engine/core/GameObject.h"
#include "engine/gui/GuiSystem.h"
#include "engine/platform/Screenshot.h"

namespace {

using engine::platform::HotReload;
using reflect_test::AllKinds;
using reflect_test::LevelData;
using reflect_test::Linker;

// Edits asset files on disk while stepping the engine, and checks what the loaded assets, the
// reload listeners and the GUI overlay show afterwards. SetUp writes a chain in which the level
// data refers to a level template that copies a crate template, so one number in the crate file
// can be followed through both. A test loads what it needs first, then rewrites a file and steps
// with StepUntil until the change arrives. Loading comes first because files that were not read
// are not watched.
class HotReloadTest : public AssetsTest {
protected:
    void SetUp() override {
        AssetsTest::SetUp();
        Write("crate.template.json", Crate(1));
        Write("level.template.json", R"({"root": {"name": "Level", "children": [
  {"id": "a", "template": "crate.template.json", "name": "CrateA"},
  {"name": "Sign", "components": [{"type": "Linker", "fields": {"value": 7}}]}
]}})");
        Write("level.asset.json", R"({"type": "LevelData", "fields": {"title": "one", "prefab": "level.template.json"}})");
        Write("wood.material.json", R"({"color": [1, 0, 0, 1]})");
        reload = &e.GetSystem<HotReload>();
        // A short settle time leaves most of StepUntil's one second for the reload itself.
        reload->Watcher().SetSettleSeconds(0.05);
    }

    static std::string Crate(int value) {
        // The raw string stops right after "value": so the number can be inserted; the tail closes
        // fields, component, array, root and document.
        return R"({"root": {"name": "Crate", "components": [{"type": "Linker", "fields": {"value": )" +
               std::to_string(value) + "}}]}}";
    }

    // Steps frames (sleeping a little between them, as a running game does) until `done` or a
    // second has passed; the seconds it took.
    double StepUntil(const std::function<bool()>& done) {
        // Measured on the real clock because file changes settle in real time, whatever time step
        // the engine is given.
        const auto start = std::chrono::steady_clock::now();
        const auto end = start + std::chrono::seconds(1);
        // The condition is tested before each step, so one that already holds costs no frame; on a
        // timeout the result is at least 1.0.
        while (!done() && std::chrono::steady_clock::now() < end) {
            e.Step(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    // The Linker value of the level prototype's crate, through the level data's template.
    int CrateValue(LevelData& data) {
        // Walks from the data to the crate on every call instead of keeping pointers, since a
        // reload may replace the objects in between. A missing prefab or root gives -1, which
        // matches no value used here.
        engine::GameObject* root = data.prefab ? data.prefab->Root() : nullptr;
        engine::GameObject* crate = root ? root->transform()->Find("CrateA")->gameObject() : nullptr;
        return crate ? crate->GetComponent<Linker>()->value : -1;
    }

    HotReload* reload = nullptr;
};

TEST_F(HotReloadTest, AChangedTemplateRebuildsEveryAssetMadeFromIt) {
    engine::Ref<LevelData> data = Db().Load<LevelData>("level.asset.json");
    ASSERT_TRUE(data);
    ASSERT_EQ(CrateValue(*data), 1);
    std::vector<std::string> heard;
    // Keeps the paths of the latest call only, so the exact list checked below also requires the
    // whole chain to arrive in one report.
    Db().AddReloadListener([&](const std::vector<std::string>& paths) { heard = paths; });

    Write("crate.template.json", Crate(5));
    const double seconds = StepUntil([&] { return data && CrateValue(*data) == 5; });
    EXPECT_EQ(CrateValue(*data), 5) << "the level's copy of the crate was not rebuilt";
    // Also fails on a timeout, as StepUntil then returns 1.0 or more.
    EXPECT_LT(seconds, 1.0);
    // Each after what it is built from: the crate, the level template that copies it, the data.
    EXPECT_EQ(heard, (std::vector<std::string>{"crate.template.json", "level.template.json", "level.asset.json"}));
    EXPECT_EQ(data->Path(), "level.asset.json");
    EXPECT_EQ(Db().Find("crate.template.json")->Path(), "crate.template.json");
}

TEST_F(HotReloadTest, ABrokenFileKeepsWhatTheGameHadAndShowsItsErrorUntilFixed) {
    engine::Ref<LevelData> data = Db().Load<LevelData>("level.asset.json");
    ASSERT_EQ(CrateValue(*data), 1);

    // This is valid JSON with text where Linker's value is a number, so the failure comes from
    // reading the field and the message can name it.
    Write("crate.template.json", R"({"root": {"name": "Crate", "components": [{"type": "Linker", "fields": {"value": "many"}}]}})");
    StepUntil([&] { return !reload->Errors().empty(); });
    ASSERT_EQ(reload->Errors().count("crate.template.json"), 1u);
    // A reference into the error map, used only before the file is written again; later checks
    // look the entry up anew.
    const std::string& message = reload->Errors().at("crate.template.json");
    EXPECT_NE(message.find("crate.template.json"), std::string::npos) << message;
    EXPECT_NE(message.find("'value'"), std::string::npos) << message;
    EXPECT_TRUE(e.LogRecords().Contains(engine::LogLevel::Error, "Hot reload: crate.template.json"));
    EXPECT_EQ(CrateValue(*data), 1) << "the game keeps the crate it had";
    // Two more frames let the overlay show the error before LastFrame is read.
    e.Step(1.0f / 60);
    e.Step(1.0f / 60);
    const auto& items = e.GetSystem<engine::GuiSystem>().LastFrame().items;
    ASSERT_FALSE(items.empty());
    EXPECT_NE(items.front().text.find("Hot reload: crate.template.json"), std::string::npos) << items.front().text;

    Write("crate.template.json", "{\"root\": {");  // not JSON at all
    // An error is already present, so waiting for a non-empty map would end at once; the wait
    // looks for the new text instead. at() throws without an entry, so the old error has to stay
    // until the new one replaces it.
    StepUntil([&] { return reload->Errors().at("crate.template.json").find("JSON") != std::string::npos; });
    EXPECT_NE(reload->Errors().at("crate.template.json").find("JSON"), std::string::npos);

    Write("crate.template.json", Crate(9));
    // A good file clears the entry, and the crate goes straight from 1 to 9 because neither broken
    // version was taken over.
    StepUntil([&] { return reload->Errors().empty(); });
    EXPECT_TRUE(reload->Errors().empty());
    EXPECT_EQ(CrateValue(*data), 9);
    e.Step(1.0f / 60);
    e.Step(1.0f / 60);
    for (const auto& item : e.GetSystem<engine::GuiSystem>().LastFrame().items)
        EXPECT_EQ(item.text.find("Hot reload"), std::string::npos) << "the error stays on the overlay";
}

TEST_F(HotReloadTest, MaterialsAndTexturesUpdateTheirUsers) {
    // One pixel as four bytes, red, green, blue, alpha; the green image below has two pixels and
    // so eight bytes.
    const std::vector<uint8_t> red = {255, 0, 0, 255};
    std::string error;
    ASSERT_TRUE(engine::platform::WritePng((root / "dot.png").string(), 1, 1, red, error)) << error;
    Write("user.template.json",
          R"({"root": {"name": "User", "components": [{"type": "AllKinds", "fields": {"material": "wood.material.json", "texture": "dot.png"}}]}})");
    auto* user = Db().Load<engine::Template>("user.template.json");
    ASSERT_TRUE(user && user->Root());
    // kinds and texture are plain pointers used again after the reload, so the test relies on the
    // component and the texture object staying in place while their contents change.
    AllKinds* kinds = user->Root()->GetComponent<AllKinds>();
    engine::Texture* texture = kinds->texture.Get();
    ASSERT_TRUE(texture);
    const uint64_t version = texture->Version();

    Write("wood.material.json", R"({"color": [0, 0, 1, 1]})");
    const std::vector<uint8_t> green = {0, 255, 0, 255, 0, 255, 0, 255};
    ASSERT_TRUE(engine::platform::WritePng((root / "dot.png").string(), 2, 1, green, error)) << error;
    // Waits for both files, since they may settle and reload in different frames; the width going
    // from 1 to 2 marks the new image.
    StepUntil([&] { return kinds->material->color.b == 1.0f && texture->Width() == 2; });
    EXPECT_EQ(kinds->material->color.b, 1.0f) << "the component's material reads the new file";
    EXPECT_EQ(kinds->texture.Get(), texture) << "a texture reloads into the same object";
    EXPECT_EQ(texture->Width(), 2);
    // The version must grow although the object is the same, because the pointer alone does not
    // show that the pixels changed.
    EXPECT_GT(texture->Version(), version) << "the renderer would not upload it again";
    // Column 1 exists only in the new image, so this reads pixels that came from the second file.
    EXPECT_EQ(texture->GetPixel(1, 0).g, 1.0f);
}

TEST_F(HotReloadTest, OnlyFilesTheGameReadAreWatched) {
    // Only the material is loaded; SetUp also wrote the crate file, but being on disk is not
    // enough to have it watched.
    Db().Load<engine::Material>("wood.material.json");
    EXPECT_TRUE(reload->Watcher().IsWatched((root / "wood.material.json").string()));
    EXPECT_FALSE(reload->Watcher().IsWatched((root / "crate.template.json").string()));
    std::vector<std::string> heard;
    Db().AddReloadListener([&](const std::vector<std::string>& paths) { heard = paths; });
    Write("crate.template.json", Crate(3));  // never read: nothing to rebuild
    // The condition never holds, so this steps for the full second, far beyond the settle time,
    // before concluding that nothing was reloaded.
    StepUntil([] { return false; });
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(reload->ReloadCount(), 0);
}

}  // namespace
