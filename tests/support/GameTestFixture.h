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
        engine_.reset();
        engine::Log::SetConsoleEnabled(true);
    }

    // (Re)starts the engine on the same data folder: a new launch of the app.
    void StartEngine(bool developmentMode = false) {
        engine_.reset();
        engine_.emplace(engine::EngineOptions{
            .dataFolder = dir_.string(), .developmentMode = developmentMode, .seed = 7});
    }
    engine::Engine& E() { return *engine_; }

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

    TempFolder folder_{"game_test"};
    std::filesystem::path dir_ = folder_.Path();
    std::optional<engine::Engine> engine_;
};

}  // namespace nestwork_test
