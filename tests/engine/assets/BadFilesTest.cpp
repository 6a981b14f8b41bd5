// Broken files: each gives one error naming the file, the object path, the component and the
// field, and leaves nothing of the file behind.
#include "AssetsTestFixture.h"
#include "engine/assets/JsonFile.h"
#include "engine/assets/Template.h"

using namespace engine;
using namespace reflect_test;

namespace {

// One row of the table below. The row gives only the faulty part and the end of the message;
// SceneWith adds the scene around it, and the test adds the file name.
struct BadFile {
    const char* what;
    const char* components;  // the components of object Level/Box, as JSON
    const char* error;       // expected error text (after "scenes/bad.scene.json: ")
};

// Level (fine) / Box (the fault).
std::string SceneWith(const std::string& components) {
    // Level has id 1 and a Receiver, so rows can refer to a working target, while Box has id 2 and
    // only the components given. The text is pasted in as it is, so it has to be a JSON array.
    return R"({"objects": [{"id": 1, "name": "Level", "components": [{"type": "Receiver"}], "children": [
        {"id": 2, "name": "Box", "components": )" +
           components + "}]}]}";
}

// The references rely on the ids in SceneWith: 42 belongs to nothing, and 2 is Box, which has no
// Receiver. The enum number 4294967301 is 2 to the 32nd plus 5 and would turn into 5 if cut to 32
// bits, so it has to be refused before it is narrowed.
const BadFile BAD_FILES[] = {
    {"unknown component type", R"([{"type": "Wobbler"}])",
     "object 'Level/Box', component 'Wobbler': unknown component type 'Wobbler'"},
    {"unknown field", R"([{"type": "Receiver", "fields": {"summ": 1}}])",
     "object 'Level/Box', component 'Receiver', field 'summ': Receiver has no field 'summ'"},
    {"wrong value type", R"([{"type": "Receiver", "fields": {"sum": "three"}}])",
     "object 'Level/Box', component 'Receiver', field 'sum': expected an integer, got a string"},
    {"wrong type deep in a list", R"([{"type": "AllKinds", "fields": {"statsList": [{}, {"hp": [1]}]}}])",
     "object 'Level/Box', component 'AllKinds', field 'statsList[1].hp': expected an integer, got an array"},
    {"wrong vector size", R"([{"type": "AllKinds", "fields": {"v3": [1, 2]}}])",
     "object 'Level/Box', component 'AllKinds', field 'v3': expected a vector [x, y, z] (3 numbers), got an "
     "array of 2"},
    {"unknown enum name", R"([{"type": "AllKinds", "fields": {"mood": "Furious"}}])",
     "object 'Level/Box', component 'AllKinds', field 'mood': 'Furious' is not a value of Mood (Calm, Angry, "
     "Sleepy)"},
    {"enum number out of range", R"([{"type": "AllKinds", "fields": {"mood": 4294967301}}])",
     "object 'Level/Box', component 'AllKinds', field 'mood': 4294967301 does not fit an int"},
    {"dangling id", R"([{"type": "AllKinds", "fields": {"object": {"ref": 42}}}])",
     "object 'Level/Box', component 'AllKinds', field 'object': no object or component with id 42 in this "
     "file"},
    {"reference to the wrong component", R"([{"type": "AllKinds", "fields": {"receiver": {"ref": 2}}}])",
     "object 'Level/Box', component 'AllKinds', field 'receiver': 'Box' (id 2) has no Receiver"},
    {"missing asset", R"([{"type": "AllKinds", "fields": {"texture": "textures/none.png"}}])",
     "object 'Level/Box', component 'AllKinds', field 'texture': missing asset 'textures/none.png' (no such "
     "file in the assets folder)"},
    {"asset of the wrong type",
     R"([{"type": "AllKinds", "fields": {"texture": "templates/ok.template.json"}}])",
     "object 'Level/Box', component 'AllKinds', field 'texture': asset 'templates/ok.template.json' is a "
     "Template, not a Texture"},
    {"asset path leaving the folder", R"([{"type": "AllKinds", "fields": {"texture": "../secret.png"}}])",
     "object 'Level/Box', component 'AllKinds', field 'texture': asset path '../secret.png' leaves the "
     "assets folder ('..' is not allowed)"},
    {"class-wide field", R"([{"type": "AllKinds", "fields": {"instances": 3}}])",
     "object 'Level/Box', component 'AllKinds', field 'instances': field 'instances' of AllKinds is "
     "class-wide and is not read from files"},
    {"unknown event method",
     R"([{"type": "AllKinds", "fields": {"onValue": [{"target": {"ref": 1, "component": "Receiver"}, "method": "Explode"}]}}])",
     "object 'Level/Box', component 'AllKinds', field 'onValue[0]': Receiver has no invokable method "
     "'Explode'"},
    {"event argument of the wrong type",
     R"([{"type": "AllKinds", "fields": {"onValue": [{"target": {"ref": 1, "component": "Receiver"}, "method": "SetFlag", "argument": "yes"}]}}])",
     "object 'Level/Box', component 'AllKinds', field 'onValue[0]': method 'SetFlag' takes a bool argument, "
     "got a string"},
    {"event argument of no kind, without a target",
     R"([{"type": "AllKinds", "fields": {"onValue": [{"method": "SetFlag", "argument": [1]}]}}])",
     "object 'Level/Box', component 'AllKinds', field 'onValue[0]': a call's argument is true or false, a "
     "number, a string or "
     "an object reference, got an array"},
    {"live handle in a file", R"([{"type": "AllKinds", "fields": {"object": {"handle": [1, 1]}}}])",
     "object 'Level/Box', component 'AllKinds', field 'object': live handles only exist at run time: refer "
     "to "
     "objects of this file with {\"ref\": id}"},
    {"transform listed as a component", R"([{"type": "Transform"}])",
     "object 'Level/Box', component 'Transform': the transform is not a listed component: write "
     "\"transform\": {...} on the object"},
};

// Prepares templates that the broken scenes can name and one object that is in the scene
// beforehand. ExpectError then compares the whole message and checks that this object is still
// alone.
class BadFilesTest : public AssetsTest {
protected:
    void SetUp() override {
        AssetsTest::SetUp();
        // The one good template: it serves as an asset of the wrong type and as the base of the
        // faulty overrides.
        Write("templates/ok.template.json", R"({"root": {"name": "Ok"}})");
        // This template and the next name each other, a as a child of its root and b one level
        // deeper, so loading either one runs into a cycle.
        Write("templates/a.template.json",
              R"({"root": {"name": "A", "children": [{"template": "templates/b.template.json"}]}})");
        Write(
            "templates/b.template.json",
            R"({"root": {"name": "B", "children": [{"name": "Deep", "children": [{"template": "templates/a.template.json"}]}]}})");
        Write(
            "templates/broken.template.json",
            R"({"root": {"name": "Broken", "components": [{"type": "Receiver", "fields": {"sum": true}}]}})");
        // Was there before the load. If a failed load cleared the scene, or left objects of its
        // own, the checks in ExpectError would notice.
        e.ActiveScene().CreateObject("Survivor");
    }
    // Loads, expects exactly this error and an untouched scene.
    void ExpectError(const std::string& expected) {
        // Counted before the load, as a scene may rightly load a good template before its fault is
        // reached.
        const int prototypes = Db().TemplateScene().ObjectCount();
        // The path is fixed, so a test has to write its text to scenes/bad.scene.json before
        // calling this.
        const std::string error = Load("scenes/bad.scene.json");
        EXPECT_EQ(error, expected);
        // Has to be an ASSERT, since the first root is read below. It leaves only this helper, and
        // the calling test goes on with its next case.
        ASSERT_EQ(e.ActiveScene().RootObjects().size(), 1u);
        // Counts children as well, so an object left behind under another would show here even
        // though the list of roots looks right.
        EXPECT_EQ(e.ActiveScene().ObjectCount(), 1);
        EXPECT_EQ(e.ActiveScene().RootObjects()[0]->Name(), "Survivor");
        EXPECT_LE(Db().TemplateScene().ObjectCount(), prototypes + 1);  // at most the good template, once
        e.Step(1.0f / 60);                                              // nothing left behind to trip over
    }
};

TEST_F(BadFilesTest, EachBrokenComponentGivesOneErrorAndLeavesNothing) {
    for (const BadFile& bad : BAD_FILES) {
        SCOPED_TRACE(bad.what);
        // The same file is overwritten for each row, and each load reads it anew.
        Write("scenes/bad.scene.json", SceneWith(bad.components));
        ExpectError(std::string("scenes/bad.scene.json: ") + bad.error);
    }
}

TEST_F(BadFilesTest, BrokenDocumentsAndTemplates) {
    struct Case {
        const char* what;
        const char* scene;
        const char* error;
    };
    // Faults in the document around the components. The first message counts columns from 1: the
    // second comma in a row is character 27. Layer 4294967301 would wrap to 5, a valid layer, so
    // the range is checked on the full number. Where a template is at fault, the message starts
    // with the scene's place and goes on with the template's own; the cycle shows this over a, b
    // and a again.
    const Case cases[] = {
        {"not JSON", R"({"objects": [{"name": "A",, }]})",
         "scenes/bad.scene.json: not valid JSON: parse error at line 1, column 27: syntax error while "
         "parsing object key - "
         "unexpected ','; expected string literal"},
        {"no objects", R"({"roots": []})",
         "scenes/bad.scene.json: unknown key 'roots' at the top of the file (expected \"objects\")"},
        {"unknown object key", R"({"objects": [{"name": "A", "colour": 1}]})",
         "scenes/bad.scene.json: object 'A': unknown key 'colour' (an object has id, name, tag, layer, "
         "active, transform, "
         "components, children, template, overrides)"},
        {"bad layer", R"({"objects": [{"name": "A", "children": [{"name": "B", "layer": 40}]}]})",
         "scenes/bad.scene.json: object 'A/B', field 'layer': expected a layer number 0..31, got 40"},
        {"layer that would wrap into range", R"({"objects": [{"name": "A", "layer": 4294967301}]})",
         "scenes/bad.scene.json: object 'A', field 'layer': expected a layer number 0..31, got 4294967301"},
        {"bad position", R"({"objects": [{"name": "A", "transform": {"position": [0, "up", 0]}}]})",
         "scenes/bad.scene.json: object 'A', field 'transform.position': expected a vector [x, y, z]: "
         "element 1 is a string"},
        {"zero quaternion", R"({"objects": [{"name": "A", "transform": {"rotation": [0, 0, 0, 0]}}]})",
         "scenes/bad.scene.json: object 'A', field 'transform.rotation': a rotation quaternion [x, y, z, w] "
         "must not be all zeros"},
        {"duplicate id", R"({"objects": [{"id": 1, "name": "A"}, {"id": 1, "name": "B"}]})",
         "scenes/bad.scene.json: object 'B', field 'id': id 1 is used twice in this file"},
        {"missing template", R"({"objects": [{"name": "A", "template": "templates/none.template.json"}]})",
         "scenes/bad.scene.json: object 'A', field 'template': missing asset 'templates/none.template.json' "
         "(no such file in the assets folder)"},
        {"broken template", R"({"objects": [{"name": "A", "template": "templates/broken.template.json"}]})",
         "scenes/bad.scene.json: object 'A', field 'template': templates/broken.template.json: object "
         "'Broken', "
         "component 'Receiver', field 'sum': expected an integer, got a bool"},
        {"template cycle", R"({"objects": [{"name": "Start", "template": "templates/a.template.json"}]})",
         "scenes/bad.scene.json: object 'Start', field 'template': templates/a.template.json: object "
         "'A/[templates/b.template.json]', field "
         "'template': templates/b.template.json: object 'B/Deep/[templates/a.template.json]', field "
         "'template': template cycle: "
         "templates/a.template.json -> templates/b.template.json -> templates/a.template.json"},
        {"override of a missing object",
         R"({"objects": [{"name": "A", "template": "templates/ok.template.json",
            "overrides": [{"path": "Nope", "active": false}]}]})",
         "scenes/bad.scene.json: object 'A/Nope': the template instance has no object 'Nope'"},
        {"override of a missing component",
         R"({"objects": [{"name": "A", "template": "templates/ok.template.json",
            "overrides": [{"component": "Receiver", "fields": {"sum": 1}}]}]})",
         "scenes/bad.scene.json: object 'A', component 'Receiver': the template instance has no Receiver "
         "here to override"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write("scenes/bad.scene.json", c.scene);
        ExpectError(c.error);
    }
    EXPECT_EQ(Db().Find("templates/broken.template.json"), nullptr);  // failures are not cached
    // Finding the text at position 0 means that the message starts with it; whatever comes after
    // is left open.
    EXPECT_EQ(Load("scenes/none.scene.json").rfind("scenes/none.scene.json: no scene file", 0), 0u);
}

