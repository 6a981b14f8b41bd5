// The gameplay components as data files declare them: a cradle with its plate and box, and the
// box's product template, read from JSON and copied by Instantiate.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Template.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/tween/TweenAnimation.h"
#include "game/GameTypes.h"
#include "game/gameplay/Cradle.h"
#include "game/gameplay/CradlePlate.h"
#include "game/gameplay/Product.h"
#include "game/gameplay/ProductBox.h"
#include "support/TempFolder.h"
#include "template/helper/OnTrigger.h"

namespace {

// The refs name ids in the same file, and those on the root's components point to children
// declared further down. A ref with a "component" picks that component on the object with the id.
// The box's "shake" id sits on the TweenAnimation itself, so its ref needs no component name, and
// productHolder gives just the object "lid".
const char* CRADLE = R"({"root": {"name": "Cradle", "components": [
  {"type": "Selectable"}, {"type": "Rigidbody", "fields": {"isKinematic": true}},
  {"type": "Cradle", "fields": {"stumbleDuration": 0.4, "cradleStumbleEasing": "OutBack",
     "plateCollider": {"ref": "plate", "component": "BoxCollider"}, "productBox": {"ref": "box", "component": "ProductBox"},
     "cradleColliders": [{"ref": "side", "component": "BoxCollider"}]}}],
  "children": [
    {"id": "plate", "name": "Plate", "tag": "Cradle", "components": [
      {"type": "BoxCollider", "fields": {"size": [1.5, 0.2, 2]}}, {"type": "CradlePlate"}]},
    {"id": "side", "name": "Side", "components": [
      {"type": "BoxCollider"}, {"type": "CradlePlate", "fields": {"isSideCollider": true}}]},
    {"id": "box", "name": "Box", "transform": {"position": [0, 0.6, 0]}, "components": [
      {"type": "Selectable"}, {"type": "BoxCollider"},
      {"type": "TweenAnimation", "id": "shake", "fields": {"kind": "PunchRotation", "endValue": [0, 0, 8], "loops": -1, "autoPlay": false}},
      {"type": "ProductBox", "fields": {"lidOpenDuration": 0.4, "containsLegendaryProduct": true,
         "productPrefab": "product.template.json", "shakeAnimation": {"ref": "shake"},
         "upperLidAnimations": [{"ref": "lid", "component": "TweenAnimation"}], "productHolder": {"ref": "lid"}}}],
     "children": [{"id": "lid", "name": "Lid", "components": [
       {"type": "TweenAnimation", "fields": {"kind": "LocalRotate", "endValue": [-120, 0, 0], "autoPlay": false}}]}]}
  ]}})";

// The collider, the outline and the tween all sit on the child "Model", while the Product
// component is on the root. The collider is not marked as a trigger here, so the isTrigger that
// the test reads cannot come from the data.
const char* PRODUCT = R"({"root": {"name": "Lamp", "components": [
  {"type": "Selectable"}, {"type": "Product", "fields": {"dropCheckHeight": 6, "dragOffset": [0, 0, 0.5],
     "correctColor": "#00FF00", "outline": {"ref": "model", "component": "Outline"},
     "riseAnimation": {"ref": "model", "component": "TweenAnimation"}}}],
  "children": [{"id": "model", "name": "Model", "components": [
    {"type": "Outline"}, {"type": "BoxCollider", "fields": {"size": [1, 2, 1]}},
    {"type": "TweenAnimation", "fields": {"kind": "LocalMove", "relative": true, "endValue": [0, 1, 0], "duration": 0.3, "autoPlay": false}}]}]}})";

