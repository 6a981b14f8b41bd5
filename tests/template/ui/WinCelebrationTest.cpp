// WinCelebration: a win hides the next-level button, flies coins and confetti while the money
// counter counts up from the old total to the new one, with a success haptic, and shows the
// button again in under two seconds; a tap ends it at once.
#include <algorithm>
#include <set>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/haptics/Haptics.h"
#include "support/GameTestFixture.h"
#include "template/managers/GameController.h"
#include "template/ui/MoneyText.h"
#include "template/ui/WinCelebration.h"

namespace nestwork_test {
namespace {

using TamberTemplate::Managers::GameController;
using TamberTemplate::UI::MoneyText;
using TamberTemplate::UI::WinCelebration;

// Simulated time per step: 60 steps make one second, so the two-second limit below is about 120
// steps.
constexpr float DT = 1.0f / 60.0f;

// Builds the celebration with its button and counter by hand, with 40 already earned. The final
// amounts in the tests are therefore 40 plus the reward.
class WinCelebrationTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        game = Make<GameController>("Game", [](GameController& g) { g.autoStart = false; });
        counterText = Make<engine::ui::Text>("Money");
        counter = counterText->gameObject()->AddComponent<MoneyText>();
        button = engine::GameObject::Create("NextButton");
        celebration = Make<WinCelebration>("Celebration", [&](WinCelebration& c) {
            c.nextButton = button;
            c.counter = counter;
            c.coinsTo = engine::ui::RectTransform::Ensure(*counterText->gameObject());
        });
        E().StepFrames(2);
        game->EarnMoney(40);
        E().StepFrames(1);
        // Forgets anything played during set-up, so a Success found later must come from the win.
        sdk::Haptics::ClearPlayed();
    }
    // A win as the game makes it: the run ends won and the level's reward is added.
    void Win(int reward) {
        // The order matters: the win is declared before the reward is paid, so the celebration
        // must count to a total that still changes after WinGame.
        game->StartGame();
        game->WinGame();
        game->EarnMoney(reward);
    }
    // Counts coins and confetti by object name among the direct children only. Renaming the pieces
    // or parenting them elsewhere would make the zero checks pass without meaning.
    int Pieces() const {
        int n = 0;
        for (engine::Transform* child : celebration->transform()->Children())
            n += child->gameObject()->Name() == "Coin" || child->gameObject()->Name() == "Confetti";
        return n;
    }

    GameController* game = nullptr;
    engine::ui::Text* counterText = nullptr;
    MoneyText* counter = nullptr;
    engine::GameObject* button = nullptr;
    WinCelebration* celebration = nullptr;
};

TEST_F(WinCelebrationTest, TheCounterCountsUpWhileCoinsFlyThenTheNextButtonShowsInUnderTwoSeconds) {
    Win(100);
    ASSERT_TRUE(celebration->IsPlaying());
    EXPECT_FALSE(button->ActiveSelf()) << "the next-level button waits for the celebration";
    EXPECT_GT(Pieces(), 10) << "coins and confetti are out";
    const auto& haptics = sdk::Haptics::Played();
    EXPECT_NE(std::find(haptics.begin(), haptics.end(), sdk::HapticPreset::Success), haptics.end());

    std::set<std::string> shown;
    int last = 40;
    float seconds = 0.0f;
    // The 3 second cap keeps a celebration that never ends from hanging the test; it then fails
    // the limit of 2 seconds below.
    while (celebration->IsPlaying() && seconds < 3.0f) {
        E().Step(DT);
        seconds += DT;
        // std::stoi throws if the text does not start with a number and stops at the first other
        // character, so a currency sign in front or a thousands separator would break this
        // reading.
        const int now = std::stoi(counterText->GetText());
        EXPECT_GE(now, last) << "the counter only counts up";
        last = now;
        shown.insert(counterText->GetText());
    }
    EXPECT_LT(seconds, 2.0f);
    EXPECT_GT(seconds, 0.8f) << "long enough to be seen";
    // The end values 40 and 140 can supply two of the texts, so four distinct ones mean at least
    // two amounts in between.
    EXPECT_GE(shown.size(), 4u) << "the counter passes through amounts between 40 and 140";
    EXPECT_EQ(counterText->GetText(), "140");
    EXPECT_TRUE(button->ActiveSelf());
    // The pieces get one more frame to disappear after the celebration ends.
    E().StepFrames(1);
    EXPECT_EQ(Pieces(), 0) << "nothing is left over the win panel";
}

TEST_F(WinCelebrationTest, ATapEndsItAtOnceWithTheFinalAmountAndTheButton) {
    Win(60);
    // Ten frames are about 0.17 seconds, well short of the 0.8 second minimum checked above, so
    // the tap lands while the count is running.
    E().StepFrames(10);
    ASSERT_TRUE(celebration->IsPlaying());
    // Makes sure that 40 + 60 has not been reached yet; otherwise the same text after the tap
    // would prove nothing.
    EXPECT_NE(counterText->GetText(), "100");
    auto& input = E().GetSystem<engine::InputSystem>();
    // Press and release each get their own step. The checks come after both, so the test leaves
    // open which of the two ends the celebration.
    input.InjectPress(0, {300.0f, 300.0f});
    E().Step(DT);
    input.InjectRelease(0);
    E().Step(DT);
    EXPECT_FALSE(celebration->IsPlaying());
    EXPECT_EQ(counterText->GetText(), "100");
    EXPECT_TRUE(button->ActiveSelf());
    EXPECT_EQ(Pieces(), 0);
}

}  // namespace
}  // namespace nestwork_test
