#pragma once
// The game-UI tests' fixture: the game-core fixture (headless engine, fresh data folder, game
// types) plus scenes read from small documents written in the tests, so that every screen is set
// up with the same field names as the game's scene files, and a few look-ups by object name.
#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/LoadError.h"
#include "engine/assets/SceneReader.h"
#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "support/GameTestFixture.h"

namespace nestwork_test {

class UITest : public GameTest {
protected:
    // Adds the objects of a scene document to the active scene; they wake at once.
    void Load(const std::string& json) {
        engine::SceneReader reader(E().GetSystem<engine::AssetDatabase>(), "test.scene.json");
        engine::LoadError error;
        ASSERT_TRUE(reader.ReadScene(nlohmann::ordered_json::parse(json), E().ActiveScene(), error))
            << error.ToString();
    }
    engine::GameObject* Find(const std::string& name) {
        engine::GameObject* go = E().ActiveScene().Find(name);
        EXPECT_NE(go, nullptr) << "no object " << name;
        return go;
    }
    template <class T>
    T* Get(const std::string& name) {
        engine::GameObject* go = Find(name);
        return go ? go->GetComponent<T>() : nullptr;
    }
    // Active in the hierarchy: what the player sees of a UI object.
    bool Shown(const std::string& name) {
        engine::GameObject* go = Find(name);
        return go && go->ActiveInHierarchy();
    }
    int Count(engine::LogLevel level, std::string_view text) { return E().LogRecords().Count(level, text); }
    void Frames(int n) { E().StepFrames(n, 1.0f / 60); }
    engine::InputSystem& Fingers() { return E().GetSystem<engine::InputSystem>(); }
};

}  // namespace nestwork_test
