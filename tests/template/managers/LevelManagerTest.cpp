// LevelManager: start-up, loading in single-scene and multi-scene modes, reloads, the remote
// funnel, looping past the last level, design mode and the test level.
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Template.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/Preferences.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "game/gameplay/LevelController.h"
#include "support/GameTestFixture.h"
#include "template/data/LevelData.h"
#include "template/managers/GameController.h"
#include "template/managers/LevelManager.h"
#include "template/sdk/RemoteParameters.h"
#include "template/ui/CurtainController.h"
#include "template/ui/SwipeTutorial.h"
#include "template/ui/UIManager.h"

namespace nestwork_test {
namespace {

using engine::LogLevel;
using TamberTemplate::Data::LevelData;
using TamberTemplate::Managers::GameController;
using TamberTemplate::Managers::LevelManager;
using TamberTemplate::Managers::ManagerOptions;
using TamberTemplate::SDK::RemoteParameters;
using TamberTemplate::UI::CurtainController;

// Drives a level manager and a game controller frame by frame on level assets written into the
// test's own directory. A test adds its levels, makes both objects, steps frames so that start-up
// and loading can run, then checks the spawned object, the active level data, the reports and the
// log. The derived fixtures reuse these helpers for looping past the end, remote funnels, loading
// behind a curtain and levels held in separate scenes. Remote configuration is set before the
// managers are made, and the handlers that must hear the first load are added before the first
// frame.
class LevelManagerTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // An ofstream does not create missing directories, so the folder has to exist before
        // AddLevel writes into it.
        std::filesystem::create_directories(_dir / "assets" / "levels");
    }

    // A level named `name` whose template root is "Level_<name>" with a LevelController.
    LevelData* AddLevel(const std::string& name, bool withTemplate = true) {
        engine::AssetDatabase& db = E().GetSystem<engine::AssetDatabase>();
        // The root must be set before the Load below, which takes a path relative to it.
        db.SetRoot((_dir / "assets").string());
        auto data = std::make_unique<LevelData>();
        data->levelName = name;
        // Without a template levelPrefab stays unset, which is enough for tests that check only
        // order or index and keep AutoLoad off.
        if (withTemplate) {
            const std::string path = "levels/" + name + ".template.json";
            // The stream is a temporary: it is destroyed at the end of this statement, so the file
            // is flushed and closed before Load reads it. Keeping it in a named variable would
            // leave the file open during the load.
            std::ofstream(_dir / "assets" / path) << R"({"root": {"name": "Level_)" << name
                                                  << R"(", "components": [{"type": "LevelController"}]}})";
            data->levelPrefab = db.Load<engine::Template>(path);
        }
        // The database takes over the data through the unique_ptr; callers get a plain pointer
        // that they must not delete.
        return static_cast<LevelData*>(db.Add("levels/" + name + ".asset.json", std::move(data)));
    }
    // The order of the names is the order of the result, so a name's position is its zero-based
    // level index.
    std::vector<engine::Ref<LevelData>> AddLevels(const std::vector<std::string>& names,
                                                  bool withTemplate = true) {
        std::vector<engine::Ref<LevelData>> out;
        for (const auto& n : names) out.emplace_back(AddLevel(n, withTemplate));
        return out;
    }

    // Tests that pass false change levels without winning a run first.
    GameController* MakeGame(bool autoStart = true) {
        return Make<GameController>("GameController", [&](GameController& g) { g.autoStart = autoStart; });
    }
    // An empty function is accepted too: the test without levels passes {} and leaves the manager
    // at its defaults.
    LevelManager* MakeManager(const std::function<void(LevelManager&)>& setup) {
        return Make<LevelManager>("LevelManager", setup);
    }
    static std::vector<std::string> Names(const std::vector<engine::Ref<LevelData>>& levels) {
        std::vector<std::string> out;
        for (const auto& l : levels) out.push_back(l ? l->levelName : "<none>");
        return out;
    }
    // The name also tells where the level came from: one instantiated from a template ends in
    // "(Clone)", one placed in the scene keeps its own name.
    std::string Spawned(LevelManager* m) {
        engine::GameObject* go = m->SpawnedLevelObject();
        return go ? go->Name() : "<none>";
    }
};

