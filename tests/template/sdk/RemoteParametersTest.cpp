// RemoteParameters: the override of public fields from remote configuration, the records of
// real overrides, the on-screen list, and export / import of the fields.
#include <fstream>
#include <glm/glm.hpp>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/gui/GuiSystem.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/reflect/TypeRegistry.h"
#include "support/GameTestFixture.h"
#include "template/sdk/RemoteParameterImporterExporter.h"
#include "template/sdk/RemoteParameters.h"

namespace nestwork_test {
namespace {

using engine::LogLevel;
using TamberTemplate::SDK::RemoteParameterImporterExporter;
using TamberTemplate::SDK::RemoteParameters;
using Records = std::vector<std::pair<std::string, std::string>>;

// A parameters class of a game with fields of every kind the override handles.
class TunedParameters : public RemoteParameters {
public:
    // The starting values in this class matter to the tests: a remote value equal to one of them
    // counts as no change and leaves no record.
    std::string greeting = "hi";
    double ratio = 0.5;
    // Zero, so a remote "0_0_0" is the unchanged case.
    glm::vec3 offset{0.0f};
    // Differs from `offset`, so the two vectors cannot be mistaken for each other in a check.
    glm::vec3 tail{9.0f};
    // Comes after both vectors, to show that a vector that fails to parse does not end the pass
    // over the fields.
    int afterVectors = 1;
    int hidden = 3;  // declared private: never overridden
    int lives = 3;   // declared with a range of 1 to 9

