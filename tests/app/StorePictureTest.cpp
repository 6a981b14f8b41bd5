// The store and the pets of the main scene drawn under SDL's offscreen driver, through fingers:
// the store opened on each tab with locked cells (the padlock) and unlocked ones (their icons),
// a purchase that turns a padlock into its icon and puts the look on the pet at once, and the dog
// and the cat in two different looks in the yard and in the hall. The pictures are written to
// <build>/tests/store_pictures/ for people to look at. Skipped where no offscreen OpenGL (EGL on
// Mesa) can be made.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/SceneFiles.h"
#include "engine/camera/Camera.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Screenshot.h"
#include "engine/platform/Window.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalScrollSnap.h"
#include "engine/ui/RectTransform.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/GameState.h"
#include "game/gameplay/PetPlacement.h"
#include "support/GameTestFixture.h"
#include "support/PictureRegions.h"
#include "template/managers/GameController.h"
#include "template/store/DogsData.h"
#include "template/store/StoreCellController.h"
#include "template/store/StoreController.h"
#include "template/store/StorePageController.h"
#include "template/store/StoreTabController.h"
#include "template/store/StoreUIController.h"
#include "template/ui/LevelStartUIController.h"

namespace nestwork_test {
namespace {

using TamberTemplate::Managers::GameController;
using namespace TamberTemplate::Store;

constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;

// The mean colour of a region.
glm::vec3 Mean(const Picture& p, const Region& r) {
    glm::vec3 sum(0.0f);
    int n = 0;
    for (int y = std::max(r.y0, 0); y < std::min(r.y1, p.height); ++y)
        for (int x = std::max(r.x0, 0); x < std::min(r.x1, p.width); ++x, ++n) {
            const uint8_t* c = p.At(x, y);
            sum += glm::vec3(c[0], c[1], c[2]);
        }
    return n ? sum / static_cast<float>(n) : sum;
}

class StorePictureTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        std::string error;
        ASSERT_TRUE(engine::LoadStartScene(E(), "scenes/main.scene.json", error)) << error;
        engine::platform::UseOffscreenVideoDriver();
        engine::platform::WindowOptions options;
        options.width = WIDTH;
        options.height = HEIGHT;
        options.hidden = true;
        options.audio = false;
        _window.emplace(E(), options);
        if (!_window->IsOpen()) GTEST_SKIP() << "no offscreen OpenGL here: " << _window->Error();
        _folder = std::filesystem::path(NESTWORK_TEST_BINARY_DIR) / "store_pictures";
        std::filesystem::create_directories(_folder);
    }
    void TearDown() override {
        _window.reset();
        GameTest::TearDown();
    }