TEST_F(LevelManagerTest, LoadsTheSavedLevelOneFrameAfterStartAndStartsARun) {
    // The saved index counts from zero while reports count from one: 1 selects "b" and is reported
    // as "level_started 2".
    E().Prefs().SetInt(GameController::LevelSaveKey, 1);
    auto levels = AddLevels({"a", "b", "c"});
    GameController* game = MakeGame();
    LevelManager* manager = MakeManager([&](LevelManager& m) { m.Levels = levels; });

    E().Step(1.0f / 60);
    // Checked after each of the two frames, so that a load coming one frame too early fails as
    // well as one coming too late.
    EXPECT_FALSE(manager->LevelIsLoaded());
    E().Step(1.0f / 60);
    ASSERT_TRUE(manager->LevelIsLoaded());
    EXPECT_EQ(manager->ActiveLevelData()->levelName, "b");
    EXPECT_EQ(manager->NumberOfTotalLevels(), 3);
    EXPECT_EQ(Spawned(manager), "Level_b(Clone)");
    ASSERT_NE(manager->ActiveLevelController(), nullptr);
    // The template puts its LevelController on the root, so the controller's object has to be the
    // spawned object itself.
    EXPECT_EQ(manager->ActiveLevelController()->gameObject(), manager->SpawnedLevelObject());
    EXPECT_TRUE(game->IsGameStarted());
    EXPECT_EQ(Reports(), (std::vector<std::string>{"level_started 2"}));
}

TEST_F(LevelManagerTest, NextLevelAndReloadReplaceTheLevelObject) {
    auto levels = AddLevels({"a", "b"});
    GameController* game = MakeGame();
    LevelManager* manager = MakeManager([&](LevelManager& m) { m.Levels = levels; });
    E().StepFrames(2);
    // A Ref turns false once its object is destroyed, which a raw pointer could not tell.
    engine::Ref<engine::GameObject> first(manager->SpawnedLevelObject());

    game->WinGame();
    game->IncreaseLevel();
    // No frame is stepped after IncreaseLevel, so the old object must be gone and the new one in
    // place by the time the call returns.
    EXPECT_FALSE(first);
    EXPECT_EQ(Spawned(manager), "Level_b(Clone)");
    EXPECT_EQ(manager->gameObject()->ChildCount(), 1);

    std::vector<std::string> events;
    // Both handlers are added after two levels have loaded, so only the reload is recorded.
    // Reading the spawned name inside the handler shows that the new object already exists when
    // the event is raised.
    game->OnNewLevelLoaded.Add([&] { events.push_back("loaded " + Spawned(manager)); });
    game->OnGameRestarted.Add([&] { events.push_back("restarted"); });
    engine::Ref<engine::GameObject> second(manager->SpawnedLevelObject());
    game->WinGame();
    game->ReloadLevel();
    EXPECT_FALSE(second);
    EXPECT_EQ(manager->gameObject()->ChildCount(), 1);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded Level_b(Clone)", "restarted"}));
    // The reload starts level 2 again without raising the number, hence the second "level_started
    // 2".
    EXPECT_EQ(Reports(), (std::vector<std::string>{"level_started 1", "level_completed 1", "level_started 2",
                                                   "level_completed 2", "level_started 2"}));
}

TEST_F(LevelManagerTest, NoLevelsDestroysTheManager) {
    MakeGame();
    // Held by Ref because the manager is expected to destroy itself, after which a raw pointer
    // would dangle.
    engine::Ref<LevelManager> manager(MakeManager({}));
    E().StepFrames(2);
    EXPECT_TRUE(Logged(
        LogLevel::Error,
        "There is no level assigned to level manager. You have to assign level data to run the game."));
    EXPECT_FALSE(manager);
}