    static void Describe(engine::TypeBuilder<TunedParameters>& t) {
        // Brings in the base class's fields, which is why cradleMoveSpeed can be overridden on
        // this class too.
        t.Base<RemoteParameters>();
        t.Field("greeting", &TunedParameters::greeting);
        t.Field("ratio", &TunedParameters::ratio);
        t.Field("offset", &TunedParameters::offset);
        t.Field("tail", &TunedParameters::tail);
        t.Field("afterVectors", &TunedParameters::afterVectors);
        // The flag alone makes the field private to the override; in C++ it is a public member, so
        // the tests can read it.
        t.Field("hidden", &TunedParameters::hidden, engine::FieldFlags::Private);
        // Both ends belong to the range: 1 and 9 are taken, 0 and 10 are refused.
        t.Field("lives", &TunedParameters::lives).Range(1, 9);
    }
};

class RemoteParametersTest : public GameTest {
protected:
    // The base fixture is set up first. The registry is global while this runs before each test,
    // so the same type may be registered many times in one process.
    void SetUp() override {
        GameTest::SetUp();
        engine::TypeRegistry::Global().Component<TunedParameters>("TunedParameters", "nestwork_test");
    }
    // Returns a copy, in the order in which the keys were first recorded.
    static Records Recorded() { return RemoteParameters::RemoteConfigData().Entries(); }
};

struct OverrideCase {
    // Becomes part of the test's name, so it must be unique in its suite and made of letters and
    // digits.
    const char* name;
    std::string remote;
    // Set on the component before the remote values are applied, so it stands for a value chosen
    // in the editor. The fields after it are the expected results.
    int editorRepeatStart;
    float speed;
    bool debug;
    int repeatStart;
    Records records;
};
// GoogleTest finds this through the argument's namespace and prints the case name in messages;
// without it, it would print the raw bytes of the struct.
void PrintTo(const OverrideCase& c, std::ostream* os) {
    *os << c.name;
}

// The fixture already derives from the test base class, so only the parameter interface is added
// here.
class RemoteOverrideTest : public RemoteParametersTest, public ::testing::WithParamInterface<OverrideCase> {};

TEST_P(RemoteOverrideTest, FieldsTakeRemoteValuesAndOnlyChangesAreRecorded) {
    const OverrideCase& c = GetParam();
    // The remote text has to be in place before the component is made, because the fields are
    // overridden as it starts.
    SetRemote(c.remote);
    auto* parameters = Make<RemoteParameters>(
        "RemoteParameters", [&](RemoteParameters& p) { p.repeat_level_start = c.editorRepeatStart; });
    EXPECT_FLOAT_EQ(parameters->cradleMoveSpeed, c.speed);
    EXPECT_EQ(parameters->isDebugMode, c.debug);
    EXPECT_EQ(parameters->repeat_level_start, c.repeatStart);
    // Compares the whole list, so an extra record or a different order fails as well.
    EXPECT_EQ(Recorded(), c.records);
}

// Text that holds a number is accepted for a number field, so "3" becomes 3. Values equal to the
// editor's leave no record. Records follow the order of the fields rather than of the remote text,
// and a true flag is written as "True". Values of the wrong kind change nothing: "fast" is no
// number, "yes" is no flag, and 2.5 is refused for a whole-number field instead of being cut to 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, RemoteOverrideTest,
    ::testing::Values(
        OverrideCase{"NoRemoteValues", "{}", -1, 2.5f, false, -1, {}},
        OverrideCase{"RepeatStartAsText",
                     R"({"repeat_level_start": "3"})",
                     -1,
                     2.5f,
                     false,
                     3,
                     {{"repeat_level_start", "3"}}},
        OverrideCase{"EqualToEditorValues",
                     R"({"repeat_level_start": 3, "cradleMoveSpeed": 2.5, "isDebugMode": false})",
                     3,
                     2.5f,
                     false,
                     3,
                     {}},
        OverrideCase{"InDeclarationOrder",
                     R"({"isDebugMode": "true", "cradleMoveSpeed": 4})",
                     -1,
                     4.0f,
                     true,
                     -1,
                     {{"cradleMoveSpeed", "4"}, {"isDebugMode", "True"}}},
        OverrideCase{"WrongTypesKeepDefaults",
                     R"({"cradleMoveSpeed": "fast", "isDebugMode": "yes", "repeat_level_start": 2.5})",
                     -1,
                     2.5f,
                     false,
                     -1,
                     {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RemoteParametersTest, WrongTypesAreWarnedAbout) {
    // An array cannot become a number, and the warning must name the field so that the bad entry
    // can be found.
    SetRemote(R"({"cradleMoveSpeed": [1, 2]})");
    Make<RemoteParameters>("RemoteParameters");
    EXPECT_TRUE(Logged(LogLevel::Warning, "cradleMoveSpeed"));
}

// A remote number outside the field's range would make the game unplayable (a cradle speed of 0,
// a negative one or 1e30 makes every level unwinnable): the field keeps its value, with one
// warning, and nothing is recorded.
TEST_F(RemoteParametersTest, RemoteNumbersOutsideTheFieldsRangeKeepItsValueWithOneWarning) {
    // The accepted rows use 0.25 and 50 for the speed, while 0.1 and 50.5 are refused, so the
    // limits are tested from both sides. The "0.1" row is text, which shows that a number read
    // from text is checked against the range too. Refused rows expect the defaults, 2.5 and 3.
    const struct {
        const char* remote;
        float speed;
        int lives;
        bool warned;
    } cases[] = {
        {R"({"cradleMoveSpeed": 0})", 2.5f, 3, true},
        {R"({"cradleMoveSpeed": -2})", 2.5f, 3, true},
        {R"({"cradleMoveSpeed": 1e30})", 2.5f, 3, true},
        {R"({"cradleMoveSpeed": "0.1"})", 2.5f, 3, true},
        {R"({"cradleMoveSpeed": 50.5})", 2.5f, 3, true},
        {R"({"lives": 0})", 2.5f, 3, true},
        {R"({"lives": 10})", 2.5f, 3, true},
        {R"({"cradleMoveSpeed": 0.25, "lives": 1})", 0.25f, 1, false},
        {R"({"cradleMoveSpeed": 50, "lives": 9})", 50.0f, 9, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.remote);
        // A new engine for each row, so the warning count below covers that row alone. The remote
        // values are set after it and before the component is made.
        StartEngine();
        SetRemote(c.remote);
        auto* tuned = Make<TunedParameters>("RemoteParameters");
        EXPECT_FLOAT_EQ(tuned->cradleMoveSpeed, c.speed);
        EXPECT_EQ(tuned->lives, c.lives);
        EXPECT_EQ(E().LogRecords().Count(LogLevel::Warning, "outside its range"), c.warned ? 1 : 0);
        // Each row is either refused or changes a field, so one flag serves both checks: a warning
        // goes with an empty record list, and no warning with a filled one.
        EXPECT_EQ(Recorded().empty(), c.warned);
    }
}

struct VectorCase {
    const char* name;
    std::string offset;
    glm::vec3 expected;
    // False for skipped and unchanged values alike; `error` separates a value that cannot be
    // parsed from one that is passed over quietly.
    bool recorded;
    bool error;
};
void PrintTo(const VectorCase& c, std::ostream* os) {
    *os << c.name;
}

class RemoteVectorTest : public RemoteParametersTest, public ::testing::WithParamInterface<VectorCase> {};

TEST_P(RemoteVectorTest, ThreeNumbersJoinedByUnderscoresMakeAVector) {
    const VectorCase& c = GetParam();
    // Only `offset` varies. The other two always hold good values that differ from their defaults,
    // so a pass that stopped at a bad `offset` would leave them at 9 and 1.
    SetRemote(nlohmann::json{{"offset", c.offset}, {"tail", "4_5_6"}, {"afterVectors", 2}}.dump());
    auto* p = Make<TunedParameters>("RemoteParameters");
    EXPECT_EQ(p->offset, c.expected);
    // Checks for a record as well as the value, because a skipped vector and one that equals the
    // default both leave the field at zero.
    EXPECT_EQ(RemoteParameters::RemoteConfigData().Find("offset") != nullptr, c.recorded);
    EXPECT_EQ(Logged(LogLevel::Error, "is not three numbers joined by '_'"), c.error);
    // A bad vector never costs the fields after it their remote values.
    EXPECT_EQ(p->tail, glm::vec3(4, 5, 6));
    EXPECT_EQ(p->afterVectors, 2);
}

// The number of parts is what separates a quiet skip from an error. "1_2" and "1_2_3_4" do not
// have three parts and are left alone without a message. "1_x_3" and "1__3" do have three, but one
// of them is not a number, so an error is logged. Signs, decimals and exponents are read, so "1e2"
// gives 100. "0_0_0" is a good vector equal to the default, so nothing is recorded.
INSTANTIATE_TEST_SUITE_P(Cases, RemoteVectorTest,
                         ::testing::Values(VectorCase{"ThreeParts", "1_2_3", {1, 2, 3}, true, false},
                                           VectorCase{
                                               "Decimals", "-1.5_0.25_1e2", {-1.5f, 0.25f, 100}, true, false},
                                           VectorCase{"TwoPartsSkipped", "1_2", {0, 0, 0}, false, false},
                                           VectorCase{"FourPartsSkipped", "1_2_3_4", {0, 0, 0}, false, false},
                                           VectorCase{"NotANumber", "1_x_3", {0, 0, 0}, false, true},
                                           VectorCase{"EmptyPart", "1__3", {0, 0, 0}, false, true},
                                           VectorCase{"Unchanged", "0_0_0", {0, 0, 0}, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RemoteParametersTest, ACorruptRemoteFileLeavesEveryDefault) {
    // The text breaks off in the middle of `true`. The speed of 9 before the break is complete and
    // within range, yet it must not be applied: a file that does not parse gives no values at all.
    // The temporary stream closes at the end of the statement, so the file is on disk before the
    // component reads it.
    std::ofstream(_dir / "remote_config.json") << R"({"cradleMoveSpeed": 9, "isDebugMode": tr)";
    auto* parameters = Make<RemoteParameters>("RemoteParameters");
    EXPECT_FLOAT_EQ(parameters->cradleMoveSpeed, 2.5f);
    EXPECT_FALSE(parameters->isDebugMode);
    EXPECT_EQ(parameters->repeat_level_start, -1);
    EXPECT_TRUE(Recorded().empty());
    EXPECT_TRUE(Logged(engine::LogLevel::Warning, "remote_config.json"));
    E().StepFrames(3);  // and the run goes on
}

TEST_F(RemoteParametersTest, StringsDoublesAndPrivateFields) {
    // One value for each outcome: plain text is taken, the text "0.25" becomes a number, the
    // private field ignores its 7, and "9_9_9" equals the default of `tail` and so leaves no
    // record.
    SetRemote(R"({"greeting": "hello", "ratio": "0.25", "hidden": 7, "tail": "9_9_9"})");
    auto* p = Make<TunedParameters>("RemoteParameters");
    EXPECT_EQ(p->greeting, "hello");
    EXPECT_EQ(p->ratio, 0.25);
    EXPECT_EQ(p->hidden, 3);
    EXPECT_EQ(Recorded(), (Records{{"greeting", "hello"}, {"ratio", "0.25"}}));
}

TEST_F(RemoteParametersTest, RecordsKeepTheirFirstPlaceWhenReplaced) {
    RemoteParameters::ConfigEntries entries;
    entries.Set("a", "1");
    entries.Set("b", "2");
    // Setting a known key again replaces its value where it stands; moving it to the end would
    // give b before a.
    entries.Set("a", "3");
    EXPECT_EQ(entries.Entries(), (Records{{"a", "3"}, {"b", "2"}}));
}

TEST_F(RemoteParametersTest, TheListShowsInDebugModeOnlyWhenSomethingWasOverridden) {
    // Runs one frame and collects the labels drawn in it that start with the dashes of the list's
    // heading. The items are copied, so they stay usable after later frames.
    auto listLabels = [&] {
        E().Step(1.0f / 60);
        std::vector<engine::GuiItem> found;
        for (const auto& item : E().GetSystem<engine::GuiSystem>().LastFrame().items)
            if (item.text.rfind("-----", 0) == 0) found.push_back(item);
        return found;
    };
    // Debug mode is on but the record list is empty, so nothing may be drawn. Both conditions are
    // needed.
    Make<RemoteParameters>("RemoteParameters", [](RemoteParameters& p) { p.isDebugMode = true; });
    EXPECT_TRUE(listLabels().empty());  // debug mode from the editor: nothing was overridden

    StartEngine();
    SetRemote(R"({"isDebugMode": true, "repeat_level_start": 2})");
    Make<RemoteParameters>("RemoteParameters");
    // An entry added by hand, not by an override, also shows, after the overridden fields.
    RemoteParameters::RemoteConfigData().Set("level_funnel", "a-b");
    auto labels = listLabels();
    ASSERT_EQ(labels.size(), 1u);
    // One label holds the whole list: the heading, then a "key: value" line for each record in
    // recorded order.
    EXPECT_EQ(labels[0].text,
              "---------------------------------------\nRemote Parameters: \nisDebugMode: "
              "True\nrepeat_level_start: 2\n"
              "level_funnel: a-b");
    EXPECT_EQ(labels[0].rect.y, 50.0f);
    EXPECT_EQ(labels[0].rect.width, static_cast<float>(E().Screen().width));
    // Two hundredths of the screen height, so a height of 1000 gives a font size of 20.
    EXPECT_EQ(labels[0].style.fontSize, (2 * E().Screen().height) / 100);
    EXPECT_EQ(labels[0].style.alignment, engine::TextAnchor::UpperRight);
}

class RemoteExportTest : public RemoteParametersTest {
protected:
    void SetUp() override {
        RemoteParametersTest::SetUp();
        // Points the assets folder into the test's own directory, so exports and imports stay
        // within it.
        E().Application().assetsPath = (_dir / "assets").string();
        // The folder must exist beforehand, because opening a file stream does not create
        // directories.
        std::filesystem::create_directories(_dir / "assets");
    }
    std::pair<RemoteParameters*, RemoteParameterImporterExporter*> MakeTool() {
        auto* parameters = Make<RemoteParameters>("RemoteParameters");
        // The tool sits on the same object as the parameters and is handed no pointer to them, so
        // keep the two together.
        auto* tool = parameters->gameObject()->AddComponent<RemoteParameterImporterExporter>();
        return {parameters, tool};
    }
    void WriteAsset(const std::string& path, const std::string& text) {
        // `path` is relative to the assets folder. The temporary stream is closed before the
        // function returns, so an import can follow at once.
        std::ofstream(_dir / "assets" / path) << text;
    }
};

TEST_F(RemoteExportTest, ExportWritesTheFieldsAndImportReadsThemBack) {
    auto [parameters, tool] = MakeTool();
    // 3.75 is exact in binary, so the float compares equal to the 3.75 in the parsed file. A value
    // such as 0.1 would differ once widened to a double.
    parameters->cradleMoveSpeed = 3.75f;
    parameters->repeat_level_start = 2;
    const std::string path = tool->ExportParameters();
    ASSERT_FALSE(path.empty());
    EXPECT_TRUE(Logged(LogLevel::Info, "Remote parameters are exported to " + path));
    const std::string name = std::filesystem::path(path).filename().string();
    // Searching from position 0 only makes this a starts-with test. The rest of the name varies
    // from export to export, so only the fixed part is compared.
    EXPECT_EQ(name.rfind("remote_parameter_v" + E().Application().version + "_", 0), 0u) << name;
    EXPECT_EQ(std::filesystem::path(path).parent_path(), _dir / "assets" / "RemoteParameters");

    std::ifstream in(path);
    const auto written = nlohmann::json::parse(std::string{std::istreambuf_iterator<char>(in), {}});
    // Compares the complete object, so a field missing from the export or an extra one fails too.
    EXPECT_EQ(written,
              (nlohmann::json{{"cradleMoveSpeed", 3.75}, {"isDebugMode", false}, {"repeat_level_start", 2}}));

    // Moves both fields away from the exported values, so only a working import can bring back
    // 3.75 and 2.
    parameters->cradleMoveSpeed = 1.0f;
    parameters->repeat_level_start = -1;
    // Import paths are given relative to the assets folder, while the export returned a full path;
    // hence the name is joined to its subfolder here.
    tool->dataToImport = "RemoteParameters/" + name;
    EXPECT_TRUE(tool->ImportParameters());
    EXPECT_FLOAT_EQ(parameters->cradleMoveSpeed, 3.75f);
    EXPECT_EQ(parameters->repeat_level_start, 2);
}

TEST_F(RemoteExportTest, ImportKeepsMissingMembersAndRejectsBadInput) {
    auto [parameters, tool] = MakeTool();
    // Names one of the fields; the others must keep their present values instead of being reset.
    WriteAsset("partial.txt", R"({"isDebugMode": true})");
    tool->dataToImport = "partial.txt";
    EXPECT_TRUE(tool->ImportParameters());
    EXPECT_TRUE(parameters->isDebugMode);
    EXPECT_FLOAT_EQ(parameters->cradleMoveSpeed, 2.5f);

    WriteAsset("broken.txt", R"({"cradleMoveSpeed": )");
    tool->dataToImport = "broken.txt";
    EXPECT_FALSE(tool->ImportParameters());
    tool->dataToImport = "../outside.txt";
    EXPECT_FALSE(tool->ImportParameters());
    // Well-formed JSON with the wrong kind of value still makes the import fail, and the field
    // keeps its number.
    WriteAsset("wrong.txt", R"({"cradleMoveSpeed": "fast"})");
    tool->dataToImport = "wrong.txt";
    EXPECT_FALSE(tool->ImportParameters());
    // After the failed imports the fields are as the partial import left them, with the speed at
    // 2.5 and debug mode on.
    EXPECT_FLOAT_EQ(parameters->cradleMoveSpeed, 2.5f);
    EXPECT_TRUE(parameters->isDebugMode);
}

TEST_F(RemoteExportTest, TimeStampFormat) {
    // The first two numbers are padded to two digits and the last to three, so 5 becomes 05 and 42
    // becomes 042.
    EXPECT_EQ(RemoteParameterImporterExporter::TimeStamp(5, 3, 2021, 42), "05:03:2021:042");
}

}  // namespace
}  // namespace nestwork_test