class GameplayData : public ::testing::Test {
protected:
    // RegisterGameTypes comes before any load, because the JSON names game components such as
    // Cradle and Product by type. The second file's name must stay equal to the productPrefab
    // value in CRADLE, which is looked up under the asset root set at the end.
    void SetUp() override {
        RegisterGameTypes();
        engine::Log::SetConsoleEnabled(false);
        std::ofstream(_dir / "cradle.template.json") << CRADLE;
        std::ofstream(_dir / "product.template.json") << PRODUCT;
        _engine.emplace(engine::EngineOptions{.dataFolder = _dir.string()});
        _engine->GetSystem<engine::AssetDatabase>().SetRoot(_dir.string());
    }
    // The engine goes first, while the folder it was given as data folder and asset root still
    // exists; the folder is a fixture member and outlives TearDown. The console switch is static,
    // so it is turned back on for the tests that follow.
    void TearDown() override {
        _engine.reset();
        engine::Log::SetConsoleEnabled(true);
    }
    nestwork_test::TempFolder _folder{"gameplay_data"};
    // Initialised from _folder, so it must stay declared after it.
    std::filesystem::path _dir = _folder.Path();
    // Optional, so that the engine is built in SetUp after the files are written and is destroyed
    // at a chosen moment in TearDown.
    std::optional<engine::Engine> _engine;
};

// Follows the references in two stages: first the cradle copy with its plate, side and box, then
// the product template reached through the box's productPrefab, which is instantiated in its turn.
TEST_F(GameplayData, CradleAndProductTemplatesLoadWithTheirReferences) {
    auto& db = _engine->GetSystem<engine::AssetDatabase>();
    engine::Template* cradleTemplate = db.Load<engine::Template>("cradle.template.json");
    ASSERT_NE(cradleTemplate, nullptr);
    engine::GameObject* copy = engine::Instantiate(*cradleTemplate);
    auto* cradle = copy->GetComponent<Nestwork::Cradle>();
    ASSERT_NE(cradle, nullptr);
    EXPECT_EQ(cradle->cradleStumbleEasing, engine::Ease::OutBack);
    EXPECT_FLOAT_EQ(cradle->stumbleDuration, 0.4f);
    // The size is [1.5, 0.2, 2], and the value expected is the whole z size of 2, not the 1 that
    // halving it would give. Code that uses PlateHalfSize has to count on that.
    EXPECT_FLOAT_EQ(cradle->PlateHalfSize(), 2.0f) << "the plate's full depth";
    ASSERT_NE(cradle->PlateCollider(), nullptr);
    EXPECT_EQ(cradle->PlateCollider()->gameObject()->Parent(), copy) << "points into the copy";
    // The JSON gives the side's CradlePlate no cradle reference, so the component has to find the
    // cradle above it by itself.
    EXPECT_EQ(copy->transform()->Find("Side")->GetComponent<Nestwork::CradlePlate>()->GetCradle(), cradle);

    Nestwork::ProductBox* box = cradle->productBox.Get();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->gameObject()->Parent(), copy);
    // The data does not disable this collider, so it is the components that switch it off when the
    // copy is made.
    EXPECT_FALSE(box->GetComponent<engine::BoxCollider>()->IsEnabled()) << "off until placed in the house";
    ASSERT_EQ(box->upperLidAnimations.size(), 1u);
    EXPECT_EQ(box->upperLidAnimations[0]->gameObject()->Name(), "Lid");
    ASSERT_NE(box->productPrefab.Get(), nullptr);

    // The loaded prefab is a template too. It needs its own Instantiate before it has a live
    // object, and the lamp is made without the cradle copy as its parent.
    engine::GameObject* lamp = engine::Instantiate(*box->productPrefab);
    auto* product = lamp->GetComponent<Nestwork::Product>();
    ASSERT_NE(product, nullptr);
    ASSERT_NE(product->Trigger(), nullptr);
    EXPECT_TRUE(product->Trigger()->isTrigger) << "made a trigger at creation";
    EXPECT_TRUE(product->IsGrounded());
    // The tween's object is "Model", whose parent must be this lamp. A reference still pointing
    // into the template would have another parent.
    EXPECT_EQ(product->riseAnimation->gameObject()->Parent(), lamp);
    EXPECT_EQ(product->correctColor, engine::Color::Green());
    EXPECT_FALSE(_engine->LogRecords().Contains(engine::LogLevel::Error, ""));
}

}  // namespace
