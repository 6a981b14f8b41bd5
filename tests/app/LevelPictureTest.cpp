// The first level of the main scene drawn under SDL's offscreen driver while the automatic player
// plays it: the picture shows a scene (not one flat colour), and the continue button's region
// turns the button's green once the progress bar is full. Skipped where no offscreen OpenGL
// (EGL on Mesa) can be made.
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "app/autoplay/Autoplayer.h"
#include "engine/assets/SceneFiles.h"
#include "engine/platform/Screenshot.h"
#include "engine/platform/Window.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/GameState.h"
#include "game/ui/UINodeHolder.h"
#include "support/GameTestFixture.h"
#include "support/PictureRegions.h"
#include "template/managers/GameController.h"

namespace nestwork_test {
namespace {

using Nestwork::Autoplay::Autoplayer;
using Nestwork::Autoplay::AutoplayOptions;

// Share of the picture taken by its most common colour (quantised to 32 levels per channel), and
// the number of quantised colours that cover at least 0.1 % of it.
std::pair<float, int> ColourSpread(const Picture& p) {
    std::map<std::tuple<int, int, int>, int> counts;
    for (size_t i = 0; i + 3 < p.rgba.size(); i += 4)
        ++counts[{p.rgba[i] / 8, p.rgba[i + 1] / 8, p.rgba[i + 2] / 8}];
    const int total = p.width * p.height;
    int top = 0, common = 0;
    for (const auto& [colour, n] : counts) {
        top = std::max(top, n);
        common += n * 1000 >= total;
    }
    return {static_cast<float>(top) / static_cast<float>(total), common};
}

class LevelPictureTest : public GameTest {};

TEST_F(LevelPictureTest, FirstLevelIsDrawnAndTheContinueButtonShowsWhenTheBarIsFull) {
    std::string error;
    ASSERT_TRUE(engine::LoadStartScene(E(), "scenes/main.scene.json", error)) << error;
    engine::platform::UseOffscreenVideoDriver();
    // A small portrait window: the canvas scaler keeps the 1080 x 1920 layout.
    engine::platform::Window window(E(), {.width = 270, .height = 480, .hidden = true, .audio = false});
    if (!window.IsOpen()) GTEST_SKIP() << "no offscreen OpenGL here: " << window.Error();

    auto* bar = Nestwork::UINodeHolder::Instance();
    ASSERT_NE(bar, nullptr);
    engine::ui::Button* button = bar->continueButton.Get();
    ASSERT_NE(button, nullptr);
    const engine::ui::RectTransform* buttonRect = engine::ui::RectTransform::Of(*button->gameObject());
    ASSERT_NE(buttonRect, nullptr);

    Picture started, houseBegun, barFull;
    auto read = [&](Picture& p) { window.ReadPixels(p.width, p.height, p.rgba); };
    bool shownLastFrame = false;
    AutoplayOptions options;
    options.stepFrame = [&](engine::Engine& e, float dt) {
        window.PollEvents();
        e.Step(dt);
        auto* game = TamberTemplate::Managers::GameController::Instance();
        auto* manager = Nestwork::GameManager::Instance();
        if (started.Empty() && game && game->IsGameStarted()) read(started);
        if (houseBegun.Empty() && manager && manager->State() == Nestwork::GameState::House &&
            bar->NodeCount() > 0)
            read(houseBegun);
        // The frame after the button shows (it may be switched on late in the frame it shows in).
        const bool shown = button->gameObject()->ActiveInHierarchy();
        if (shown && shownLastFrame && barFull.Empty()) {
            read(barFull);
            e.Application().quitRequested = true;  // the player stops before it taps the button
        }
        shownLastFrame = shown;
        window.Present();
    };
    Autoplayer player(E(), options);
    player.Run();

    ASSERT_FALSE(started.Empty()) << "the run never started";
    ASSERT_FALSE(houseBegun.Empty()) << "the house phase never began";
    ASSERT_FALSE(barFull.Empty()) << "the progress bar never filled";
    EXPECT_EQ(started.width, 270);
    EXPECT_EQ(started.height, 480);

    // Not blank: no one colour covers nearly all of the picture, and many colours are in it.
    for (const Picture* p : {&started, &houseBegun, &barFull}) {
        const auto [topShare, colours] = ColourSpread(*p);
        EXPECT_LT(topShare, 0.8f);
        EXPECT_GE(colours, 8);
    }
    // The button's green (#4CD964) fills its region only once the bar is full.
    const Region r = RegionOf(*buttonRect, barFull.height);
    ASSERT_GT(r.x1 - r.x0, 20);
    ASSERT_GT(r.y1 - r.y0, 10);
    EXPECT_LT(ShareNear(houseBegun, r, 0x4C, 0xD9, 0x64, 24), 0.05f);
    EXPECT_GT(ShareNear(barFull, r, 0x4C, 0xD9, 0x64, 24), 0.6f) << "the label's white takes the rest";
}

}  // namespace
}  // namespace nestwork_test
