// Text widgets: which text component a TextController writes, level and money texts following
// their notifications, the version label, and the slides of TextSwipeController.
#include <fmt/format.h>

#include "engine/prefs/Preferences.h"
#include "engine/ui/CanvasText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldText.h"
#include "game/gameplay/GameManager.h"
#include "support/UITestFixture.h"
#include "template/managers/GameController.h"
#include "template/ui/LevelText.h"
#include "template/ui/MoneyText.h"
#include "template/ui/TextController.h"
#include "template/ui/TextSwipeController.h"

namespace nestwork_test {
namespace {

using TamberTemplate::Managers::GameController;
using TamberTemplate::UI::TextController;
using TamberTemplate::UI::TextSwipeController;

// Loads small scenes written as JSON and checks what the text widgets leave in their text
// components or, for slides, in the anchored position. Text arrives either by a direct call to
// UpdateText or through the notifications of GameController and GameManager, which the labels
// follow. Saved values and build flags have to be set before the scene is loaded, because the
// labels take their first text from them during start-up.
class TextWidgetsTest : public UITest {
protected:
    std::string LabelText(const char* name) { return Get<engine::ui::Text>(name)->GetText(); }
};

// Text wins over CanvasText, and so does WorldText. CanvasText is listed first in both mixed
// cases, so the order of components on the object cannot be what decides.
TEST_F(TextWidgetsTest, TheTextGoesToExactlyOneTextComponentInAFixedOrder) {
    struct Case {
        const char* components;  // the object's text components, as scene-file entries
        const char* expected;    // which one shows "Lv 3"
    };
    const Case cases[] = {
        {R"({"type": "CanvasText"}, {"type": "Text"})", "Text"},
        {R"({"type": "CanvasText"}, {"type": "WorldText"})", "WorldText"},
        {R"({"type": "CanvasText"})", "CanvasText"},
        {"", "none"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // A new name per case lets the lookup find this case's object rather than one loaded
        // earlier in the loop.
        const std::string name = "Label" + std::to_string(n++);
        // Doubled braces are literal braces to fmt. The last argument adds the comma only when
        // there are text components, because the empty case would otherwise begin its array with a
        // comma and be invalid JSON.
        ASSERT_NO_FATAL_FAILURE(Load(fmt::format(
            R"({{"objects": [{{"name": "{}", "components": [{}{}{{"type": "TextController", "fields": {{"prefix": "Lv "}}}}]}}]}})",
            name, c.components, *c.components ? ", " : "")));
        engine::GameObject* go = Find(name);
        go->GetComponent<TextController>()->UpdateText("3");
        // A component the object does not have comes in as null and counts as not written.
        auto shown = [&](auto* text) { return text && text->GetText() == "Lv 3"; };
        std::string got = "none";
        if (shown(go->GetComponent<engine::ui::Text>())) got = "Text";
        // A second component with the same text turns the result into "several", which matches no
        // expected value, so writing to two components fails the case.
        if (shown(go->GetComponent<engine::ui::WorldText>())) got = got == "none" ? "WorldText" : "several";
        if (shown(go->GetComponent<engine::ui::CanvasText>())) got = got == "none" ? "CanvasText" : "several";
        EXPECT_EQ(got, c.expected);
    }
    // Counted over the whole loop: only the case without a text component may report it.
    EXPECT_EQ(Count(engine::LogLevel::Error, "There are no any text component on this object!"), 1);
}

TEST_F(TextWidgetsTest, LevelAndMoneyTextsFollowTheirNotifications) {
    E().Prefs().SetInt(GameController::LevelSaveKey, 0);
    // A negative balance is shown as it is, and it also gives the later sum a starting point other
    // than zero.
    E().Prefs().SetInt(GameController::MoneySaveKey, -5);
    ASSERT_NO_FATAL_FAILURE(Load(R"({"objects": [
      {"name": "Game", "components": [{"type": "GameController"}]},
      {"name": "Phases", "components": [{"type": "GameManager"}]},
      {"name": "LevelLabel", "components": [{"type": "Text"}, {"type": "LevelText", "fields": {"prefix": "Level ", "suffix": "!"}}]},
      {"name": "Total", "components": [{"type": "Text"}, {"type": "MoneyText"}]},
      {"name": "InLevel", "components": [{"type": "Text"}, {"type": "MoneyText", "fields": {"type": "LevelMoney"}}]}]})"));
    E().Step(1.0f / 60);
    // The saved level counts from 0 and the label from 1, so 0 reads "Level 1!" and 4 later reads
    // "Level 5!".
    EXPECT_EQ(LabelText("LevelLabel"), "Level 1!");
    EXPECT_EQ(LabelText("Total"), "-5");
    EXPECT_EQ(LabelText("InLevel"), "0");

    GameController* game = GameController::Instance();
    game->SetLevel(4);
    // Added to the saved -5 this makes 1200. No frame is stepped before the checks, so the labels
    // have to change within these calls.
    game->EarnMoney(1205);
    Nestwork::GameManager::Instance()->SetLevelMoney(30);
    EXPECT_EQ(LabelText("LevelLabel"), "Level 5!");
    EXPECT_EQ(LabelText("Total"), "1200");
    EXPECT_EQ(LabelText("InLevel"), "30");

    // Destroyed texts leave the notifications.
    const int before = game->OnMoneyChanged.Count() + game->OnLevelChanged.Count();
    // Total listens for money and LevelLabel for the level, so the sum of both counts drops by
    // two, within the destroy calls themselves.
    engine::DestroyImmediate(Find("Total"));
    engine::DestroyImmediate(Find("LevelLabel"));
    EXPECT_EQ(game->OnMoneyChanged.Count() + game->OnLevelChanged.Count(), before - 2);
    // Raises the money notification once more, so a listener left behind by the destroyed label
    // would be called here.
    game->EarnMoney(1);
}

TEST_F(TextWidgetsTest, ALevelMoneyTextWithoutAGameManagerShowsNothing) {
    ASSERT_NO_FATAL_FAILURE(Load(R"({"objects": [
      {"name": "InLevel", "components": [{"type": "Text", "fields": {"text": "-"}}, {"type": "MoneyText", "fields": {"type": "LevelMoney"}}]}]})"));
    E().Step(1.0f / 60);
    // The stored "-" differs from both an empty text and "0", so it shows that the widget wrote
    // nothing at all.
    EXPECT_EQ(LabelText("InLevel"), "-");
    EXPECT_TRUE(Logged(engine::LogLevel::Warning, "There is no instance of LevelMoneySource in the scene"));
    // The warning has to be the only record of any level, so a missing manager causes no follow-up
    // errors.
    EXPECT_EQ(E().LogRecords().Records().size(), 1u);
}

TEST_F(TextWidgetsTest, TheVersionLabelShowsInDebugBuildsAndGoesInOthers) {
    for (const bool debugBuild : {true, false}) {
        SCOPED_TRACE(debugBuild ? "debug build" : "release build");
        // Each pass gets its own engine, so the label of the debug pass cannot be found in the
        // release pass.
        StartEngine();
        E().Application().isDebugBuild = debugBuild;
        ASSERT_NO_FATAL_FAILURE(Load(
            R"({"objects": [{"name": "Version", "components": [{"type": "Text"}, {"type": "VersionUI"}]}]})"));
        E().Step(1.0f / 60);
        // Looked up directly in the scene, because null is the expected answer in the release
        // pass.
        engine::GameObject* label = E().ActiveScene().Find("Version");
        if (debugBuild) {
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->GetComponent<engine::ui::Text>()->GetText(), "v " + E().Application().version);
        } else {
            EXPECT_EQ(label, nullptr);
        }
    }
}

