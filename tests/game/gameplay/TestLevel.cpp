/*
 * Builds a small playable level inside a real engine and drives it with injected touches, so
 * gameplay tests run whole frames of the game. SetUp creates the engine; Build then makes the
 * managers, registers a level template and steps frames until the run starts. The lookups go
 * through the active level, so they work only after that point. The gesture helpers turn world
 * positions into screen points through the overhead camera and step the engine between touch
 * events. Cradles, boxes and placements are tied together by an index in their names, which
 * TrackLevel uses to find them again in the running level.
 */
#include "TestLevel.h"

#include <algorithm>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Material.h"
#include "engine/assets/Template.h"
#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/DragTranslateAlongPlane.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SelectByFinger.h"
#include "engine/input/Selectable.h"
#include "engine/input/TouchInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/GameTypes.h"
#include "game/gameplay/CollectPoint.h"
#include "game/gameplay/Cradle.h"
#include "game/gameplay/CradlePlate.h"
#include "game/gameplay/DragObstacle.h"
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
#include "sdk/analytics/Analytics.h"
#include "sdk/haptics/Haptics.h"
#include "template/controllers/CameraController.h"
#include "template/data/LevelData.h"
#include "template/helper/OnTrigger.h"
#include "template/managers/GameController.h"
#include "template/managers/LevelManager.h"
#include "template/sdk/RemoteParameters.h"
#include "template/sdk/Services.h"

using namespace Nestwork;
using TamberTemplate::Controllers::CameraController;
using TamberTemplate::Managers::GameController;
using TamberTemplate::Managers::LevelManager;

