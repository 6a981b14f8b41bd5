#pragma once
// A headless engine on a fresh temporary data folder, with the game's types registered, and the
// few helpers the game-core tests share (objects configured before they wake, analytics reports
// as short text, remote values).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/GameTypes.h"
#include "sdk/analytics/Analytics.h"
#include "support/TempFolder.h"
#include "template/sdk/Services.h"

namespace nestwork_test {

class GameTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGameTypes();
        engine::Log::SetConsoleEnabled(false);
        StartEngine();
    }
    void TearDown() override {
        _engine.reset();
        engine::Log::SetConsoleEnabled(true);
    }

    // (Re)starts the engine on the same data folder: a new launch of the app.
    void StartEngine(bool developmentMode = false) {
        _engine.reset();
        _engine.emplace(engine::EngineOptions{
            .dataFolder = _dir.string(), .developmentMode = developmentMode, .seed = 7});
    }
    engine::Engine& E() { return *_engine; }

    // An object whose component T is configured by `setup` before it wakes.
    template <class T>
    T* Make(const std::string& name, const std::function<void(T&)>& setup = {},
            engine::GameObject* parent = nullptr) {
        engine::GameObject* go = E().ActiveScene().CreateObject(name, parent);
        go->SetActive(false);
        T* component = go->template AddComponent<T>();
        if (setup) setup(*component);
        go->SetActive(true);
        return component;
    }

    // Replaces the remote configuration with this JSON object text.
    void SetRemote(const std::string& json) {
        TamberTemplate::SDK::Services::Analytics().Remote().LoadText(json, "test");
    }

    // The analytics reports so far, as "level_started 1", "custom VEHICLE_TO_HOUSE 2", ...
    std::vector<std::string> Reports() {
        std::vector<std::string> out;
        for (const auto& r : TamberTemplate::SDK::Services::Analytics().Outbox().Records())
            out.push_back(r.kind + (r.name.empty() ? "" : " " + r.name) + " " + std::to_string(r.level));
        return out;
    }

    bool Logged(engine::LogLevel level, std::string_view text) {
        return E().LogRecords().Contains(level, text);
    }

    TempFolder _folder{"game_test"};
    std::filesystem::path _dir = _folder.Path();
    std::optional<engine::Engine> _engine;
};

}  // namespace nestwork_test