    void Frame() {
        _window->PollEvents();
        E().Step(1.0f / 60.0f);
        _last.rgba.clear();
        _window->ReadPixels(_last.width, _last.height, _last.rgba);
        _window->Present();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // The last frame, also written as <name>.png.
    Picture Shot(const std::string& name) {
        std::string error;
        EXPECT_TRUE(engine::platform::WritePng((_folder / (name + ".png")).string(), _last.width,
                                               _last.height, _last.rgba, error))
            << error;
        return _last;
    }
    engine::InputSystem& Fingers() { return E().GetSystem<engine::InputSystem>(); }
    void TapAt(glm::vec2 at) {
        Fingers().InjectPress(0, at);
        Frame();
        Fingers().InjectRelease(0, at);
        Frames(2);
    }
    void Tap(engine::GameObject* object) {
        ASSERT_NE(object, nullptr);
        const auto corners = engine::ui::RectTransform::Of(*object)->GetWorldCorners();
        TapAt(glm::vec2(corners[0] + corners[2]) * 0.5f);
    }
    engine::GameObject* ButtonCalling(const std::string& method) {
        for (engine::ui::Button* b : E().FindObjectsOfType<engine::ui::Button>())
            for (const auto& call : b->onClick.PersistentCalls())
                if (call.method == method && dynamic_cast<StoreUIController*>(call.target.Get()))
                    return b->gameObject();
        return nullptr;
    }
    // The screen point of a pet part.
    Region AroundPet(const char* pet, const char* part, int half = 4) {
        engine::GameObject* go = E().ActiveScene().Find(pet);
        engine::Transform* t = go ? go->transform()->Find(part) : nullptr;
        if (!t) return {0, 0, 0, 0};
        const glm::vec3 s = engine::Camera::Main()->WorldToScreenPoint(t->Position());
        const int x = static_cast<int>(s.x), y = HEIGHT - static_cast<int>(s.y);
        return {x - half, y - half, x + half, y + half};
    }
    // How far the mean colour around the pet's body moved from one picture to the other.
    float BodyColourChange(const Picture& before, const Picture& after, const char* pet) {
        return glm::length(Mean(before, AroundPet(pet, "Body")) - Mean(after, AroundPet(pet, "Body")));
    }

    std::optional<engine::platform::Window> _window;
    std::filesystem::path _folder;
    Picture _last;
};

TEST_F(StorePictureTest, TheStoreOnEachTabShowsLockedAndUnlockedCellsAndPurchasesThroughFingers) {
    // The level-start screen of level 1, with some money saved from earlier play.
    for (int i = 0; i < 240; ++i) {
        Frame();
        auto* start = E().FindObjectOfType<TamberTemplate::UI::LevelStartUIController>();
        if (start && start->IsActive() && i > 60) break;
    }
    GameController* game = GameController::Instance();
    StoreController* store = StoreController::Instance();
    ASSERT_TRUE(game && store);
    game->EarnMoney(350);
    Frames(40);  // the curtain is open

    // The store button opens the store on the Dogs tab: the golden coat (unlocked, highlighted)
    // and padlocks on the five others.
    Tap(ButtonCalling("Activate"));
    Frames(3);
    auto* screen = E().FindObjectOfType<StoreUIController>();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->IsActive());
    EXPECT_FALSE(game->IsGameStarted()) << "the tap on the store button started the run";
    const Picture dogsOpen = Shot("store_dogs_tab");
    StorePageController* dogCoats = screen->Tabs()[0]->Pages()[0];
    std::vector<StoreCellController*> cells = dogCoats->PageCells();
    ASSERT_EQ(cells.size(), 6u);
    const Region golden = RegionOf(*engine::ui::RectTransform::Of(*cells[0]->gameObject()), HEIGHT);
    const Region dalmatian = RegionOf(*engine::ui::RectTransform::Of(*cells[1]->gameObject()), HEIGHT);
    EXPECT_GT(ShareNear(dogsOpen, golden, 0xFF, 0x5A, 0x5F, 30), 0.05f) << "the active look is highlighted";
    EXPECT_LT(ShareNear(dogsOpen, golden, 0xF6, 0xC4, 0x48, 12), 0.01f)
        << "an unlocked cell shows no padlock";
    for (size_t i = 1; i < cells.size(); ++i) {
        const Region locked = RegionOf(*engine::ui::RectTransform::Of(*cells[i]->gameObject()), HEIGHT);
        EXPECT_GT(ShareNear(dogsOpen, locked, 0x1A, 0x1A, 0x29, 24), 0.2f)
            << "cell " << i << " is locked and shows its coat as a dark silhouette";
        EXPECT_LT(ShareNear(dogsOpen, locked, 0xF6, 0xC4, 0x48, 12), 0.01f) << "cell " << i << ": no padlock";
    }

    // Two purchases: the dalmatian coat (100) and the chocolate one (150).
    engine::GameObject* buy = dogCoats->BuyButton()->gameObject();
    Tap(buy);
    Frames(40);
    Tap(buy);
    Frames(40);
    EXPECT_EQ(game->Money(), 100);
    EXPECT_TRUE(store->IsUnlocked("dog_dalmatian") && store->IsUnlocked("dog_chocolate"));
    const Picture dogsBought = Shot("store_dogs_tab_after_two_purchases");
    EXPECT_LT(ShareNear(dogsBought, dalmatian, 0xF6, 0xC4, 0x48, 12), 0.01f)
        << "the bought cell shows its icon";
    EXPECT_GT(ShareNear(dogsBought, dalmatian, 0xF4, 0xF1, 0xEA, 20), 0.05f) << "the dalmatian's white coat";

