// A damaged level file inside the main scene's level list: the load fails with one error that
// names the level file and the fault, and the process goes on.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneFiles.h"
#include "support/GameTestFixture.h"
#include "support/TempFolder.h"

namespace nestwork_test {
namespace {

class DamagedLevelFileTest : public GameTest {};

TEST_F(DamagedLevelFileTest, TheErrorNamesTheLevelFile) {
    TempFolder assets("damaged_level");
    std::filesystem::copy(NESTWORK_ASSETS_DIR, assets.Path(), std::filesystem::copy_options::recursive);
    const std::filesystem::path level = assets / "levels/level_03.template.json";
    std::stringstream text;
    text << std::ifstream(level).rdbuf();
    std::string damaged = text.str();
    const size_t position = damaged.find("\"position\": [");
    ASSERT_NE(position, std::string::npos);
    damaged.insert(position + 13, "1e400, ");  // a number no double holds
    std::ofstream(level, std::ios::trunc) << damaged;

    E().GetSystem<engine::AssetDatabase>().SetRoot(assets.String());
    std::string error;
    EXPECT_FALSE(engine::LoadStartScene(E(), "scenes/main.scene.json", error));
    EXPECT_NE(error.find("levels/level_03.template.json: not valid JSON: number overflow parsing '1e400'"),
              std::string::npos)
        << error;
    EXPECT_NE(error.find("levels/level_03.asset.json"), std::string::npos) << error;
    E().Step(1.0f / 60);
}

}  // namespace
}  // namespace nestwork_test
