// Scene files at run time: data-bound events from files, the start scene, scene-manager loads,
// and the sample scene the app runs.
#include "AssetsTestFixture.h"
#include "engine/assets/SceneWriter.h"

using namespace engine;
using namespace reflect_test;

namespace {

// Tests write small scene files, load them by asset path, file path or as the start scene, and
// then look the objects up by name to check them. Events are fired and frames stepped where the
// result shows only at run time. The last test uses the project's own assets folder instead, runs
// its sample scene for ten frames, and loads back a written copy of it.
class SceneFilesTest : public AssetsTest {};

TEST_F(SceneFilesTest, DataBoundEventCallsMethodsByNameWithAndWithoutArguments) {
    // The Receiver is reached in two ways, by its own id 10 and as the component of object 1, and
    // both must find the same one.
    Write("scenes/events.scene.json", R"({"objects": [
        {"id": 1, "name": "Target", "components": [{"type": "Receiver", "id": 10}]},
        {"id": 2, "name": "Other"},
        {"name": "Source", "components": [{"type": "AllKinds", "fields": {"onValue": [
            {"target": {"ref": 10}, "method": "Ping"},
            {"target": {"ref": 10}, "method": "SetInt", "argument": 7},
            {"target": {"ref": 10}, "method": "SetFloat", "argument": 2},
            {"target": {"ref": 10}, "method": "SetText", "argument": "open"},
            {"target": {"ref": 1, "component": "Receiver"}, "method": "SetObject", "argument": {"ref": 2}},
            {"target": {"ref": 10}, "method": "Add", "dynamic": true},
            {"target": {"ref": 2}, "method": "SetActive", "argument": false}]}}]}]})");
    ASSERT_EQ(Load("scenes/events.scene.json"), "");
    auto* receiver = Find("Target")->GetComponent<Receiver>();
    auto* source = Find("Source")->GetComponent<AllKinds>();
    GameObject* other = Find("Other");
    // Only the call marked dynamic gets this 5, which makes sum 5; SetInt still receives the 7
    // from the file.
    source->onValue.Invoke(5);
    EXPECT_EQ(receiver->pings, 1);
    EXPECT_EQ(receiver->lastInt, 7);
    EXPECT_FLOAT_EQ(receiver->lastFloat, 2.0f);
    EXPECT_EQ(receiver->lastText, "open");
    EXPECT_EQ(receiver->lastObject, other);
    EXPECT_EQ(receiver->sum, 5);
    EXPECT_FALSE(other->ActiveSelf());
}

TEST_F(SceneFilesTest, StartSceneLoadsIntoTheActiveSceneAndReloadsThroughTheSceneManager) {
    Write("scenes/start.scene.json",
          R"({"objects": [{"name": "Hero", "components": [{"type": "Linker"}]}]})");
    std::string error;
    ASSERT_TRUE(LoadStartScene(e, "scenes/start.scene.json", error)) << error;
    EXPECT_EQ(e.ActiveScene().Path(), "scenes/start.scene.json");
    EXPECT_EQ(e.ActiveScene().Name(), "start");
    // A Ref and not a plain pointer, because the reload destroys the component and the test then
    // asks whether it is gone.
    Ref<Linker> first = Find("Hero")->GetComponent<Linker>();
    EXPECT_EQ(first->awakes, 1);
    e.Step(1.0f / 60);
    EXPECT_EQ(first->starts, 1);
    // A reload replaces the scene at the end of the frame.
    e.SceneManager().LoadScene(0);
    // LoadScene only requests the change, so a frame has to pass before the old Hero is gone and
    // the new one exists.
    e.Step(1.0f / 60);
    EXPECT_FALSE(first);
    ASSERT_NE(Find("Hero"), nullptr);
    // One root shows that the scene was replaced; an added load would leave two.
    EXPECT_EQ(e.ActiveScene().RootObjects().size(), 1u);

    Write("scenes/broken.scene.json", "{");
    EXPECT_FALSE(LoadStartScene(e, "scenes/broken.scene.json", error));
    // rfind from position 0 can match only at the start, so this checks that the message begins
    // with the file's path.
    EXPECT_EQ(error.rfind("scenes/broken.scene.json: not valid JSON", 0), 0u);
}

TEST_F(SceneFilesTest, SceneFilesOutsideTheAssetsFolderLoadByFilePath) {
    const std::filesystem::path outside = folder / "outside.scene.json";
    std::ofstream(outside) << R"({"objects": [{"name": "Far"}]})";
    // The full path is given, since the file lies beside the assets folder and no asset path leads
    // to it.
    EXPECT_EQ(Load(outside.string()), "");
    EXPECT_NE(Find("Far"), nullptr);
}

TEST_F(SceneFilesTest, TheSampleSceneLoadsAndRuns) {
    Db().SetRoot(NESTWORK_ASSETS_DIR);
    std::string error;
    ASSERT_TRUE(LoadStartScene(e, "scenes/sample.scene.json", error)) << error;
    EXPECT_GT(e.ActiveScene().ObjectCount(), 3);
    e.StepFrames(10);
    EXPECT_FALSE(e.LogRecords().Contains(LogLevel::Error, ""));
    // It reads back what it writes.
    const auto written = WriteSceneJson(e.ActiveScene(), &Db());
    Write("scenes/sample_copy.scene.json", written.dump());
    // The copy was written to the test's own folder, so the root has to go back there before it
    // can be found.
    Db().SetRoot(root.string());
    EXPECT_EQ(Load("scenes/sample_copy.scene.json"), "");
}

}  // namespace