TEST_F(LevelManagerTest, AutoLoadOffLoadsNothingAndDoesNotFollowLevelChanges) {
    auto levels = AddLevels({"a", "b"});
    GameController* game = MakeGame();
    LevelManager* manager = MakeManager([&](LevelManager& m) {
        m.Levels = levels;
        m.AutoLoad = false;
    });
    E().StepFrames(3);
    game->IncreaseLevel();
    EXPECT_FALSE(manager->LevelIsLoaded());
    // AutoLoad governs only loading by itself: an explicit call still loads, and at once, with no
    // frame stepped before the check.
    manager->LoadLevel(1);
    EXPECT_EQ(Spawned(manager), "Level_b(Clone)");
}

TEST_F(LevelManagerTest, TheLevelRootSwitchesTheSwipeTutorialByItsLevelData) {
    engine::AssetDatabase& db = E().GetSystem<engine::AssetDatabase>();
    db.SetRoot((_dir / "assets").string());
    // The cradles are listed by the ids of children in the same template. Both levels below share
    // this template, so only hasTutorial differs between them.
    std::ofstream(_dir / "assets" / "levels" / "tutorial.template.json") << R"({"root": {"name": "Tutorial",
        "components": [{"type": "LevelController", "fields": {"tutorialCradles": [{"ref": "c0"}, {"ref": "c1"}]}}],
        "children": [{"id": "c0", "name": "Cradle0", "components": [{"type": "Cradle"}]},
                     {"id": "c1", "name": "Cradle1", "components": [{"type": "Cradle"}]}]}})";
    std::vector<engine::Ref<LevelData>> levels;
    // The level with the tutorial comes first, so it has index 0 and is the one loaded at
    // start-up.
    for (bool tutorial : {true, false}) {
        auto data = std::make_unique<LevelData>();
        data->levelName = tutorial ? "with" : "without";
        data->hasTutorial = tutorial;
        data->levelPrefab = db.Load<engine::Template>("levels/tutorial.template.json");
        ASSERT_TRUE(data->levelPrefab);
        // Built in its own statement because data is moved in the next one; reading
        // data->levelName inside that call could happen after the move, as the order of argument
        // evaluation is not fixed.
        const std::string path = "levels/" + data->levelName + ".asset.json";
        levels.emplace_back(static_cast<LevelData*>(db.Add(path, std::move(data))));
    }
    auto* ui = Make<TamberTemplate::UI::UIManager>("UI");
    auto* tutorial = Make<TamberTemplate::UI::SwipeTutorial>(
        "SwipeTutorial",
        [&](TamberTemplate::UI::SwipeTutorial& t) {
            // No delay, so the few frames stepped below are enough for the first finger to appear.
            t.activateDelay = 0.0f;
            // One finger for each of the two cradles in the template.
            for (int i = 0; i < 2; ++i)
                t.fingers.emplace_back(E().ActiveScene().CreateObject("finger", t.gameObject()));
        },
        ui->gameObject());
    GameController* game = MakeGame(false);
    LevelManager* manager = MakeManager([&](LevelManager& m) { m.Levels = levels; });
    E().StepFrames(4);  // start-up, load, the level's Start, the tutorial's delay
    ASSERT_EQ(manager->ActiveLevelData(), levels[0].Get());
    EXPECT_EQ(manager->ActiveLevelController<Nestwork::LevelController>()->tutorialCradles.size(), 2u);
    // The test never assigns this field; the tutorial is only created under the UI manager's
    // object.
    EXPECT_EQ(ui->swipeTutorial.Get(), tutorial);
    EXPECT_EQ(tutorial->Total(), 2);
    EXPECT_TRUE(tutorial->fingers[0]->ActiveSelf());

    game->IncreaseLevel();
    E().StepFrames(3);
    // This level has the same two cradles, so the fingers go off because of hasTutorial and not
    // for want of cradles.
    EXPECT_FALSE(tutorial->fingers[0]->ActiveSelf());
    EXPECT_FALSE(tutorial->fingers[1]->ActiveSelf());
}