namespace gameplay_test {
namespace {

// The picking mask in Build leaves this layer out, so large trigger volumes do not catch a touch
// meant for the objects inside them.
constexpr int HIDDEN_FROM_FINGERS = 2;  // layer of the house, room and vehicle triggers
// The gesture helpers below share this one finger id, so a test that holds two fingers at once has
// to inject its own events.
constexpr int FINGER = 1;

// Objects under construction stay inactive until everything is wired, so that every component
// wakes with its fields set, as it does when loaded from a file.
engine::GameObject* Child(engine::Scene& scene, const char* name, engine::GameObject* parent,
                          glm::vec3 localPosition = glm::vec3(0.0f)) {
    engine::GameObject* go = scene.CreateObject(name, parent);
    // The position is relative to the parent. Callers that start from world coordinates subtract
    // the parent's position first.
    go->transform()->SetLocalPosition(localPosition);
    return go;
}

engine::BoxCollider* AddBox(engine::GameObject* go, glm::vec3 size, bool trigger = false) {
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    return box;
}

// Adds only the visible part. An object that fingers or physics should hit needs AddBox as well.
engine::MeshRenderer* AddCube(engine::GameObject* go) {
    go->AddComponent<engine::MeshFilter>()->primitive = engine::PrimitiveType::Cube;
    return go->AddComponent<engine::MeshRenderer>();
}

// World positions, in the same order as the sizes and names below and as the room indexes used by
// tests. The Nook covers x -7 to -3 and z 4 to 8, which lies wholly inside the Kitchen's x -9 to
// -1 and z 4 to 16, so a point there is in two rooms at once.
const glm::vec3 ROOM_CENTRES[] = {{-5, 0, 10}, {5, 0, 10}, {-5, 0, 6}};
const glm::vec3 ROOM_SIZES[] = {{8, 2, 12}, {8, 2, 12}, {4, 2, 4}};
const char* ROOM_NAMES[] = {"Kitchen", "Bedroom", "Nook"};

}  // namespace

void GameplayTest::SetUp() {
    RegisterGameTypes();
    engine::Log::SetConsoleEnabled(false);
    // Each test gets a fresh engine, and the fixed seed makes random draws from it repeat from run
    // to run.
    _engine.emplace(engine::EngineOptions{.dataFolder = _dir.string(), .seed = 11});
}

void GameplayTest::TearDown() {
    // The engine goes first, so whatever it logs while shutting down is still kept off the
    // console.
    _engine.reset();
    engine::Log::SetConsoleEnabled(true);
}

engine::InputSystem& GameplayTest::Input() const {
    return E().GetSystem<engine::InputSystem>();
}

// ---------------------------------------------------------------------------------------------
// Templates.

engine::Template* GameplayTest::BuildProductTemplate() {
    auto& db = E().GetSystem<engine::AssetDatabase>();
    engine::Scene& ts = db.TemplateScene();
    engine::GameObject* root = ts.CreateObject("Product");
    root->SetActive(false);
    root->AddComponent<engine::Selectable>();
    // A kinematic body is not moved by gravity or collisions, which leaves the position to
    // dragging and tweens.
    root->AddComponent<engine::Rigidbody>()->isKinematic = true;
    auto* drag = root->AddComponent<engine::DragTranslateAlongPlane>();
    drag->planePoint = glm::vec3(0, -50, 0);  // replaced by the house floor when the product is made

    // Raised by half its height, so the unit cube stands on the root's origin, from y 0 to 1. The
    // collider is here while the Selectable is on the root, so a touch hits the child and selects
    // the parent.
    engine::GameObject* model = Child(ts, "Model", root, {0, 0.5f, 0});
    auto* outline = model->AddComponent<engine::Outline>();
    AddBox(model, glm::vec3(1.0f));
    AddCube(model);
    auto* rise = model->AddComponent<engine::TweenAnimation>();
    rise->kind = engine::TweenAnimationKind::LocalMove;
    // The end value is added to the starting position: the model goes from y 0.5 to 1.5 in 0.2
    // seconds.
    rise->relative = true;
    rise->endValue = {0, 1, 0};
    rise->duration = 0.2f;
    rise->autoPlay = false;

    engine::GameObject* plane = Child(ts, "Projection", root, {0, 0.01f, 0});
    plane->transform()->SetLocalScale({1, 1, 1});
    auto* planeRenderer = AddCube(plane);
    auto* common = Child(ts, "CommonParticles", root)->AddComponent<engine::ParticleSystem>();
    auto* legendary = Child(ts, "LegendaryParticles", root)->AddComponent<engine::ParticleSystem>();
    // Otherwise both effects would play as soon as a product is created, whatever its kind.
    common->playOnAwake = legendary->playOnAwake = false;

    auto* product = root->AddComponent<Product>();
    product->outline = outline;
    product->riseAnimation = rise;
    product->projectionPlane = planeRenderer;
    product->dragOffset = {0, 0, 0.5f};
    product->commonSpawnParticles = common;
    product->legendarySpawnParticles = legendary;
    // Registers an empty material under its own path. The database takes ownership and the
    // returned pointer only refers to it. Three separate objects let a test tell by pointer which
    // material is showing.
    auto material = [&](const char* name) {
        return static_cast<engine::Material*>(
            db.Add(std::string("test/") + name + ".material.json", std::make_unique<engine::Material>()));
    };
    product->defaultProjectionMaterial = material("projection_default");
    product->correctProjectionMaterial = material("projection_correct");
    product->incorrectProjectionMaterial = material("projection_incorrect");

    auto t = std::make_unique<engine::Template>();
    t->SetPrototype(root, true);
    // Add hands back a general asset pointer, so it is cast to the type that was just passed in.
    return static_cast<engine::Template*>(db.Add("test/product.template.json", std::move(t)));
}

engine::Template* GameplayTest::BuildWorkerTemplate() {
    auto& db = E().GetSystem<engine::AssetDatabase>();
    engine::Scene& ts = db.TemplateScene();
    engine::GameObject* root = ts.CreateObject("Worker");
    root->SetActive(false);
    root->AddComponent<engine::Animator>();
    auto* worker = root->AddComponent<Worker>();
    // The holder is a child of the worker, one unit up and half a unit forward, so whatever is
    // attached to it moves along.
    worker->productHolder = Child(ts, "Hands", root, {0, 1, 0.5f})->transform();
    auto t = std::make_unique<engine::Template>();
    t->SetPrototype(root, true);
    return static_cast<engine::Template*>(db.Add("test/worker.template.json", std::move(t)));
}

engine::Template* GameplayTest::BuildNodeTemplate() {
    auto& db = E().GetSystem<engine::AssetDatabase>();
    engine::Scene& ts = db.TemplateScene();
    engine::GameObject* root = ts.CreateObject("Node");
    root->SetActive(false);
    root->AddComponent<engine::ui::RectTransform>();
    auto* image = root->AddComponent<engine::ui::Image>();
    engine::GameObject* tick = Child(ts, "Tick", root);
    tick->AddComponent<engine::ui::RectTransform>();
    engine::GameObject* cross = Child(ts, "Cross", root);
    cross->AddComponent<engine::ui::RectTransform>();
    auto* node = root->AddComponent<UINode>();
    node->backgroundImage = image;
    // The two states differ in both colour and child object: one has the tick on green, the other
    // the cross on white.
    node->completeTick = tick->transform();
    node->incompleteTick = cross->transform();
    node->completeColor = engine::Color::Green();
    node->incompleteColor = engine::Color::White();
    auto t = std::make_unique<engine::Template>();
    t->SetPrototype(root, true);
    return static_cast<engine::Template*>(db.Add("test/node.template.json", std::move(t)));
}

engine::Template* GameplayTest::BuildLevelTemplate(const LevelLayout& layout) {
    auto& db = E().GetSystem<engine::AssetDatabase>();
    engine::Scene& ts = db.TemplateScene();
    // Built first, because each product box below keeps a pointer to it.
    engine::Template* productTemplate = BuildProductTemplate();

    engine::GameObject* root = ts.CreateObject("TestLevel");
    root->SetActive(false);
    auto* level = root->AddComponent<LevelController>();
    // Both views need a virtual camera with the same status in Build; changing one place means
    // changing the other.
    level->vehicleCameraStatus = VEHICLE_VIEW;
    level->houseCameraStatus = HOUSE_VIEW;

    // Vehicle and its collection trigger, bound in data to CollectProduct.
    engine::GameObject* vehicleObject = Child(ts, "Vehicle", root, {0, 0, -5});
    auto* vehicle = vehicleObject->AddComponent<Vehicle>();
    engine::GameObject* trigger = Child(ts, "CollectTrigger", vehicleObject);
    trigger->SetLayer(HIDDEN_FROM_FINGERS);
    // With the vehicle at z -5 this volume spans z -6 to -4 and x -6 to 6, so a cradle sliding up
    // from z -10 runs into it.
    AddBox(trigger, {12, 2, 2}, true);
    auto* relay = trigger->AddComponent<TamberTemplate::Helper::OnTrigger>();
    // The tag is matched against the plate, which carries it in the cradle loop below, not against
    // the cradle's root object.
    relay->tags.push_back({"Cradle"});
    // The method is bound by its name as text. Renaming CollectProduct would still compile here
    // but break the collection.
    relay->enter.AddPersistentCall({engine::Ref<engine::Object>(vehicle), "CollectProduct", {}, true});

    // Closes the yard behind the cradles, from z -15 to -14. Like the posts it is a solid
    // collider, not a trigger.
    AddBox(Child(ts, "Wall", root, {0, 0, -14.5f}), {20, 2, 1});
    for (const glm::vec3& p : layout.posts) AddBox(Child(ts, "Post", root, p), {1, 2, 1});

    // House: trigger, roof, rooms, placements, an obstacle.
    engine::GameObject* houseObject = Child(ts, "House", root, {0, 0, 10});
    // Seen from the overhead camera, the house trigger reaches up to y 5 and would be hit before
    // the boxes and products under it. The layer keeps it out of picking.
    houseObject->SetLayer(HIDDEN_FROM_FINGERS);
    AddBox(houseObject, {20, 10, 16}, true);
    auto* house = houseObject->AddComponent<House>();
    // The roof has no mesh or collider; tests look only at its position, its tween and whether it
    // is active.
    house->roof = Child(ts, "Roof", houseObject, {0, 5, 0})->transform();
    house->defaultPlinthMaterial = static_cast<engine::Material*>(
        db.Add("test/plinth_default.material.json", std::make_unique<engine::Material>()));
    house->activePlinthMaterial = static_cast<engine::Material*>(
        db.Add("test/plinth_active.material.json", std::make_unique<engine::Material>()));
    // Lets the cradle loop turn the layout's room indexes into pointers. They are not range
    // checked there, so a layout may use only 0 to 2.
    std::vector<Room*> rooms;
    for (int i = 0; i < 3; ++i) {
        // The subtraction turns world into house space: the Kitchen at (-5, 0, 10) becomes (-5, 0,
        // 0). The 10 is the house's own z and must change with it, here and for the table and the
        // placements.
        engine::GameObject* r = Child(ts, ROOM_NAMES[i], houseObject, ROOM_CENTRES[i] - glm::vec3(0, 0, 10));
        r->SetLayer(HIDDEN_FROM_FINGERS);
        AddBox(r, ROOM_SIZES[i], true);
        auto* room = r->AddComponent<Room>();
        room->plinthMeshRenderers.emplace_back(AddCube(Child(ts, "Plinth", r)));
        room->fadeWallsContainer = Child(ts, "FadeWalls", r)->transform();
        if (i == Bedroom)  // a room with its own floor; the others show the house's
            room->floorMaterial = static_cast<engine::Material*>(
                db.Add("test/bedroom_floor.material.json", std::make_unique<engine::Material>()));
        rooms.push_back(room);
    }
    // Stands in the Kitchen at z 14, away from the room's centre at z 10, so a product dropped on
    // the centre does not land on the table.
    engine::GameObject* table = Child(ts, "Table", houseObject, glm::vec3(-5, 0, 14) - glm::vec3(0, 0, 10));
    table->AddComponent<DragObstacle>();
    AddBox(table, {1.5f, 2, 1.5f});

    engine::GameObject* entrance = Child(ts, "Entrance", root, {0, 0, -3});
    auto* collectPoint = entrance->AddComponent<CollectPoint>();
    collectPoint->carrierPoint = Child(ts, "Carrier", entrance, {0, 0, -1})->transform();
    // In world space the carrier point is at z -4, the door at z 1 and the path points at z 2 and
    // 4, so the way out of the entrance leads through the door and into the house.
    collectPoint->exitPath.emplace_back(Child(ts, "Path0", entrance, {0, 0, 5})->transform());
    collectPoint->exitPath.emplace_back(Child(ts, "Path1", entrance, {0, 0, 7})->transform());
    auto* door = AddBox(Child(ts, "Door", entrance, {0, 0, 4}), {2, 2, 0.2f});
    collectPoint->doorColliders.emplace_back(door);

    // Cradles with their plates and boxes.
    for (size_t i = 0; i < layout.cradles.size(); ++i) {
        const CradleLayout& c = layout.cradles[i];
        // The index in the names of the cradle and its placement is how TrackLevel finds them, so
        // the two must be renamed together.
        engine::GameObject* cradleObject =
            Child(ts, ("Cradle" + std::to_string(i)).c_str(), root, c.position);
        cradleObject->AddComponent<engine::Selectable>();
        cradleObject->AddComponent<engine::Rigidbody>()->isKinematic = true;
        engine::GameObject* plateObject = Child(ts, "Plate", cradleObject);
        plateObject->SetTag("Cradle");
        auto* plate = AddBox(plateObject, {1.5f, 0.2f, 1.5f});
        plateObject->AddComponent<CradlePlate>();
        auto* cradle = cradleObject->AddComponent<Cradle>();
        cradle->plateCollider = plate;
        cradle->collectPoint = collectPoint;
        if (c.sidePlate) {
            // The main plate ends at x 0.75 and this one spans 0.75 to 1.75, so they join into one
            // wider footprint. It has no Cradle tag, so it does not set off the vehicle's trigger
            // by itself.
            engine::GameObject* side = Child(ts, "SidePlate", cradleObject, {1.25f, 0, 0});
            cradle->cradleColliders.emplace_back(AddBox(side, {1.0f, 0.2f, 0.5f}));
            side->AddComponent<CradlePlate>()->isSideCollider = true;
        }

        // The plate's top is at y 0.1 and the unit box spans 0.1 to 1.1, so the box rests exactly
        // on the plate.
        engine::GameObject* boxObject =
            Child(ts, ("Box" + std::to_string(i)).c_str(), cradleObject, {0, 0.6f, 0});
        boxObject->AddComponent<engine::Selectable>();
        AddBox(boxObject, glm::vec3(1.0f));
        auto* shake = boxObject->AddComponent<engine::TweenAnimation>();
        shake->kind = engine::TweenAnimationKind::PunchRotation;
        shake->endValue = {0, 0, 10};
        shake->duration = 0.5f;
        shake->loops = -1;
        shake->autoPlay = false;
        auto* box = boxObject->AddComponent<ProductBox>();
        box->shakeAnimation = shake;
        box->productPrefab = productTemplate;
        box->productHolder = Child(ts, "Holder", boxObject, {0, 0.5f, 0})->transform();
        box->containsLegendaryProduct = c.legendary;
        for (int r : c.rooms) box->targetRooms.emplace_back(rooms[r]);
        // With zero lids the list stays empty, which gives a box without any opening animation.
        for (int l = 0; l < c.lids; ++l) {
            engine::GameObject* lid = Child(ts, "Lid", boxObject, {0, 0.5f, 0});
            auto* open = lid->AddComponent<engine::TweenAnimation>();
            open->kind = engine::TweenAnimationKind::LocalRotate;
            open->endValue = {-120, 0, 0};
            open->autoPlay = false;
            box->upperLidAnimations.emplace_back(open);
        }
        // The placement belongs to the house, not to the cradle, so it stays where it is when the
        // cradle moves. ProductFrom later looks for the product beneath it.
        box->boxPlacement = Child(ts, ("Placement" + std::to_string(i)).c_str(), houseObject,
                                  Placement(static_cast<int>(i)) - glm::vec3(0, 0, 10))
                                ->transform();
        cradle->productBox = box;
    }

    auto t = std::make_unique<engine::Template>();
    t->SetPrototype(root, true);
    return static_cast<engine::Template*>(db.Add("test/level.template.json", std::move(t)));
}

// ---------------------------------------------------------------------------------------------
// Scene.

void GameplayTest::Build(const LevelLayout& layout) {
    engine::Scene& scene = E().ActiveScene();
    auto& db = E().GetSystem<engine::AssetDatabase>();

    // Touches injected by the helpers reach the game through this object and the picking object
    // that follows.
    scene.CreateObject("TouchInput")->AddComponent<engine::TouchInput>();
    auto* picking = scene.CreateObject("Picking")->AddComponent<engine::SelectByFinger>();
    // Every bit is set except bit 2, so all other layers can be picked.
    picking->layerMask = ~(1 << HIDDEN_FROM_FINGERS);
    picking->deselectOthersOnSelect = false;  // two fingers may hold two cradles

    engine::GameObject* cam = scene.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    // Looking straight down, the camera maps world z to screen y. That is why an upward swipe
    // pushes a cradle towards the vehicle.
    cam->transform()->SetPosition({0, 40, 2});
    cam->transform()->SetEulerAngles({90, 0, 0});
    camera = cam->AddComponent<engine::Camera>();

    engine::GameObject* light = scene.CreateObject("Light");
    auto* sun = light->AddComponent<engine::DirectionalLight>();
    // The roof tests expect this mode to be back once the roof has closed again, so it must differ
    // from having no shadows.
    sun->shadows = engine::LightShadows::Soft;

    // The camera controller listens to level announcements before the game controller, so the
    // vehicle view chosen when the run starts is not reset to the start view afterwards.
    engine::GameObject* camerasObject = scene.CreateObject("Cameras");
    // Kept inactive until the list of views is complete, so the controller does not wake with an
    // empty one.
    camerasObject->SetActive(false);
    cameras = camerasObject->AddComponent<CameraController>();
    for (auto status : {TamberTemplate::Controllers::CameraStatus::StartCamera, VEHICLE_VIEW, HOUSE_VIEW}) {
        auto* v = scene.CreateObject("VirtualCamera", camerasObject)->AddComponent<engine::VirtualCamera>();
        cameras->virtualCameras.push_back({status, v});
    }
    camerasObject->SetActive(true);

    game = scene.CreateObject("GameController")->AddComponent<GameController>();
    scene.CreateObject("RemoteParameters")->AddComponent<TamberTemplate::SDK::RemoteParameters>();

    engine::GameObject* managerObject = scene.CreateObject("GameManager");
    managerObject->SetActive(false);
    manager = managerObject->AddComponent<GameManager>();
    manager->directionalLight = sun;
    managerObject->SetActive(true);

    engine::GameObject* workersObject = scene.CreateObject("Workers");
    workersObject->SetActive(false);
    workers = workersObject->AddComponent<WorkerManager>();
    workers->workerPrefab = BuildWorkerTemplate();
    workersObject->SetActive(true);

    // Progress bar and its continue button on a canvas; the button passes the level as the
    // in-game screen does (clear the bar, win).
    engine::GameObject* canvasObject = scene.CreateObject("Canvas");
    canvasObject->AddComponent<engine::ui::Canvas>();
    engine::GameObject* buttonObject = scene.CreateObject("Continue", canvasObject);
    auto* buttonRect = buttonObject->AddComponent<engine::ui::RectTransform>();
    buttonRect->SetSizeDelta({400, 150});
    buttonRect->SetAnchoredPosition({0, -600});
    buttonObject->AddComponent<engine::ui::Image>();
    continueButton = buttonObject->AddComponent<engine::ui::Button>();
    engine::GameObject* barObject = scene.CreateObject("ProgressBar", canvasObject);
    barObject->SetActive(false);
    barObject->AddComponent<engine::ui::RectTransform>()->SetAnchoredPosition({0, 800});
    barObject->AddComponent<engine::ui::GridLayoutGroup>();
    bar = barObject->AddComponent<UINodeHolder>();
    bar->nodePrefab = BuildNodeTemplate();
    bar->continueButton = continueButton;
    barObject->SetActive(true);
    // The callback reaches the fixture through this. The button is destroyed with the engine in
    // TearDown, before the fixture itself goes.
    continueButton->onClick.AddListener([this] {
        ++continueClicks;
        bar->ClearLayout();
        game->WinGame();
    });

    auto data = std::make_unique<TamberTemplate::Data::LevelData>();
    data->levelName = "test";
    data->levelPrefab = BuildLevelTemplate(layout);
    auto* levelData =
        static_cast<TamberTemplate::Data::LevelData*>(db.Add("test/level.asset.json", std::move(data)));
    engine::GameObject* levelsObject = scene.CreateObject("LevelManager");
    levelsObject->SetActive(false);
    levels = levelsObject->AddComponent<LevelManager>();
    levels->Levels.emplace_back(levelData);
    // Woken last, so the controllers, the workers and the bar are already there when the level is
    // loaded and announced.
    levelsObject->SetActive(true);

    // A failed ASSERT leaves only this function: TrackLevel is skipped and the calling test
    // carries on unless it checks for the failure.
    ASSERT_TRUE(StepUntil([this] { return game->IsGameStarted(); }, 10))
        << "the run starts when the level is announced";
    TrackLevel(layout);
}

void GameplayTest::TrackLevel(const LevelLayout& layout) {
    // Emptied first, so that a second call replaces the entries and index i still means cradle i.
    _cradles.clear();
    _boxes.clear();
    _placements.clear();
    for (size_t i = 0; i < layout.cradles.size(); ++i) {
        // The result of Find is used unchecked, so the layout passed in must be the one the
        // running level was built from.
        auto* c = Find("Cradle" + std::to_string(i))->GetComponent<Cradle>();
        _cradles.emplace_back(c);
        _boxes.emplace_back(c->productBox.Get());
        _placements.emplace_back(Find("Placement" + std::to_string(i)));
    }
}

// ---------------------------------------------------------------------------------------------
// Frames and fingers.

void GameplayTest::Step(int frames) {
    // The time step is fixed, so the outcome does not depend on how fast the machine runs.
    for (int i = 0; i < frames; ++i) E().Step(DT);
}

// Steps before it asks, so at least one frame passes even when the condition already holds. It
// stops after the first frame in which it is met; with maxFrames 0 it returns false without
// asking.
bool GameplayTest::StepUntil(const std::function<bool()>& pred, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        E().Step(DT);
        if (pred()) return true;
    }
    return false;
}

