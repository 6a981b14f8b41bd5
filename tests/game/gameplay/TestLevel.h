#pragma once
// A small house-building level built in code, played headless through injected fingers.
//
// World (seen from a main camera straight above: screen right = +x, screen up = +z):
//   cradles at z = -10 facing +z (towards the vehicle), a wall behind them at z = -14.5;
//   the vehicle's collection trigger across z = -6 .. -4; the collect point's carrier point at
//   z = -4 and its exit path (0, 0, 2) -> (0, 0, 4) into the house;
//   the house trigger over x = -10 .. 10, z = 2 .. 18; rooms "Kitchen" (x -9 .. -1), "Bedroom"
//   (x 1 .. 9) and the small "Nook" inside the kitchen (x -7 .. -3, z 4 .. 8), all z 4 .. 16 unless
//   said; box placements on the corridor x = 0 (z = 6, 8, 10, ...), in no room; a "Table"
//   obstacle in the kitchen at (-5, 0, 14).
// The level is a template (as real levels are) loaded by the level manager; the run starts by
// itself when the level is announced. House and room triggers sit on layer 2, which finger
// picking skips, so taps reach the boxes and products inside.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "game/gameplay/Cradle.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/House.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/Product.h"
#include "game/gameplay/ProductBox.h"
#include "game/gameplay/Room.h"
#include "game/gameplay/Vehicle.h"
#include "game/gameplay/Worker.h"
#include "game/gameplay/WorkerManager.h"
#include "game/ui/UINode.h"
#include "game/ui/UINodeHolder.h"
#include "support/TempFolder.h"
#include "template/controllers/CameraController.h"
#include "template/managers/GameController.h"
#include "template/managers/LevelManager.h"

namespace engine {
class GameObject;
class Template;
class Camera;
class InputSystem;
class BoxCollider;
namespace ui {
class Button;
}
}  // namespace engine
namespace TamberTemplate::Managers {
class GameController;
class LevelManager;
}  // namespace TamberTemplate::Managers
namespace TamberTemplate::Controllers {
class CameraController;
}

namespace gameplay_test {

enum RoomIndex { Kitchen = 0, Bedroom = 1, Nook = 2 };

struct CradleLayout {
    glm::vec3 position{0.0f, 0.0f, -10.0f};
    std::vector<int> rooms{Kitchen};  // target rooms of its product
    bool legendary = false;
    int lids = 1;
    bool sidePlate = false;  // an extra side plate reaching 1 unit out to +x
};

struct LevelLayout {
    std::vector<CradleLayout> cradles{{{-3, 0, -10}}, {{3, 0, -10}}};
    std::vector<glm::vec3> posts;  // extra static unit-wide posts (2 units tall)
};

class GameplayTest : public ::testing::Test {
protected:
    static constexpr float DT = 1.0f / 60.0f;
    static constexpr auto VEHICLE_VIEW = TamberTemplate::Controllers::CameraStatus::VehicleCamera1;
    static constexpr auto HOUSE_VIEW = TamberTemplate::Controllers::CameraStatus::HouseCamera1;

    void SetUp() override;
    void TearDown() override;

    // Builds the scene and the level and steps until the run has started.
    void Build(const LevelLayout& layout = {});

    // ---- Frames
    void Step(int frames = 1);
    // Steps until pred holds (checked after each frame); false after maxFrames.
    bool StepUntil(const std::function<bool()>& pred, int maxFrames = 1200);
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds / DT + 0.5f)); }

    // ---- Fingers (finger 1; pixels, origin lower-left)
    glm::vec2 ScreenOf(const glm::vec3& world) const;
    // Presses on `from`, moves by `delta` pixels over a few frames and lifts.
    void Swipe(glm::vec2 from, glm::vec2 delta);
    void SwipeCradle(int index, glm::vec2 delta);
    void Tap(glm::vec2 at);
    // Presses on the product, carries it to above `world` on the floor and lifts there (the
    // finger waits `holdFrames` frames before lifting, so the trigger contacts are judged).
    void Drag(Nestwork::Product* product, const glm::vec3& world, int holdFrames = 6);
    // Drags through every point in order, then lifts.
    void DragPath(Nestwork::Product* product, const std::vector<glm::vec3>& points, int holdFrames = 6);

    // ---- Level flow shortcuts
    // Swipes every cradle towards the vehicle and waits for the house phase.
    void PlayVehiclePhase();
    // Taps box i open and waits until its product has landed; returns it.
    Nestwork::Product* Unbox(int index);

    // ---- What the test reads
    std::vector<Nestwork::Cradle*> Cradles() const;  // live cradles in level order
    Nestwork::Cradle* CradleAt(int index) const { return _cradles[index].Get(); }
    Nestwork::ProductBox* BoxAt(int index) const { return _boxes[index].Get(); }
    Nestwork::Room* RoomAt(int index) const;
    Nestwork::Product* ProductFrom(int boxIndex) const;  // the product released by box i, or nullptr
    std::vector<Nestwork::Product*> Products() const;
    Nestwork::LevelController* Level() const;
    Nestwork::House* HouseOf() const;
    Nestwork::Vehicle* VehicleOf() const;
    engine::GameObject* Find(const std::string& name) const;  // first object of the level by name
    glm::vec3 Placement(int index) const { return {0.0f, 0.0f, 6.0f + 2.0f * index}; }
    glm::vec3 RoomCentre(int room) const;

    std::vector<std::string> Reports() const;  // "custom VEHICLE_TO_HOUSE 1", ...
    int CountReports(const std::string& line) const;
    int Haptics(const char* preset) const;  // times a preset was played
    bool Logged(engine::LogLevel level, const std::string& text) const {
        return E().LogRecords().Contains(level, text);
    }

    engine::Engine& E() const { return *_engine; }
    engine::InputSystem& Input() const;

    TamberTemplate::Managers::GameController* game = nullptr;
    TamberTemplate::Managers::LevelManager* levels = nullptr;
    TamberTemplate::Controllers::CameraController* cameras = nullptr;
    Nestwork::GameManager* manager = nullptr;
    Nestwork::WorkerManager* workers = nullptr;
    Nestwork::UINodeHolder* bar = nullptr;
    engine::ui::Button* continueButton = nullptr;
    engine::Camera* camera = nullptr;
    int continueClicks = 0;

private:
    engine::Template* BuildLevelTemplate(const LevelLayout& layout);
    engine::Template* BuildProductTemplate();
    engine::Template* BuildWorkerTemplate();
    engine::Template* BuildNodeTemplate();
    void TrackLevel(const LevelLayout& layout);

    nestwork_test::TempFolder _folder{"gameplay"};
    std::filesystem::path _dir = _folder.Path();
    mutable std::optional<engine::Engine> _engine;
    std::vector<engine::Ref<Nestwork::Cradle>> _cradles;
    std::vector<engine::Ref<Nestwork::ProductBox>> _boxes;
    std::vector<engine::Ref<engine::GameObject>> _placements;
    int _templates = 0;
};

}  // namespace gameplay_test
