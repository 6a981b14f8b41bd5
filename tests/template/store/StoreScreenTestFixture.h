/*
 * Launch loads the scene, makes the store and keeps plain pointers to the store, the game
 * controller and the screen. Page and Cell walk from the screen's tabs down to one page or cell,
 * and Tap turns an object into a press and a release on separate frames. Worn and Coat each give a
 * texture pointer, so comparing them shows whether a pet wears an item, while Events reads back
 * what analytics recorded. Launch has to come before Page and Cell, because screen is null until
 * then.
 */
#pragma once
// The store screen of the game (templates/store/store_screen.template.json) on a canvas, with a
// game controller, an ad manager, the test catalogue's store and a dog and a cat wearing their
// looks, all headless; fingers tap the screen's buttons and cells at their rectangles.
#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/LoadError.h"
#include "engine/assets/SceneReader.h"
#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "template/managers/GameController.h"
#include "template/sdk/TamberAdvManager.h"
#include "template/store/CatController.h"
#include "template/store/DogController.h"
#include "template/store/StoreCellController.h"
#include "template/store/StorePageController.h"
#include "template/store/StoreTabController.h"
#include "template/store/StoreUIController.h"
#include "tests/template/store/StoreTestCatalogue.h"

namespace nestwork_test {

class StoreScreenTest : public StoreTest {
protected:
    using StoreUIController = TamberTemplate::Store::StoreUIController;
    using StorePageController = TamberTemplate::Store::StorePageController;
    using StoreCellController = TamberTemplate::Store::StoreCellController;
    using StoreTabController = TamberTemplate::Store::StoreTabController;

    // The scene: built before the store so the screen finds it; one frame runs the start steps.
    void Launch(const std::function<void(TamberTemplate::Store::StoreController&)>& setup = {}) {
        Load(R"({"objects": [
          {"name": "GameController", "components": [{"type": "GameController", "fields": {"autoStart": false}},
                                                    {"type": "TouchInput"}]},
          {"name": "AdManager", "components": [{"type": "TamberAdvManager"}]},
          {"name": "Pets", "children": [
            {"name": "Dog", "components": [{"type": "MeshFilter", "fields": {"primitive": "Sphere"}},
                                           {"type": "MeshRenderer"}, {"type": "DogController"}]},
            {"name": "Cat", "components": [{"type": "MeshFilter", "fields": {"primitive": "Sphere"}},
                                           {"type": "MeshRenderer"}, {"type": "CatController"}]}]},
          {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
           "children": [{"template": "templates/store/store_screen.template.json"}]}]})");
        // setup runs after the catalogue is filled in and before the store wakes, so a test can
        // still change libraries or prices there.
        store = MakeStore(setup);
        game = TamberTemplate::Managers::GameController::Instance();
        screen = E().FindObjectOfType<StoreUIController>();
        // A failed assertion returns from Launch alone; a test that must stop too wraps the call
        // in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(game && screen);
        Frames(2);
    }
    void Load(const std::string& json) {
        engine::SceneReader reader(E().GetSystem<engine::AssetDatabase>(), "test.scene.json");
        engine::LoadError error;
        // Malformed JSON throws from parse before ReadScene runs; a scene that parses but cannot
        // be read fails here with the reader's text.
        ASSERT_TRUE(reader.ReadScene(nlohmann::ordered_json::parse(json), E().ActiveScene(), error))
            << error.ToString();
    }
    void Frames(int n) { E().StepFrames(n, 1.0f / 60); }
    engine::InputSystem& Fingers() { return E().GetSystem<engine::InputSystem>(); }
    // A finger taps the centre of the object's rectangle (canvas units are screen pixels here).
    void Tap(engine::GameObject* object) {
        ASSERT_NE(object, nullptr);
        const glm::vec2 at = engine::ui::RectTransform::Of(*object)->CanvasRect().Center();
        // Press and release use the same finger, 0, with a frame between them so the press is
        // processed by itself. A tap therefore moves the game on by two frames, about 0.033 s.
        Fingers().InjectPress(0, at);
        Frames(1);
        Fingers().InjectRelease(0, at);
        Frames(1);
    }
    void TapBuy(StorePageController* page) { Tap(page->BuyButton()->gameObject()); }
    // Hides StoreTest::Page, which builds catalogue pages; Catalogue still calls that one, as
    // neither is virtual. at() throws for an index out of range.
    StorePageController* Page(int tab, int page) { return screen->Tabs().at(tab)->Pages().at(page); }
    StoreCellController* Cell(int tab, int page, const std::string& key) {
        for (StoreCellController* c : Page(tab, page)->PageCells())
            if (c->CellItem()->Key == key) return c;
        // ADD_FAILURE marks the test failed without leaving it, so the caller goes on with a null
        // cell.
        ADD_FAILURE() << "no cell of " << key;
        return nullptr;
    }
    // Null when the renderer has no material or the material no texture. The named object must
    // exist and have a MeshRenderer.
    engine::Texture* Worn(const char* pet) {
        auto* renderer = E().ActiveScene().Find(pet)->GetComponent<engine::MeshRenderer>();
        return renderer->SharedMaterial() ? renderer->SharedMaterial()->mainTexture.Get() : nullptr;
    }
    // The coat made for the item, such as test/dog_b_coat.png for dog_b. A null item gives null,
    // which would equal a null from Worn.
    static engine::Texture* Coat(StoreItem* item) {
        if (auto* dog = dynamic_cast<DogsData*>(item)) return dog->DogTexture.Get();
        if (auto* cat = dynamic_cast<CatsData*>(item)) return cat->CatTexture.Get();
        return nullptr;
    }
    // The custom events reported so far, as "name key" (the "key" parameter when there is one).
    std::vector<std::string> Events() {
        std::vector<std::string> out;
        for (const auto& r : TamberTemplate::SDK::Services::Analytics().Outbox().Records())
            if (r.kind == "custom") {
                // An event without a key adds only its name, with no trailing space. Nothing is
                // cleared here, so later calls list the earlier events again.
                auto key = r.params.find("key");
                out.push_back(r.name + (key == r.params.end() ? "" : " " + key->second));
            }
        return out;
    }

    // Not owned. Relaunch leaves these three unchanged, so call Launch again before using them
    // after it.
    TamberTemplate::Store::StoreController* store = nullptr;
    TamberTemplate::Managers::GameController* game = nullptr;
    StoreUIController* screen = nullptr;
};

}  // namespace nestwork_test
