// Development mode on the real main scene with a copy of the assets: editing the current level's
// file while the game runs rebuilds the level in place within a second (the camera stays on its
// view), and a broken edit shows its error while the game goes on with the level it had.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneFiles.h"
#include "engine/core/Transform.h"
#include "engine/gui/GuiSystem.h"
#include "engine/platform/HotReload.h"
#include "game/gameplay/Cradle.h"
#include "support/GameTestFixture.h"
#include "template/controllers/CameraController.h"
#include "template/data/LevelData.h"
#include "template/managers/LevelManager.h"
#include "template/ui/CurtainController.h"

namespace nestwork_test {
namespace {

namespace fs = std::filesystem;
using TamberTemplate::Controllers::CameraController;
using TamberTemplate::Controllers::CameraStatus;
using TamberTemplate::Managers::LevelManager;

// Each test edits its own copy of the asset folder, so the folder at NESTWORK_ASSETS_DIR is only
// read. SetUp brings the game to a running first level; a test then calls Edit to change that
// level's file and RunUntil to step the game until the change shows.
class HotReloadLevelTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        fs::copy(NESTWORK_ASSETS_DIR, assets.Path(), fs::copy_options::recursive);
        StartEngine(/*developmentMode=*/true);
        // The root moves to the copy before the scene loads, so the running level comes from the
        // same folder that Edit writes to.
        E().GetSystem<engine::AssetDatabase>().SetRoot(assets.String());
        reload = &E().GetSystem<engine::platform::HotReload>();
        std::string error;
        ASSERT_TRUE(engine::LoadStartScene(E(), "scenes/main.scene.json", error)) << error;
        // Level 1 is made behind the curtain and announced once the curtain is open.
        TamberTemplate::UI::CurtainController* curtain = TamberTemplate::UI::CurtainController::Instance();
        ASSERT_TRUE(curtain);
        // At most 300 steps of 1/60 s, which is 5 seconds of game time; the loop ends early once
        // the cradle exists and the curtain is open.
        for (int i = 0; i < 300 && !(Cradle("CradleA") && curtain->IsOpened()); ++i) E().Step(1.0f / 60);
        ASSERT_TRUE(Cradle("CradleA")) << "level 1 did not load";
        for (int i = 0; i < 10; ++i) E().Step(1.0f / 60);
        std::stringstream text;
        text << std::ifstream(levelFile).rdbuf();
        // Kept from before any edit, as the base that Edit starts from each time.
        original = text.str();
    }

    // Looks the cradle up afresh on each call, because a rebuild replaces the level object and a
    // pointer kept from before would dangle. Gives null when the manager, the level, the transform
    // or the component is missing, so it can be polled in the middle of a rebuild.
    Nestwork::Cradle* Cradle(const char* name) {
        LevelManager* levels = LevelManager::Instance();
        engine::GameObject* level = levels ? levels->SpawnedLevelObject() : nullptr;
        engine::Transform* t = level ? level->transform()->Find(std::string("Yard/") + name) : nullptr;
        return t ? t->gameObject()->GetComponent<Nestwork::Cradle>() : nullptr;
    }

    // Writes the level file with `from` replaced by `to` (once).
    void Edit(const std::string& from, const std::string& to) {
        // Starts from the untouched text, not from the file on disk, so edits do not add up: a
        // second Edit also undoes the first.
        std::string text = original;
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        // The temporary stream closes at the end of this statement, so the whole text is written
        // before the next step can look at the file.
        std::ofstream(levelFile, std::ios::trunc) << text;
    }