    // The rewarded page of the Dogs tab, one swipe to the left.
    auto* pages = engine::ui::RectTransform::Of(*screen->horizontalScrollController->gameObject());
    const auto c = pages->GetWorldCorners();
    const glm::vec2 centre = glm::vec2(c[0] + c[2]) * 0.5f;
    Fingers().InjectPress(0, centre);
    Frame();
    for (int i = 1; i <= 6; ++i) {
        Fingers().InjectMove(0, centre + glm::vec2(-60.0f * i, 0.0f));
        Frame();
    }
    Fingers().InjectRelease(0);
    Frames(60);
    EXPECT_EQ(screen->horizontalScrollController->CurrentPage(), 1);
    Shot("store_dogs_tab_rewarded_page");

    // The Cats tab: the ginger coat unlocked and highlighted, silhouettes of the others; one purchase.
    Tap(screen->Tabs()[1]->gameObject());
    Frames(3);
    ASSERT_EQ(StoreTabController::SelectedTab(), screen->Tabs()[1]);
    const Picture catsOpen = Shot("store_cats_tab");
    StorePageController* catCoats = screen->Tabs()[1]->Pages()[0];
    const Region silver =
        RegionOf(*engine::ui::RectTransform::Of(*catCoats->PageCells()[1]->gameObject()), HEIGHT);
    EXPECT_GT(ShareNear(catsOpen, silver, 0x1A, 0x1A, 0x29, 24), 0.2f) << "the silver coat, locked: a silhouette";
    Tap(catCoats->BuyButton()->gameObject());
    Frames(40);
    EXPECT_TRUE(store->IsUnlocked("cat_silver"));
    Shot("store_cats_tab_after_purchase");

    // Closed again; no tap of the visit started the run.
    Tap(ButtonCalling("Deactivate"));
    Frames(10);
    EXPECT_FALSE(screen->IsActive());
    EXPECT_FALSE(game->IsGameStarted());
    Shot("store_closed");
}

TEST_F(StorePictureTest, ThePetsWearTwoLooksInTheYardAndInTheHall) {
    for (int i = 0; i < 120; ++i) Frame();  // level 1 loaded, the curtain open, the start looks on
    StoreController* store = StoreController::Instance();
    ASSERT_NE(store, nullptr);
    const Picture yardStart = Shot("pets_yard_start_looks");
    for (const char* key : {"dog_dalmatian", "cat_tuxedo", "dog_starry", "cat_leopard"})
        ASSERT_TRUE(store->UnlockItem(key));
    store->SelectItem("dog_dalmatian", StoreItemType::Dogs);
    store->SelectItem("cat_tuxedo", StoreItemType::Cats);
    Frame();  // a change of look shows at once
    const Picture yardNew = Shot("pets_yard_new_looks");
    EXPECT_GT(BodyColourChange(yardStart, yardNew, "Dog"), 40.0f) << "golden to dalmatian";
    EXPECT_GT(BodyColourChange(yardStart, yardNew, "Cat"), 40.0f) << "ginger to tuxedo";

    // The house phase: the roof lifts and the pets sit in the hall, seen by the house camera.
    TapAt({WIDTH * 0.5f, HEIGHT * 0.6f});
    ASSERT_TRUE(GameController::Instance()->IsGameStarted());
    Nestwork::GameManager::Instance()->SetState(Nestwork::GameState::House);
    Frames(150);
    auto* pets = E().FindObjectOfType<Nestwork::PetPlacement>();
    ASSERT_TRUE(pets && pets->InHall());
    const Picture hallNew = Shot("pets_hall_new_looks");
    store->SelectItem("dog_starry", StoreItemType::Dogs);
    store->SelectItem("cat_leopard", StoreItemType::Cats);
    Frame();
    const Picture hallOther = Shot("pets_hall_other_looks");
    EXPECT_GT(BodyColourChange(hallNew, hallOther, "Dog"), 40.0f) << "dalmatian to starry";
    EXPECT_GT(BodyColourChange(hallNew, hallOther, "Cat"), 40.0f) << "tuxedo to leopard";
}

}  // namespace
}  // namespace nestwork_test