// A number past a double's range (1e400) is valid JSON syntax that the parser refuses with an
// error of its own kind; it once escaped every reader and stopped the process, and inside a file
// read during a scene load it was blamed on the scene.
TEST_F(BadFilesTest, NumbersTooLargeForADoubleAreErrorsOfTheFileTheyAreIn) {
    // Both numbers are too large for a double, one positive and one negative, and sit in files
    // that the scene only names.
    Write("templates/huge.template.json",
          R"({"root": {"name": "H", "transform": {"position": [1e400, 0, 0]}}})");
    Write("materials/huge.material.json", R"({"floats": {"_Glossiness": -1e999}})");
    // The scene is a std::string because SceneWith returns a temporary; a plain pointer into it
    // would be left dangling once the table was built.
    const struct {
        const char* what;
        std::string scene;
        const char* error;
    } cases[] = {
        {"in the scene", R"({"objects": [{"name": "A", "transform": {"position": [0, 1e400, 0]}}]})",
         "scenes/bad.scene.json: not valid JSON: number overflow parsing '1e400'"},
        {"in a template the scene uses",
         R"({"objects": [{"name": "A", "template": "templates/huge.template.json"}]})",
         "scenes/bad.scene.json: object 'A', field 'template': templates/huge.template.json: not valid JSON: "
         "number overflow parsing '1e400'"},
        {"in a material a field names",
         SceneWith(R"([{"type": "AllKinds", "fields": {"material": "materials/huge.material.json"}}])"),
         "scenes/bad.scene.json: object 'Level/Box', component 'AllKinds', field 'material': "
         "materials/huge.material.json: not valid JSON: number overflow parsing '-1e999'"},
        {"a float field past the float range", SceneWith(R"([{"type": "AllKinds", "fields": {"f": 1e300}}])"),
         "scenes/bad.scene.json: object 'Level/Box', component 'AllKinds', field 'f': 1e+300 is out of the "
         "range of a float"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Write("scenes/bad.scene.json", c.scene);
        // In the second and third cases the scene gives the place of the reference, and the file
        // holding the number is named just before the parser's message. In the last case 1e300
        // fits a double but not a float, whose limit is about 3.4e38, so parsing succeeds and the
        // field reports the fault.
        ExpectError(c.error);
    }
    std::string error;
    // Loaded directly, the template gives the same message without the scene's part in front.
    EXPECT_EQ(Db().Load<Template>("templates/huge.template.json", &error), nullptr);
    EXPECT_EQ(error, "templates/huge.template.json: not valid JSON: number overflow parsing '1e400'");
}

// Tens of thousands of nested children in well under a megabyte: refused before the reader (which
// walks children recursively) sees it, so the stack never overflows.
TEST_F(BadFilesTest, DeeplyNestedDocumentsAreRefused) {
    std::string deep = R"({"objects": [)";
    const int levels = 50000;
    // Each round opens an object and an array, so 50000 rounds nest 100000 deep, far past the
    // limit of 256.
    for (int i = 0; i < levels; ++i) deep += R"({"name": "n", "children": [)";
    // Closes every level again, so the text is well formed and its depth is the only thing wrong
    // with it.
    for (int i = 0; i < levels; ++i) deep += "]}";
    deep += "]}";
    Write("scenes/bad.scene.json", deep);
    ExpectError(
        "scenes/bad.scene.json: not a usable JSON document: the document nests arrays and objects "
        "deeper than 256 levels (at line 1)");
    // Brackets inside strings do not count, and a document at the limit is read.
    std::string fine = R"({"objects": [{"name": "[[[[{{{{", "children": [)";
    // Four levels around the loop and two for each of the 100 rounds make 204, which is within the
    // limit.
    for (int i = 0; i < 100; ++i) fine += R"({"name": "n", "children": [)";
    for (int i = 0; i < 100; ++i) fine += "]}";
    fine += "]}]}";
    Write("scenes/fine.scene.json", fine);
    EXPECT_EQ(Load("scenes/fine.scene.json"), "");
    std::string error;
    // The limit itself is allowed: 256 open brackets pass and 257 do not.
    EXPECT_TRUE(CheckJsonDepth(std::string(256, '[') + std::string(256, ']'), error));
    EXPECT_FALSE(CheckJsonDepth(std::string(257, '[') + std::string(257, ']'), error));
}

TEST_F(BadFilesTest, TheSceneManagerLogsTheLoadersErrorAndKeepsRunning) {
    Write("scenes/bad.scene.json", SceneWith(R"([{"type": "Wobbler"}])"));
    // The first path added gets index 0, which is what LoadScene is given below.
    e.SceneManager().AddPathToBuildList("scenes/bad.scene.json");
    // Returns true although the file is broken, so a caller cannot learn of the fault from this
    // result. It is looked for in the log, after a step.
    ASSERT_TRUE(e.SceneManager().LoadScene(0));
    e.Step(1.0f / 60);
    EXPECT_TRUE(e.LogRecords().Contains(LogLevel::Error, "unknown component type 'Wobbler'"));
    // Survivor is gone too. Going through the scene manager leaves an empty scene, unlike loading
    // straight into the active scene, which keeps what was there.
    EXPECT_EQ(e.ActiveScene().ObjectCount(), 0);
    // One more frame, to show that the engine runs on with the empty scene.
    e.Step(1.0f / 60);
}

}  // namespace
