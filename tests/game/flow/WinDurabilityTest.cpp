// A won level is paid once and never lost: the real main scene, its first level won with the
// continue button's action, then the app quit or killed (SIGKILL, in a child process) at each
// moment of the win, and launched again on the same data folder.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "engine/assets/SceneFiles.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/GameTestFixture.h"
#include "template/managers/GameController.h"
#include "template/managers/LevelManager.h"
#include "template/ui/InGameUIController.h"

namespace nestwork_test {
namespace {

using TamberTemplate::Managers::GameController;
using TamberTemplate::Managers::LevelManager;

constexpr int LEVEL_ONE_PRICE = 100;

class WinDurabilityTest : public GameTest {
protected:
    // Launches the main scene as the app does and steps until its level is announced.
    void Launch() {
        std::string error;
        ASSERT_TRUE(engine::LoadStartScene(E(), "scenes/main.scene.json", error)) << error;
        game = GameController::Instance();
        ASSERT_NE(game, nullptr);
        announced = false;
        game->OnNewLevelLoaded.Add([this] { announced = true; });
        for (int i = 0; i < 300 && !announced; ++i) Frames(1);
        ASSERT_TRUE(announced) << "no level was announced within 5 s";
    }
    void Frames(int n) { E().StepFrames(n, 1.0f / 60); }
    engine::InputSystem& Input() { return E().GetSystem<engine::InputSystem>(); }
    // The first touch starts the run; the continue button's action wins it.
    void PlayAndWin() {
        Input().InjectPress(0, {540, 700});
        Frames(1);
        Input().InjectRelease(0);
        Frames(2);
        ASSERT_TRUE(game->IsGameStarted());
        E().ActiveScene().Find("InGameScreen")->GetComponent<TamberTemplate::UI::InGameUIController>()->PassLevel();
        ASSERT_FALSE(game->IsGameStarted());
    }
    void Tap(const char* name) {
        const glm::vec2 at =
            E().ActiveScene().Find(name)->GetComponent<engine::ui::RectTransform>()->CanvasRect().Center();
        Input().InjectPress(0, at);
        Frames(1);
        Input().InjectRelease(0, at);
        Frames(1);
    }
    std::string TextOf(const char* name) {
        return E().ActiveScene().Find(name)->GetComponent<engine::ui::Text>()->GetText();
    }

    GameController* game = nullptr;
    bool announced = false;
};

TEST_F(WinDurabilityTest, QuittingOnTheWinScreenOpensTheNextLevelWithTheCoinsPaidOnce) {
    ASSERT_NO_FATAL_FAILURE(Launch());
    ASSERT_NO_FATAL_FAILURE(PlayAndWin());
    EXPECT_EQ(game->Money(), LEVEL_ONE_PRICE);
    Frames(30);  // the win screen is up; the player quits instead of tapping next level
    for (int launch = 1; launch <= 2; ++launch) {
        SCOPED_TRACE("launch " + std::to_string(launch) + " after the win");
        StartEngine();
        ASSERT_NO_FATAL_FAILURE(Launch());
        EXPECT_EQ(game->Level(), 1);
        EXPECT_EQ(TextOf("LevelText"), "Level 2");
        EXPECT_EQ(game->Money(), LEVEL_ONE_PRICE);
        EXPECT_EQ(TextOf("MoneyText"), std::to_string(LEVEL_ONE_PRICE));
        EXPECT_FALSE(game->IsFirstSession());
    }
    // Winning the level opened pays that level, once, and the next-level button moves on as ever.
    ASSERT_NO_FATAL_FAILURE(PlayAndWin());
    const int afterSecond = game->Money();
    EXPECT_GT(afterSecond, LEVEL_ONE_PRICE);
    Frames(120);  // the win's celebration (under two seconds) ends with the next-level button
    Tap("NextButton");
    EXPECT_EQ(game->Level(), 2);
    StartEngine();
    ASSERT_NO_FATAL_FAILURE(Launch());
    EXPECT_EQ(game->Level(), 2);
    EXPECT_EQ(game->Money(), afterSecond);
    EXPECT_EQ(Reports(), (std::vector<std::string>{"level_started 1", "level_completed 1", "level_started 2",
                                                   "level_completed 2"}));
}

enum class KillPoint {
    WhileTheRewardIsSaved,  // the win's listener has written the money, the win is not saved yet
    OnTheWinScreen,         // the win is done; the level-end screen shows
    AtTheNextLevel,         // the next-level button has saved the next level
};

struct KillCase {
    const char* name;
    KillPoint point;
    bool won;  // what the next launch finds
};
void PrintTo(const KillCase& c, std::ostream* os) {
    *os << c.name;
}

class WinKilled : public WinDurabilityTest, public ::testing::WithParamInterface<KillCase> {};

INSTANTIATE_TEST_SUITE_P(Points, WinKilled,
                         ::testing::Values(KillCase{"WhileTheRewardIsSaved", KillPoint::WhileTheRewardIsSaved, false},
                                           KillCase{"OnTheWinScreen", KillPoint::OnTheWinScreen, true},
                                           KillCase{"AtTheNextLevel", KillPoint::AtTheNextLevel, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(WinKilled, TheNextLaunchHasTheWinWholeOrNotAtAll) {
    _engine.reset();  // no database connection crosses the fork
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        alarm(60);
        StartEngine();
        Launch();
        if (!game || game->Level() != 0) _exit(3);
        const KillPoint point = GetParam().point;
        if (point == KillPoint::WhileTheRewardIsSaved) game->OnMoneyChanged.Add([](int) { raise(SIGKILL); });
        if (point == KillPoint::AtTheNextLevel) game->OnLevelChanged.Add([](int) { raise(SIGKILL); });
        PlayAndWin();
        Frames(120);  // the celebration ends with the next-level button
        if (point == KillPoint::OnTheWinScreen) raise(SIGKILL);
        Tap("NextButton");
        _exit(4);  // not killed
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the child ended otherwise: " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);

    StartEngine();
    ASSERT_NO_FATAL_FAILURE(Launch());
    const bool won = GetParam().won;
    EXPECT_EQ(game->Level(), won ? 1 : 0);
    EXPECT_EQ(TextOf("LevelText"), won ? "Level 2" : "Level 1");
    EXPECT_EQ(game->Money(), won ? LEVEL_ONE_PRICE : 0);
    if (!won) {
        // The level lost to the kill is played again and paid once.
        ASSERT_NO_FATAL_FAILURE(PlayAndWin());
        EXPECT_EQ(game->Money(), LEVEL_ONE_PRICE);
        StartEngine();
        ASSERT_NO_FATAL_FAILURE(Launch());
        EXPECT_EQ(game->Level(), 1);
        EXPECT_EQ(game->Money(), LEVEL_ONE_PRICE);
    }
}

}  // namespace
}  // namespace nestwork_test