// Each pair is an index asked for and the level expected. With n levels and repeat start r, an
// index i from n upwards gives r + (i - n) mod (n - r): for n = 10 and r = 4, index 16 gives 4 + 6
// mod 6 = 4. Indexes below n stay as they are.
struct LoopCase {
    int levelCount;
    std::string remote;  // remote configuration text
    std::vector<std::pair<int, int>> indexToLevel;
};
// GoogleTest finds this overload by argument-dependent lookup and uses it to describe the
// parameter, so it must stay in the namespace of LoopCase.
void PrintTo(const LoopCase& c, std::ostream* os) {
    *os << c.levelCount << " levels, " << c.remote;
}

// The parameter interface is added because the base fixture is a plain one, and TEST_P needs both.
class LevelLoopTest : public LevelManagerTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(LevelLoopTest, PastTheLastLevelPlaysTheRepeatedTail) {
    const LoopCase& c = GetParam();
    SetRemote(c.remote);
    std::vector<std::string> names;
    for (int i = 0; i < c.levelCount; ++i) names.push_back("l" + std::to_string(i));
    auto levels = AddLevels(names, false);
    MakeGame();
    Make<RemoteParameters>("RemoteParameters");
    LevelManager* manager = MakeManager([&](LevelManager& m) {
        m.Levels = levels;
        m.AutoLoad = false;
    });
    E().StepFrames(2);
    for (auto [index, level] : c.indexToLevel)
        EXPECT_EQ(manager->ResolveLevelIndex(index), level) << "index " << index;
}

// The pairs sit around the wrap: 9 is the last real level, 10 the first repeat, 15 the end of the
// tail and 16 its start again. The second case gives the start as a string, which has to work like
// a number. In the third the tail is a single level, so any index past the end gives 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelLoopTest,
    ::testing::Values(
        LoopCase{10, R"({"repeat_level_start": 4})", {{9, 9}, {10, 4}, {11, 5}, {15, 9}, {16, 4}, {22, 4}}},
        LoopCase{3, R"({"repeat_level_start": "0"})", {{2, 2}, {3, 0}, {4, 1}, {5, 2}, {6, 0}}},
        LoopCase{3, R"({"repeat_level_start": 2})", {{3, 2}, {4, 2}, {100, 2}}}));

TEST_F(LevelManagerTest, PastTheLastLevelDrawsAtRandomWithoutAValidRepeatStart) {
    // No start at all, one equal to the level count and so just past the last index 2, a negative
    // one, and text that is not a number.
    for (const char* remote : {"{}", R"({"repeat_level_start": 3})", R"({"repeat_level_start": -5})",
                               R"({"repeat_level_start": "soon"})"}) {
        // Begins afresh for each configuration, so that a round does not work with the managers of
        // the one before.
        StartEngine();
        SetRemote(remote);
        auto levels = AddLevels({"a", "b", "c"}, false);
        MakeGame();
        Make<RemoteParameters>("RemoteParameters");
        LevelManager* manager = MakeManager([&](LevelManager& m) {
            m.Levels = levels;
            m.AutoLoad = false;
        });
        E().StepFrames(2);
        std::set<int> drawn;
        for (int i = 0; i < 60; ++i) {
            // Asks for indexes 3 to 6 in turn, all past the last level, which is 2.
            const int level = manager->ResolveLevelIndex(3 + i % 4);
            ASSERT_TRUE(level >= 0 && level < 3) << remote;
            drawn.insert(level);
        }
        // More than one distinct level rules out a fixed fallback. If the three levels are equally
        // likely, 60 equal draws are practically impossible.
        EXPECT_GT(drawn.size(), 1u) << remote;
    }
}

