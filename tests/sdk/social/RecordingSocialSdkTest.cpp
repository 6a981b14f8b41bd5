// RecordingSocialSdk: every call the game makes is kept in order across reopening, the JSON-lines
// dump reads it back, calls before initialisation are dropped, a failed initialisation is told to
// the game, the cover callback reaches the game, and the log is capped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "sdk/social/RecordingSocialSdk.h"
#include "support/TempFolder.h"

namespace sdk {
namespace {

using engine::LogLevel;

// The tests call a RecordingSocialSdk as a game would and compare the log it keeps, mostly as the
// short texts built here: the kind, plus the name where there is one. Init() has to come first,
// since calls made before it leave a warning instead of a record. Its two callbacks report back to
// the game, one when initialisation ends and one when the game is covered or uncovered. Records
// live in the folder and outlast the object, while the initialised state does not.
std::vector<std::string> Kinds(const RecordingSocialSdk& sdk) {
    std::vector<std::string> out;
    for (const SocialRecord& r : sdk.Records()) out.push_back(r.kind + (r.name.empty() ? "" : " " + r.name));
    return out;
}

class RecordingSocialSdkTest : public ::testing::Test {
protected:
    nestwork_test::TempFolder dir{"social"};
    // Comes after dir because its options read the folder's path while the members are being
    // built.
    engine::Engine engine{engine::EngineOptions{.dataFolder = dir.String()}};
};

TEST_F(RecordingSocialSdkTest, CallsAreKeptInOrderAcrossReopeningAndDumpedAsJsonLines) {
    {
        RecordingSocialSdk sdk(dir.String());
        ASSERT_TRUE(sdk.IsPersistent());
        int completed = 0;
        sdk.Init([&] { ++completed; }, {});
        // The callback has already run when Init() returns, so no waiting or polling is needed.
        EXPECT_EQ(completed, 1);
        EXPECT_TRUE(sdk.IsInitialized());
        sdk.ActivateApp();
        // 3.5 is exact as a float and as a double, so it comes back unchanged; the quotes in the
        // label test the escaping.
        sdk.LogAppEvent("level", 3.5f, {{"header", "level"}, {"label", "won \"3\""}});
        sdk.LogAppEvent("opened", std::nullopt, {});
    }
    RecordingSocialSdk reopened(dir.String());
    EXPECT_FALSE(reopened.IsInitialized()) << "a new launch initialises again";
    EXPECT_EQ(Kinds(reopened),
              (std::vector<std::string>{"init", "activate_app", "app_event level", "app_event opened"}));
    const std::vector<SocialRecord> records = reopened.Records();
    EXPECT_EQ(records[0].params.at("result"), "ok");
    ASSERT_TRUE(records[2].valueToSum.has_value());
    EXPECT_DOUBLE_EQ(*records[2].valueToSum, 3.5);
    EXPECT_EQ(records[2].params.at("label"), "won \"3\"");
    // An event logged without a value must stay distinct from one with the value 0, which is why
    // the dump writes null for it.
    EXPECT_FALSE(records[3].valueToSum.has_value());
    EXPECT_LT(records[0].seq, records[1].seq);

    const std::string dump = reopened.DumpJsonLines();
    // The last record ends with a newline too, so four records give four.
    EXPECT_EQ(std::count(dump.begin(), dump.end(), '\n'), 4);
    // The search starts at "kind" to leave out the parts before it, such as the time, which differ
    // between runs.
    EXPECT_NE(
        dump.find(
            R"("kind":"app_event","name":"level","value":3.5,"params":{"header":"level","label":"won \"3\""}})"),
        std::string::npos)
        << dump;
    EXPECT_NE(dump.find(R"("kind":"app_event","name":"opened","value":null,"params":{}})"), std::string::npos)
        << dump;
}

TEST_F(RecordingSocialSdkTest, CallsBeforeInitialisationAreDroppedWithAWarning) {
    RecordingSocialSdk sdk(dir.String());
    sdk.ActivateApp();
    sdk.LogAppEvent("early", std::nullopt, {});
    EXPECT_TRUE(sdk.Records().empty());
    EXPECT_TRUE(
        engine.LogRecords().Contains(LogLevel::Warning, "app event 'early' before the SDK is initialised"));
    // Empty callbacks are accepted. The next event is dropped for its empty name alone, as the SDK
    // is ready by then.
    sdk.Init({}, {});
    sdk.LogAppEvent("", std::nullopt, {});
    EXPECT_EQ(Kinds(sdk), std::vector<std::string>{"init"});
}

TEST_F(RecordingSocialSdkTest, AFailedInitialisationStillCallsBackAndTheNextMaySucceed) {
    RecordingSocialSdk sdk(dir.String());
    sdk.FailNextInits(1);
    std::vector<bool> initialisedAtCallback;
    // The state is read inside the callback: the game must see false during the failed attempt and
    // true during the second, so the flag has to be set before the call.
    sdk.Init([&] { initialisedAtCallback.push_back(sdk.IsInitialized()); }, {});
    sdk.Init([&] { initialisedAtCallback.push_back(sdk.IsInitialized()); }, {});
    EXPECT_EQ(initialisedAtCallback, (std::vector<bool>{false, true}));
    const auto records = sdk.Records();
    ASSERT_EQ(records.size(), 2u);
    // A failed attempt is recorded as well, told apart only by its result parameter.
    EXPECT_EQ(records[0].params.at("result"), "failed");
    EXPECT_EQ(records[1].params.at("result"), "ok");
}

TEST_F(RecordingSocialSdkTest, CoveringTheGameReachesTheHideGameCallbackAndIsRecorded) {
    RecordingSocialSdk sdk(dir.String());
    std::vector<bool> shown;
    sdk.Init({}, [&](bool isGameShown) { shown.push_back(isGameShown); });
    // The callback's argument is the reverse of this one: covering the game (true) reports it as
    // not shown (false).
    sdk.SetCoveringGame(true);
    sdk.SetCoveringGame(false);
    EXPECT_EQ(shown, (std::vector<bool>{false, true}));
    EXPECT_EQ(Kinds(sdk), (std::vector<std::string>{"init", "game_hidden", "game_shown"}));
}

TEST_F(RecordingSocialSdkTest, TheLogKeepsTheNewestRecordsUpToItsCapacity) {
    RecordingSocialSdk sdk(dir.String(), 3);
    sdk.Init({}, {});
    // Init and four events make five records for three places, so "init" and "a" are dropped, with
    // one warning for both.
    for (const char* name : {"a", "b", "c", "d"}) sdk.LogAppEvent(name, std::nullopt, {});
    EXPECT_EQ(Kinds(sdk), (std::vector<std::string>{"app_event b", "app_event c", "app_event d"}));
    EXPECT_EQ(sdk.Count(), 3);
    EXPECT_EQ(engine.LogRecords().Count(LogLevel::Warning, "holds its maximum of 3 records"), 1);
}

}  // namespace
}  // namespace sdk
