// The game's data assets read from files: LevelData with its level template, and TamberSettings,
// whose analytics secret never comes from (or goes to) a file.
#include <stdlib.h>

#include <fstream>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Template.h"
#include "support/GameTestFixture.h"
#include "template/data/LevelData.h"
#include "template/data/TamberSettings.h"

namespace nestwork_test {
namespace {

using TamberTemplate::Data::LevelData;
using TamberTemplate::Data::TamberSettings;

// Writes small JSON assets into a temporary project folder and loads them through the asset
// database, to check which fields come from a file and which may not. SetUp has to run the base
// fixture first, because the folder and the engine it uses belong to that. Tests call Write before
// Load, with paths relative to the assets folder that SetUp makes the database root.
class DataAssetsTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        std::filesystem::create_directories(_dir / "assets" / "levels");
        E().GetSystem<engine::AssetDatabase>().SetRoot((_dir / "assets").string());
    }
    void Write(const std::string& path, const std::string& text) {
        // The stream is a temporary, closed at the end of the statement, so the text is on disk
        // before a Load follows. It creates no folders: of the subfolders, SetUp makes only
        // levels.
        std::ofstream(_dir / "assets" / path) << text;
    }
    engine::AssetDatabase& Db() { return E().GetSystem<engine::AssetDatabase>(); }
};

TEST_F(DataAssetsTest, LevelDataReadsItsFieldsAndTemplate) {
    Write("levels/garden.template.json",
          R"({"root": {"name": "Garden", "components": [{"type": "LevelController"}]}})");
    Write("levels/garden.asset.json",
          R"({"type": "LevelData", "fields": {"levelName": "garden", "hasTutorial": true,
                                          "levelPrefab": "levels/garden.template.json"}})");
    auto* level = Db().Load<LevelData>("levels/garden.asset.json");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->levelName, "garden");
    // The file gives no price, so this is the default of the class.
    EXPECT_EQ(level->price, 100);
    EXPECT_TRUE(level->hasTutorial);
    ASSERT_NE(level->levelPrefab.Get(), nullptr);
    EXPECT_EQ(level->levelPrefab->Root()->Name(), "Garden");
}

TEST_F(DataAssetsTest, TheSettingsSecretComesOnlyFromTheEnvironment) {
    Write("settings.asset.json",
          R"({"type": "TamberSettings", "fields": {"gameName": "Nestwork", "bundleID": "com.x.nestwork"}})");
    auto* settings = Db().Load<TamberSettings>("settings.asset.json");
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->gameName, "Nestwork");
    EXPECT_TRUE(settings->orvaneGameSecret.empty());

    // A file that carries the secret is refused, naming the field.
    Write("leaky.asset.json", R"({"type": "TamberSettings", "fields": {"orvaneGameSecret": "s3cret"}})");
    // The whole asset is refused, not just the one field.
    EXPECT_EQ(Db().Load<TamberSettings>("leaky.asset.json"), nullptr);
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "orvaneGameSecret"));

    setenv(TamberSettings::SECRET_ENVIRONMENT_VARIABLE, "from-env", 1);
    EXPECT_TRUE(settings->ReadSecretFromEnvironment());
    EXPECT_EQ(settings->orvaneGameSecret, "from-env");
    // The environment belongs to the whole process, so removing the variable also keeps it from
    // tests that run later.
    unsetenv(TamberSettings::SECRET_ENVIRONMENT_VARIABLE);
    EXPECT_FALSE(settings->ReadSecretFromEnvironment());
    // A failed read clears the secret that the earlier one had stored.
    EXPECT_TRUE(settings->orvaneGameSecret.empty());
}

}  // namespace
}  // namespace nestwork_test
