#pragma once
// Fixture of the asset tests: a headless engine whose asset database reads a fresh temporary
// folder that the test fills with files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../reflect/ReflectTestTypes.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/LoadError.h"
#include "engine/assets/SceneFiles.h"
#include "engine/core/Scene.h"

class AssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        reflect_test::RegisterTestTypes();
        engine::Log::SetConsoleEnabled(false);
        static int counter = 0;
        root = std::filesystem::temp_directory_path() /
               ("nestwork_assets_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
        std::filesystem::create_directories(root);
        db().SetRoot(root.string());
        engine::InstallSceneLoader(e);
    }
    void TearDown() override {
        engine::Log::SetConsoleEnabled(true);
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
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
    engine::AssetDatabase& db() { return e.GetSystem<engine::AssetDatabase>(); }
    engine::GameObject* Find(const std::string& name) { return e.ActiveScene().Find(name); }

    engine::Engine e;
    std::filesystem::path root;
};