TEST_F(LevelManagerTest, SettingALevelPastTheLastLoadsTheRepeatedOne) {
    SetRemote(R"({"repeat_level_start": 1})");
    auto levels = AddLevels({"a", "b", "c"});
    GameController* game = MakeGame(false);
    Make<RemoteParameters>("RemoteParameters");
    LevelManager* manager = MakeManager([&](LevelManager& m) { m.Levels = levels; });
    E().StepFrames(2);
    game->SetLevel(4);  // 1 + (4 - 3) mod 2
    EXPECT_EQ(manager->ActiveLevelData()->levelName, "c");
    // 1 + (5 - 3) mod 2 = 1, the start of the tail again.
    game->SetLevel(5);
    EXPECT_EQ(manager->ActiveLevelData()->levelName, "b");
}

// An empty message marks a funnel that must be accepted; the test derives its other expectations
// from that.
struct FunnelCase {
    const char* name;
    std::string funnel;
    std::vector<std::string> expected;   // Levels after start-up
    std::string message;                 // a message logged
    LogLevel level = LogLevel::Warning;  // at this level
};
void PrintTo(const FunnelCase& c, std::ostream* os) {
    *os << c.name;
}

class LevelFunnelTest : public LevelManagerTest, public ::testing::WithParamInterface<FunnelCase> {};

TEST_P(LevelFunnelTest, AValidFunnelReplacesTheOrderAndABadOneLeavesIt) {
    const FunnelCase& c = GetParam();
    SetRemote(nlohmann::json{{"level_funnel", c.funnel}}.dump());
    auto all = AddLevels({"a", "b", "c"}, false);
    MakeGame();
    LevelManager* manager = MakeManager([&](LevelManager& m) {
        m.AllLevels = all;
        // Only two of the three levels are in play at first, so a rejected funnel, which leaves a
        // and b, cannot be confused with a fallback to the whole of AllLevels.
        m.Levels = {all[0], all[1]};
        m.AutoLoad = false;
    });
    E().StepFrames(2);
    EXPECT_EQ(Names(manager->Levels), c.expected);
    // Repeated names count each time: "c-a-c" makes three levels out of two assets.
    EXPECT_EQ(manager->NumberOfTotalLevels(), static_cast<int>(c.expected.size()));
    if (!c.message.empty()) {
        EXPECT_TRUE(Logged(c.level, c.message)) << c.message;
    }
    // An accepted funnel is recorded under its key; for a rejected or empty one Find returns null.
    const std::string* recorded = RemoteParameters::RemoteConfigData().Find("level_funnel");
    const bool valid = c.message.empty();
    // Has to be an ASSERT: it stops the test before the dereference below when a valid funnel was
    // not recorded.
    ASSERT_EQ(recorded != nullptr, valid);
    if (valid) {
        EXPECT_EQ(*recorded, c.funnel);
    }
}