glm::vec2 GameplayTest::ScreenOf(const glm::vec3& world) const {
    // Drops the depth and keeps the screen x and y. The camera pointer is set in Build.
    return glm::vec2(camera->WorldToScreenPoint(world));
}

// Spreads the movement over three frames, so the game sees a moving finger and not a jump: a delta
// of (0, 300) gives offsets of 100, 200 and 300. With the press and the release it takes five
// frames.
void GameplayTest::Swipe(glm::vec2 from, glm::vec2 delta) {
    Input().InjectPress(FINGER, from);
    Step();
    for (int i = 1; i <= 3; ++i) {
        Input().InjectMove(FINGER, from + delta * (i / 3.0f));
        Step();
    }
    Input().InjectRelease(FINGER);
    Step();
}

void GameplayTest::SwipeCradle(int index, glm::vec2 delta) {
    Swipe(ScreenOf(CradleAt(index)->transform()->Position()), delta);
}

// Press and release fall in separate frames, because the game should see the finger down for a
// frame before it lifts.
void GameplayTest::Tap(glm::vec2 at) {
    Input().InjectPress(FINGER, at);
    Step();
    Input().InjectRelease(FINGER);
    Step();
}

// Moves the finger straight to each world point and holds it there for holdFrames, giving the
// product time to follow. Points between the stops are not visited, so a path around an obstacle
// needs its corners listed. With no points it is a plain press and release on the product.
void GameplayTest::DragPath(Product* product, const std::vector<glm::vec3>& points, int holdFrames) {
    const glm::vec3 grab = product->transform()->Position();
    Input().InjectPress(FINGER, ScreenOf(grab));
    Step(2);
    for (const glm::vec3& p : points) {
        Input().InjectMove(FINGER, ScreenOf(p));
        Step(holdFrames);
    }
    Input().InjectRelease(FINGER);
    Step();
}