    // Steps the game as a running window would (about 60 frames a second) until `done` or two
    // seconds pass; the wall-clock seconds taken.
    double RunUntil(const std::function<bool()>& done) {
        const auto start = std::chrono::steady_clock::now();
        // The limit is on real time, not on game time. Running out of time is not a failure here,
        // so callers check their condition again afterwards.
        while (!done() && std::chrono::steady_clock::now() - start < std::chrono::seconds(2)) {
            E().Step(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(4));
        }
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    TempFolder assets{"hot_reload_assets"};
    // Built from assets, so it must stay declared after it: members are initialised in the order
    // of declaration.
    fs::path levelFile = assets / "levels/level_01.template.json";
    std::string original;
    engine::platform::HotReload* reload = nullptr;
};

TEST_F(HotReloadLevelTest, AnEditedLevelFileChangesTheRunningLevelWithinASecond) {
    CameraController* camera = CameraController::Instance();
    ASSERT_TRUE(camera);
    camera->SetCameraStatus(CameraStatus::VehicleCamera1);
    // This reference turns false once the old level object is destroyed, which tells a rebuild
    // from a level changed in place.
    engine::Ref<engine::GameObject> before = LevelManager::Instance()->SpawnedLevelObject();
    ASSERT_FLOAT_EQ(Cradle("CradleA")->transform()->LocalPosition().x, -2.0f);
    ASSERT_FLOAT_EQ(Cradle("CradleA")->slideSpeed, 0.0f);

    Edit("\"name\": \"CradleA\",\n            \"transform\": {\"position\": [-2, 0, -1]",
         "\"name\": \"CradleA\",\n            \"transform\": {\"position\": [-3.5, 0, -1]");
    const double seconds = RunUntil([&] {
        Nestwork::Cradle* a = Cradle("CradleA");
        // An exact comparison works because -3.5 has an exact float value.
        return a && a->transform()->LocalPosition().x == -3.5f;
    });
    ASSERT_TRUE(Cradle("CradleA"));
    EXPECT_FLOAT_EQ(Cradle("CradleA")->transform()->LocalPosition().x, -3.5f);
    EXPECT_LT(seconds, 1.0) << "the level changed only after " << seconds << " s";
    EXPECT_FALSE(before) << "the level was not rebuilt";
    // A few more frames, so that a camera change that comes just after the rebuild is caught too.
    for (int i = 0; i < 5; ++i) E().Step(1.0f / 60);
    EXPECT_EQ(camera->CurrentStatus(), CameraStatus::VehicleCamera1) << "the camera left its view";
    EXPECT_EQ(LevelManager::Instance()->ActiveLevelData()->Path(), "levels/level_01.asset.json");
}

TEST_F(HotReloadLevelTest, ABrokenEditShowsItsErrorAndTheGameKeepsItsLevel) {
    engine::Ref<engine::GameObject> before = LevelManager::Instance()->SpawnedLevelObject();
    // The file stays well-formed JSON; the fault is a number where the name's text belongs, so the
    // message has to point at the field.
    Edit("\"name\": \"CradleA\"", "\"name\": 12");
    RunUntil([&] { return !reload->Errors().empty(); });
    ASSERT_EQ(reload->Errors().count("levels/level_01.template.json"), 1u);
    const std::string message = reload->Errors().at("levels/level_01.template.json");
    EXPECT_NE(message.find("levels/level_01.template.json"), std::string::npos) << message;
    EXPECT_NE(message.find("name"), std::string::npos) << message;
    EXPECT_TRUE(E().LogRecords().Contains(engine::LogLevel::Error, "Hot reload: levels/level_01.template.json"));

    for (int i = 0; i < 30; ++i) E().Step(1.0f / 60);  // the game goes on
    EXPECT_TRUE(before) << "the level was replaced by a broken one";
    ASSERT_TRUE(Cradle("CradleA"));
    bool shown = false;
    for (const auto& item : E().GetSystem<engine::GuiSystem>().LastFrame().items)
        shown = shown || item.text.find("Hot reload: levels/level_01.template.json") != std::string::npos;
    EXPECT_TRUE(shown) << "the error is not on the overlay";

    // Fixed again: the level rebuilds and the error goes.
    Edit("\"name\": \"CradleA\",\n            \"transform\": {\"position\": [-2, 0, -1]",
         "\"name\": \"CradleA\",\n            \"transform\": {\"position\": [-2.5, 0, -1]");
    // Waits for both: the error gone and the level that outlived the broken edit destroyed. The
    // new x of -2.5 differs from the first -2, so the check below cannot pass on the old level.
    RunUntil([&] { return reload->Errors().empty() && !before; });
    EXPECT_TRUE(reload->Errors().empty());
    ASSERT_TRUE(Cradle("CradleA"));
    EXPECT_FLOAT_EQ(Cradle("CradleA")->transform()->LocalPosition().x, -2.5f);
}

}  // namespace
}  // namespace nestwork_test