TEST_F(TextWidgetsTest, SlidesStartAndEndOffScreenByHalfTheScreenPlusTheOffset) {
    // Screen 1080 x 1920: W = 540, H = 960; offset 10; rest position (30, 40).
    struct Case {
        bool swipeIn;
        const char* direction;
        glm::vec2 start, end;
    };
    // The direction names the movement, not the side: "Left" in starts at 540 + 10 = 550 on the
    // right, "Up" out ends at 960 + 10 = 970. Only the axis of movement changes, and its
    // off-screen value does not include the rest position.
    const Case cases[] = {
        {true, "Left", {550, 40}, {30, 40}},   {true, "Right", {-550, 40}, {30, 40}},
        {true, "Up", {30, -970}, {30, 40}},    {true, "Down", {30, 970}, {30, 40}},
        {false, "Left", {30, 40}, {-550, 40}}, {false, "Right", {30, 40}, {550, 40}},
        {false, "Up", {30, 40}, {30, 970}},    {false, "Down", {30, 40}, {30, -970}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{} {}", c.swipeIn ? "in" : "out", c.direction));
        const std::string name = "Banner" + std::to_string(n++);
        ASSERT_NO_FATAL_FAILURE(Load(fmt::format(R"({{"objects": [{{"name": "{}", "components": [
            {{"type": "RectTransform", "fields": {{"anchoredPosition": [30, 40]}}}},
            {{"type": "TextSwipeController", "fields": {{"swipeSpeed": 2, "swipeIn": {}, "swipdeDirection": "{}"}}}}]}}]}})",
                                                 name, c.swipeIn, c.direction)));
        auto* rect = Get<engine::ui::RectTransform>(name);
        Get<TextSwipeController>(name)->Swipe();
        // Checked before any frame runs: Swipe itself has to place the banner at its start, or it
        // would flash at rest first.
        EXPECT_EQ(rect->AnchoredPosition(), c.start);
        E().StepFrames(15);
        const glm::vec2 mid = rect->AnchoredPosition();
        EXPECT_TRUE(mid != c.start && mid != c.end);
        E().StepFrames(16);
        // A slide out has already been reset by now, so its end position is used only in the check
        // at mid-slide.
        if (c.swipeIn) {
            EXPECT_EQ(rect->AnchoredPosition(), c.end);
            EXPECT_TRUE(Shown(name));
        } else {
            // Gone over the edge, then hidden and back at rest for the next use.
            EXPECT_EQ(rect->AnchoredPosition(), glm::vec2(30, 40));
            EXPECT_FALSE(Shown(name));
        }
    }
}

// The speed is left out of the scene. One frame is enough to finish the slide out, with the banner
// hidden and back at its rest position, here (0, 0).
TEST_F(TextWidgetsTest, ASlideWithoutASpeedIsReportedAndEndsAtOnce) {
    ASSERT_NO_FATAL_FAILURE(Load(R"({"objects": [{"name": "Banner", "components": [
        {"type": "RectTransform"}, {"type": "TextSwipeController", "fields": {"swipeIn": false}}]}]})"));
    Get<TextSwipeController>("Banner")->Swipe();
    E().Step(1.0f / 60);
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "swipeSpeed of Banner must be above 0"));
    EXPECT_FALSE(Shown("Banner"));
    EXPECT_EQ(Get<engine::ui::RectTransform>("Banner")->AnchoredPosition(), glm::vec2(0, 0));
}

}  // namespace
}  // namespace nestwork_test