void GameplayTest::Drag(Product* product, const glm::vec3& world, int holdFrames) {
    DragPath(product, {world}, holdFrames);
}

void GameplayTest::PlayVehiclePhase() {
    // Each cradle is pushed straight up the screen, so this suits layouts where nothing blocks the
    // way to the vehicle. A box that never arrives fails the wait below.
    for (size_t i = 0; i < _cradles.size(); ++i) SwipeCradle(static_cast<int>(i), {0, 300});
    ASSERT_TRUE(StepUntil([this] { return manager->State() == GameState::House; })) << "every box arrives";
}

// The box must already stand on its placement, so this belongs after PlayVehiclePhase. It aims
// half a unit above the placement, at the body of the box. If the box does not open, the test is
// marked failed but goes on, and the result is null.
Product* GameplayTest::Unbox(int index) {
    Tap(ScreenOf(Placement(index) + glm::vec3(0, 0.5f, 0)));
    // Lids, the jump and the settle (out-elastic) take well under two seconds.
    EXPECT_TRUE(StepUntil([&] { return ProductFrom(index) != nullptr; }, 300)) << "box " << index << " opens";
    // The product exists before it has come to rest; a drag started too early would grab it in
    // mid-jump.
    StepSeconds(1.5f);
    return ProductFrom(index);
}