// A hyphen separates names, so "a--b" and "c-" each contain an empty piece, which is looked up
// like a name and ends the message with nothing after "key ". One bad piece rejects the whole
// funnel, even if the others are known. The names become part of the test names, so they must be
// unique and free of spaces and hyphens.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelFunnelTest,
    ::testing::Values(FunnelCase{"Repeats", "c-a-c", {"c", "a", "c"}, ""}, FunnelCase{"One", "b", {"b"}, ""},
                      // No funnel is the normal case without remote configuration: info, not a warning.
                      FunnelCase{"Empty", "", {"a", "b"}, "No remote funnel!", LogLevel::Info},
                      FunnelCase{"EmptyPiece", "a--b", {"a", "b"}, "There is no level defined with key "},
                      FunnelCase{"TrailingHyphen", "c-", {"a", "b"}, "There is no level defined with key "},
                      FunnelCase{"UnknownName", "a-x-b", {"a", "b"}, "There is no level defined with key x"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelManagerTest, ALevelWithoutAKeyStopsTheFunnel) {
    SetRemote(R"({"level_funnel": "a-b"})");
    // The funnel names only a and b, which both exist, yet the unnamed third level is enough to
    // stop it. Levels starts as b alone, so an applied funnel would show.
    auto all = AddLevels({"a", "b", ""}, false);
    MakeGame();
    LevelManager* manager = MakeManager([&](LevelManager& m) {
        m.AllLevels = all;
        m.Levels = {all[1]};
        m.AutoLoad = false;
    });
    E().StepFrames(2);
    EXPECT_TRUE(Logged(LogLevel::Error, "There is not defined key for level "));
    EXPECT_EQ(Names(manager->Levels), (std::vector<std::string>{"b"}));
}

TEST_F(LevelManagerTest, DevelopmentModeUsesTheTestFunnelAndTestLevel) {
    StartEngine(true);
    SetRemote(R"({"level_funnel": "a"})");
    auto all = AddLevels({"a", "b", "c"});
    MakeGame();
    LevelManager* manager = MakeManager([&](LevelManager& m) {
        m.AllLevels = all;
        m.Levels = all;
        // Takes precedence over the remote funnel "a" set above.
        m.RemoteLevelFunnelTest = "c-b";
        m.TestLevelIndex = 7;
    });
    E().StepFrames(2);
    EXPECT_EQ(Names(manager->Levels), (std::vector<std::string>{"c", "b"}));
    // 7 is outside the new list of two and is brought to 1, its last index, which is level b.
    EXPECT_EQ(manager->TestLevelIndex, 1);
    EXPECT_EQ(manager->ActiveLevelData()->levelName, "b");
}

TEST_F(LevelManagerTest, DesignModePlaysTheLevelPlacedUnderTheManager) {
    StartEngine(true);
    auto levels = AddLevels({"a"});
    GameController* game = MakeGame();
    LevelManager* manager = MakeManager([&](LevelManager& m) { m.Levels = levels; });
    // Placed under the manager before the first frame, so start-up finds it there. The test does
    // not set DesignMode itself; the manager turns it on.
    auto* placed = Make<Nestwork::LevelController>("PlacedLevel", {}, manager->gameObject());
    E().StepFrames(2);
    EXPECT_TRUE(manager->DesignMode);
    EXPECT_EQ(manager->ActiveLevelController(), placed);
    // A placed level does not count as loaded, although it is the active one and the run starts.
    EXPECT_FALSE(manager->LevelIsLoaded());
    EXPECT_TRUE(game->IsGameStarted());
    game->WinGame();
    game->IncreaseLevel();  // not followed in design mode
    EXPECT_EQ(Spawned(manager), "PlacedLevel");
}

// Does all its setting up before any frame is stepped, so each test begins ahead of the first load
// and chooses how far to step.
class CurtainLoadTest : public LevelManagerTest {
protected:
    void SetUp() override {
        LevelManagerTest::SetUp();
        // Registered before the curtain is made, because the setup below looks up the type and its
        // fields by name.
        engine::TypeRegistry::Global().Component<CurtainController>("CurtainController",
                                                                    "TamberTemplate::UI");
        _game = MakeGame();
        _curtain = Make<CurtainController>("Curtain", [&](CurtainController& c) {
            const engine::TypeInfo* type = engine::TypeRegistry::Global().Find<CurtainController>();
            for (const char* side : {"leftCurtain", "rightCurtain"}) {
                auto* panel = E().ActiveScene().CreateObject(side)->AddComponent<engine::ui::RectTransform>();
                // The panels are assigned through reflection: the field is found by name, As gives
                // a pointer to the Ref inside this curtain, and the panel is assigned to it. The
                // strings in the loop must therefore match the registered field names.
                type->FindField(side)
                    ->As<engine::Ref<engine::ui::RectTransform>>(type->InstanceOf(c))
                    ->
                    operator=(panel);
            }
            // At 1/60 s a frame this is 30 frames; the frame counts in the tests below depend on
            // it.
            c.curtainAnimDuration = 0.5f;
            c.curtainLevelLoadDuration = 0.5f;
        });
        auto levels = AddLevels({"a", "b"});
        _manager = MakeManager([&](LevelManager& m) { m.Levels = levels; });
        // The state is captured when the event is raised, since the curtain may have moved on by
        // the time a test looks.
        _game->OnNewLevelLoaded.Add([this] {
            _loads.push_back({Spawned(_manager), _curtain->IsOpened() && !_curtain->IsSliding()});
        });
    }
    // Steps frames until the n-th OnNewLevelLoaded (at most 5 s); false when it did not come.
    bool StepUntilLoad(size_t n) {
        // The count is checked before each step, so a load that has already come costs no frame
        // and stepping stops right at the wanted one.
        for (int i = 0; i < 300 && _loads.size() < n; ++i) E().Step(1.0f / 60);
        return _loads.size() >= n;
    }
    // curtainOpen is true only if the curtain was open and no longer sliding.
    struct Load {
        std::string level;
        bool curtainOpen;
    };
    GameController* _game = nullptr;
    CurtainController* _curtain = nullptr;
    LevelManager* _manager = nullptr;
    std::vector<Load> _loads;
};

TEST_F(CurtainLoadTest, LevelsAreReplacedBehindTheCurtainAndAnnouncedOnceItIsOpen) {
    ASSERT_TRUE(StepUntilLoad(1));
    EXPECT_EQ(_loads[0].level, "Level_a(Clone)");
    EXPECT_TRUE(_loads[0].curtainOpen);
    EXPECT_TRUE(_game->IsGameStarted());

    engine::Ref<engine::GameObject> first(_manager->SpawnedLevelObject());
    _game->WinGame();
    _game->IncreaseLevel();
    E().StepFrames(10);  // closing: the old level is still shown
    EXPECT_TRUE(first);
    EXPECT_FALSE(_curtain->IsOpened());
    // 35 frames in all since the request, just past the 30 that closing takes.
    E().StepFrames(25);  // closed: replaced while the curtain covers the screen
    EXPECT_FALSE(first);
    EXPECT_EQ(Spawned(_manager), "Level_b(Clone)");
    // Replacing and announcing are separate moments: b is already there, but its event waits for
    // the curtain to open.
    EXPECT_EQ(_loads.size(), 1u);
    ASSERT_TRUE(StepUntilLoad(2));
    EXPECT_EQ(_loads[1].level, "Level_b(Clone)");
    EXPECT_TRUE(_loads[1].curtainOpen);
    EXPECT_EQ(Reports(),
              (std::vector<std::string>{"level_started 1", "level_completed 1", "level_started 2"}));
}

TEST_F(CurtainLoadTest, ListenersAddedWhileTheCurtainOpensHearTheNextLoad) {
    E().StepFrames(2);  // the first load: the curtain starts opening
    ASSERT_TRUE(_manager->LevelIsLoaded());
    int late = 0;
    _game->OnNewLevelLoaded.Add([&] { ++late; });
    ASSERT_TRUE(StepUntilLoad(1));
    // The fixture's own handler heard this load and the late one did not, so handlers added during
    // the opening wait for the next load.
    EXPECT_EQ(late, 0);
    _game->WinGame();
    _game->ReloadLevel();
    ASSERT_TRUE(StepUntilLoad(2));
    EXPECT_EQ(late, 1);
}

TEST_F(CurtainLoadTest, TheLatestOfTwoLoadsBehindTheCurtainWinsAndIsAnnouncedOnce) {
    ASSERT_TRUE(StepUntilLoad(1));
    _game->WinGame();
    _game->SetLevel(1);  // the curtain starts closing for b
    // Well short of the 30 frames that closing takes, so the second request arrives while the
    // first is still pending.
    E().StepFrames(10);
    _game->SetLevel(0);  // asked again before the curtain has closed: a
    ASSERT_TRUE(StepUntilLoad(2));
    // The second announcement is already for a, so b was never announced.
    EXPECT_EQ(_loads[1].level, "Level_a(Clone)");
    EXPECT_TRUE(_loads[1].curtainOpen);
    E().StepFrames(120);  // nothing of the replaced request comes later
    EXPECT_EQ(_loads.size(), 2u);
    EXPECT_EQ(Spawned(_manager), "Level_a(Clone)");
    EXPECT_EQ(_manager->ActiveLevelData()->levelName, "a");
}

class MultiSceneTest : public LevelManagerTest {
protected:
    // Build list: 0 boot, 1 main (with the managers), 2.. the levels.
    void BuildList(int levels) {
        engine::SceneManager& sm = E().SceneManager();
        // Build indexes follow the order of these calls, so boot and main must come first for
        // level k to be at k + 2.
        sm.AddToBuildList("boot", [](engine::Scene&, std::string&) { return true; });
        sm.AddToBuildList("main", [](engine::Scene&, std::string&) { return true; });
        // The lambda copies i because it runs when its scene is loaded, after this loop has ended.
        // Each scene gets an object with its own number, by which a test can tell which one is
        // live.
        for (int i = 0; i < levels; ++i)
            sm.AddToBuildList("level" + std::to_string(i), [i](engine::Scene& s, std::string&) {
                s.CreateObject("content" + std::to_string(i));
                return true;
            });
    }
    void MakeManagers() {
        _game = MakeGame();
        // No Levels are assigned: in this mode the level count comes from the build list.
        _manager = MakeManager([](LevelManager& m) { m.Mode = ManagerOptions::MultiScene; });
    }
    GameController* _game = nullptr;
    LevelManager* _manager = nullptr;
};

TEST_F(MultiSceneTest, LevelKIsBuildIndexKPlusTwoAndTheManagersSurviveLoads) {
    BuildList(2);
    // Main is loaded before the managers are made, so that they begin in that scene and the later
    // loads really test whether they survive.
    ASSERT_TRUE(E().SceneManager().LoadSceneNow(1));
    MakeManagers();
    // Refs, because the scene in which the managers were made is replaced; had they gone with it,
    // the raw pointers would dangle.
    engine::Ref<GameController> game(_game);
    engine::Ref<LevelManager> manager(_manager);
    E().StepFrames(2);
    EXPECT_EQ(E().SceneManager().ActiveBuildIndex(), 2);
    // Four scenes in the list, less boot and main.
    EXPECT_EQ(manager->NumberOfTotalLevels(), 2);
    EXPECT_TRUE(Logged(LogLevel::Info, "new scene is laoded!"));
    ASSERT_TRUE(game);
    EXPECT_TRUE(game->IsGameStarted());

    game->WinGame();
    game->IncreaseLevel();
    // Here the change of scene is given a frame before it is checked.
    E().Step(1.0f / 60);
    EXPECT_EQ(E().SceneManager().ActiveBuildIndex(), 3);
    EXPECT_NE(E().FindObject("content1"), nullptr);
    EXPECT_TRUE(manager);
    EXPECT_EQ(Reports(),
              (std::vector<std::string>{"level_started 1", "level_completed 1", "level_started 2"}));
}

TEST_F(MultiSceneTest, StartingInALevelSceneRaisesNewLevelLoadedWithoutALoad) {
    BuildList(2);
    // Build index 3 is level 1, while a start from level 0 would go to index 2. Still being at 3
    // afterwards shows that the open scene was kept.
    ASSERT_TRUE(E().SceneManager().LoadSceneNow(3));
    MakeManagers();
    int loaded = 0;
    _game->OnNewLevelLoaded.Add([&] { ++loaded; });
    E().StepFrames(3);
    // Exactly once over three frames: the event is raised for the scene already open and not
    // repeated.
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(E().SceneManager().ActiveBuildIndex(), 3);
    EXPECT_FALSE(Logged(LogLevel::Info, "new scene is laoded!"));
}

}  // namespace
}  // namespace nestwork_test
