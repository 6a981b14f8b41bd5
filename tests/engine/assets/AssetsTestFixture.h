#pragma once
// Fixture of the asset tests: a headless engine whose asset database reads a fresh folder (inside a
// temporary folder of the test's own) that the test fills with files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../reflect/ReflectTestTypes.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/LoadError.h"
#include "engine/assets/SceneFiles.h"
#include "engine/core/Scene.h"
#include "support/TempFolder.h"

class AssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        reflect_test::RegisterTestTypes();
        engine::Log::SetConsoleEnabled(false);
        std::filesystem::create_directories(root);
        Db().SetRoot(root.string());
        engine::InstallSceneLoader(e);
    }
    void TearDown() override { engine::Log::SetConsoleEnabled(true); }
    // Writes a file under the temporary assets folder.
    void Write(const std::string& relative, const std::string& text) {
        const std::filesystem::path p = root / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    // Loads a scene file into the active scene; the load error's text, or "" on success.
    std::string Load(const std::string& relative) {
        engine::LoadError error;
        return engine::LoadSceneFile(e.ActiveScene(), relative, &error) ? "" : error.ToString();
    }
    engine::AssetDatabase& Db() { return e.GetSystem<engine::AssetDatabase>(); }
    engine::GameObject* Find(const std::string& name) { return e.ActiveScene().Find(name); }

    nestwork_test::TempFolder folder{"assets"};
    std::filesystem::path root = folder / "assets";  // the folder beside it is outside the assets
    engine::Engine e;
};