// ---------------------------------------------------------------------------------------------
// Reading.

LevelController* GameplayTest::Level() const {
    // Asked anew on each call, so after a reload it gives the new level. HouseOf, VehicleOf and
    // Find use it without a null check and need a loaded level.
    return levels->ActiveLevelController<LevelController>();
}
House* GameplayTest::HouseOf() const {
    return Level()->house();
}
Vehicle* GameplayTest::VehicleOf() const {
    return Level()->vehicle();
}

// Returns the first object with this name, or null. Inactive objects are found too, such as the
// roof once it has opened. Names used several times, like Post, Plinth or Lid, do not pick out one
// particular object.
engine::GameObject* GameplayTest::Find(const std::string& name) const {
    engine::GameObject* found = nullptr;
    Level()->gameObject()->VisitHierarchy(true, [&](engine::GameObject& go) {
        if (go.Name() == name) found = &go;
        return found == nullptr;
    });
    return found;
}

Room* GameplayTest::RoomAt(int index) const {
    return Find(ROOM_NAMES[index])->GetComponent<Room>();
}
glm::vec3 GameplayTest::RoomCentre(int room) const {
    // Read from the table and not from the scene, so it stays right only while the house remains
    // at z 10.
    return ROOM_CENTRES[room];
}

std::vector<Cradle*> GameplayTest::Cradles() const {
    // Lists what the level holds now, while the tracked cradles are those found when Build
    // finished.
    return Level()->GetComponentsInChildren<Cradle>();
}

