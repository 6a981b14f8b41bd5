/*
 * Loads scenes from a build list through builder callbacks and checks when the switch happens and
 * what outlives it. LoadSceneNow switches within the call, while LoadScene only accepts the
 * request and the switch waits for the engine's step. In both cases the old scene's objects go,
 * except those marked to survive, and the new scene's builder fills the new one. The last test
 * checks that typed storage belongs to one engine and is not carried over to the next.
 */
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

using namespace engine;

TEST(SceneManagerTest, LoadReplacesTheActiveSceneAtTheEndOfTheFrameKeepingSurvivors) {
    Engine e;
    engine::SceneManager& sm = e.SceneManager();
    sm.AddToBuildList("first", [](Scene& s, std::string&) {
        s.CreateObject("first-object");
        return true;
    });
    sm.AddToBuildList("second", [](Scene& s, std::string&) {
        s.CreateObject("second-object");
        return true;
    });
    std::vector<int> loaded;
    sm.OnSceneLoaded.Add([&](int index) { loaded.push_back(index); });

    ASSERT_TRUE(sm.LoadSceneNow(0));
    EXPECT_EQ(sm.ActiveBuildIndex(), 0);
    GameObject* survivor = e.ActiveScene().CreateObject("survivor");
    survivor->DontDestroyOnLoad();
    // Held as a Ref so that it can still be tested after the load has destroyed the object.
    Ref<GameObject> firstObject(e.FindObject("first-object"));

    ASSERT_TRUE(sm.LoadScene(1));
    EXPECT_EQ(sm.ActiveBuildIndex(), 0);  // not before the end of the frame
    e.Step(1.0f / 60);
    EXPECT_EQ(sm.ActiveBuildIndex(), 1);
    EXPECT_FALSE(firstObject);
    EXPECT_NE(e.FindObject("survivor"), nullptr);
    EXPECT_NE(e.FindObject("second-object"), nullptr);
    // Both ways of loading raise the event once, with the build index.
    EXPECT_EQ(loaded, (std::vector<int>{0, 1}));

    // The list has only indices 0 and 1, so the request is refused at once with false and a logged
    // error.
    EXPECT_FALSE(sm.LoadScene(7));
    EXPECT_TRUE(e.LogRecords().Contains(LogLevel::Error, "build index 7"));
}

// The 64 additions on each side can make the list's storage move in the middle of a load, and the
// long name lives on the heap rather than inside the string object. A load that kept a reference
// into the list would then read freed memory, so the scene's name is checked at the end.
TEST(SceneManagerTest, ALoadSurvivesTheBuildListGrowingDuringTeardownAndBuild) {
    // Old objects' OnDestroy and the builder itself may add scenes to the build list.
    struct Registrar : Component {
        void OnDestroy() override {
            for (int i = 0; i < 64; ++i)
                Engine().SceneManager().AddToBuildList("added-" + std::to_string(i), nullptr);
        }
    };
    Engine e;
    engine::SceneManager& sm = e.SceneManager();
    sm.AddToBuildList("level-with-a-long-name-beyond-small-strings", [](Scene& s, std::string&) {
        s.CreateObject("level-object");
        for (int i = 0; i < 64; ++i)
            s.Engine().SceneManager().AddToBuildList("built-" + std::to_string(i), nullptr);
        return true;
    });
    e.ActiveScene().CreateObject("old")->AddComponent<Registrar>();
    ASSERT_TRUE(sm.LoadSceneNow(0));
    EXPECT_EQ(e.ActiveScene().Name(), "level-with-a-long-name-beyond-small-strings");
    EXPECT_NE(e.FindObject("level-object"), nullptr);
    // The level itself, 64 from the old object's OnDestroy and 64 from the builder: 129 if each
    // ran exactly once.
    EXPECT_EQ(sm.SceneCountInBuildSettings(), 1 + 64 + 64);
}

TEST(SceneManagerTest, AFailedBuildIsReported) {
    Engine e;
    e.SceneManager().AddToBuildList("broken", [](Scene&, std::string& error) {
        error = "broken.scene.json: bad";
        return false;
    });
    std::string error;
    EXPECT_FALSE(e.SceneManager().LoadSceneNow(0, &error));
    // The builder's own message reaches the caller unchanged.
    EXPECT_EQ(error, "broken.scene.json: bad");
}

// The inner block ends the first engine before the second is made, so a value of 5 seen afterwards
// would mean the storage had outlived its run.
TEST(SceneManagerTest, PerRunStorageStartsFreshWithEachEngine) {
    struct Counter {
        int value = 0;
    };
    {
        Engine e;
        e.Storage<Counter>().value = 5;
        EXPECT_EQ(Engine::Current().Storage<Counter>().value, 5);
    }
    Engine e2;
    EXPECT_EQ(e2.Storage<Counter>().value, 0);
}