// Null until the box has opened, when the placement is gone, or when the product has been moved
// under another parent. Products finds it anywhere in the level.
Product* GameplayTest::ProductFrom(int boxIndex) const {
    engine::GameObject* placement = _placements[boxIndex].Get();
    return placement ? placement->GetComponentInChildren<Product>() : nullptr;
}

std::vector<Product*> GameplayTest::Products() const {
    return Level()->GetComponentsInChildren<Product>();
}

std::vector<std::string> GameplayTest::Reports() const {
    std::vector<std::string> out;
    // Each record becomes kind, name and level, as in "custom VEHICLE_TO_HOUSE 1". An empty name
    // is left out together with its space.
    for (const auto& r : TamberTemplate::SDK::Services::Analytics().Outbox().Records())
        out.push_back(r.kind + (r.name.empty() ? "" : " " + r.name) + " " + std::to_string(r.level));
    return out;
}

int GameplayTest::CountReports(const std::string& line) const {
    const auto all = Reports();
    // Lines must match in full, so the level number has to be part of the text searched for.
    return static_cast<int>(std::count(all.begin(), all.end(), line));
}

int GameplayTest::Haptics(const char* preset) const {
    int n = 0;
    for (sdk::HapticPreset p : sdk::Haptics::Played())
        n += std::string(sdk::Haptics::PresetName(p)) == preset;
    return n;
}

}  // namespace gameplay_test
