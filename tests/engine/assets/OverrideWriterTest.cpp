// OverrideWriter: changed values of live objects go back into the file they were read from, as
// overrides of template instances or as the fields of the file's own objects, and nothing else
// of the file changes.
#include "engine/assets/OverrideWriter.h"

#include <fstream>
#include <sstream>

#include "AssetsTestFixture.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Template.h"
#include "engine/core/Transform.h"

namespace {

using reflect_test::AllKinds;
using reflect_test::Linker;
using reflect_test::Receiver;

// Each test changes components of a freshly spawned level, hands the writer pairs of component and
// field name, and compares the saved text with the starting text after a few literal replacements,
// so a stray change of spacing or key order fails too. A change in memory does not reach the file
// by itself; the field has to be named in the list given to Save. The first test also reloads the
// file and spawns it a second time, to show that the written text reads back as the same values
// and references.
const char* LEVEL = R"({
  "root": {
    "name": "Level",
    "children": [
      {
        "id": "a",
        "template": "crate.template.json",
        "name": "CrateA",
        "transform": {"position": [1, 0, 0]},
        "overrides": [
          {"path": "Lid", "component": "Linker", "fields": {"value": 2}}
        ]
      },
      {
        "name": "Board",
        "components": [
          {"type": "AllKinds", "fields": {"i": 3}},
          {"type": "Receiver"}
        ]
      }
    ]
  }
}
)";

// The level holds both kinds of object a save can meet: CrateA comes from another template and
// takes overrides, while Board is spelled out in the level file and takes plain fields. Only the
// crate's Lid starts with an override, so one can be changed and another added.
class OverrideWriterTest : public AssetsTest {
protected:
    void SetUp() override {
        AssetsTest::SetUp();
        // Switched on before the first Load, so both templates are read with it already in force.
        Db().SetTracksFiles(true);
        // Neither Linker is given a value here, so a value for them in the level file has to be an
        // override.
        Write("crate.template.json",
              R"({"root": {"name": "Crate", "components": [{"type": "Linker"}], "children": [{"name": "Lid", "components": [{"type": "Linker"}]}]}})");
        Write("level.template.json", LEVEL);
        level = Spawn();
        // A fatal failure in SetUp keeps the test body from running, so the tests use level
        // without checking it.
        ASSERT_TRUE(level);
    }
    // The level as the game makes it: a copy of the template's prototype.
    engine::GameObject* Spawn() {
        auto* tmpl = Db().Load<engine::Template>("level.template.json");
        // A template that does not load gives null, which SetUp turns into a failure.
        return tmpl ? engine::Instantiate(*tmpl) : nullptr;
    }
    // Walks a slash-separated path below the given object, such as "CrateA/Lid", and gives null
    // where nothing matches. The parameter hides the fixture's folder of the same name.
    engine::GameObject* At(engine::GameObject* root, const std::string& path) {
        engine::Transform* t = root->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    std::string FileText() {
        std::stringstream s;
        // Streaming the whole buffer keeps spaces and line breaks, which the exact comparisons
        // depend on.
        s << std::ifstream(root / "level.template.json").rdbuf();
        return s.str();
    }
    // Applies the edits in order, each to the first match in the text as the earlier edits left
    // it, so a search string must be long enough to hit the intended place first.
    static std::string Replaced(std::string text, const std::vector<std::pair<std::string, std::string>>& edits) {
        for (const auto& [from, to] : edits) {
            const size_t at = text.find(from);
            EXPECT_NE(at, std::string::npos) << from;
            // EXPECT_NE does not leave the function, and replace throws when given npos, so a
            // missing search string is reported and skipped.
            if (at != std::string::npos) text.replace(at, from.size(), to);
        }
        return text;
    }

    engine::GameObject* level = nullptr;
};

// The expected text shows where each change lands: the position in the instance's own transform, a
// new override after the existing one, and new fields after "i". Board gets an id made from its
// name because a reference now needs it, while the crate is referred to by the id it already had,
// "a", with "Lid" as the path below it.
TEST_F(OverrideWriterTest, EachChangeGoesWhereTheFileSaysItAndNothingElseMoves) {
    engine::GameObject* crate = At(level, "CrateA");
    engine::GameObject* lid = At(level, "CrateA/Lid");
    engine::GameObject* board = At(level, "Board");
    crate->GetComponent<Linker>()->value = 5;  // from the template: a new override
    lid->GetComponent<Linker>()->value = 9;    // the override already there
    crate->transform()->SetLocalPosition({2, 0, 0});
    AllKinds* kinds = board->GetComponent<AllKinds>();
    kinds->f = 0.25f;
    kinds->receiver = board->GetComponent<Receiver>();  // a reference: the entry gets an id
    kinds->object = lid;                                // below an instance: "path"
    board->GetComponent<Receiver>()->sum = 4;           // a component without "fields"

    engine::OverrideWriter writer(Db());
    const engine::SaveResult result = writer.Save({
        {crate->GetComponent<Linker>(), "value"},
        {lid->GetComponent<Linker>(), "value"},
        {crate->transform(), "position"},
        {kinds, "f"},
        {kinds, "receiver"},
        {kinds, "object"},
        {board->GetComponent<Receiver>(), "sum"},
    });
    EXPECT_TRUE(result.errors.empty()) << result.errors.front();
    EXPECT_EQ(result.files, std::vector<std::string>{"level.template.json"});
    EXPECT_EQ(FileText(),
              Replaced(LEVEL, {
                                   {"[1, 0, 0]", "[2, 0, 0]"},
                                   {"\"fields\": {\"value\": 2}}\n",
                                    "\"fields\": {\"value\": 9}},\n          {\"component\": \"Linker\", \"fields\": "
                                    "{\"value\": 5}}\n"},
                                   {"{\"i\": 3}}",
                                    "{\"i\": 3, \"f\": 0.25, \"receiver\": {\"ref\": \"Board\", \"component\": "
                                    "\"Receiver\"}, \"object\": {\"ref\": \"a\", \"path\": \"Lid\"}}}"},
                                   {"{\"type\": \"Receiver\"}\n        ]",
                                    "{\"type\": \"Receiver\", \"fields\": {\"sum\": 4}}\n        ],\n        \"id\": "
                                    "\"Board\""},
                               }));

    // Read again, the file makes the level as it was edited.
    const auto reloaded = Db().Reload({"level.template.json"});
    ASSERT_TRUE(reloaded.errors.empty()) << reloaded.errors.front().second;
    // The first copy still holds the values set by hand, so only a newly spawned one shows what
    // the file says.
    engine::GameObject* again = Spawn();
    EXPECT_EQ(At(again, "CrateA")->GetComponent<Linker>()->value, 5);
    EXPECT_EQ(At(again, "CrateA/Lid")->GetComponent<Linker>()->value, 9);
    EXPECT_EQ(At(again, "CrateA")->transform()->LocalPosition().x, 2.0f);
    AllKinds* read = At(again, "Board")->GetComponent<AllKinds>();
    EXPECT_EQ(read->f, 0.25f);
    // Never changed or saved, so it must still have the file's value beside the fields added next
    // to it.
    EXPECT_EQ(read->i, 3);
    // The references must lead to objects of the new copy, not to those of the level they were
    // saved from.
    EXPECT_EQ(read->receiver.Get(), At(again, "Board")->GetComponent<Receiver>());
    EXPECT_EQ(read->object.Get(), At(again, "CrateA/Lid"));
    EXPECT_EQ(At(again, "Board")->GetComponent<Receiver>()->sum, 4);
}

TEST_F(OverrideWriterTest, ASecondSaveOfTheSameFieldChangesTheSameOverride) {
    engine::OverrideWriter writer(Db());
    Linker* linker = At(level, "CrateA")->GetComponent<Linker>();
    linker->value = 5;
    ASSERT_TRUE(writer.Save({{linker, "value"}}).errors.empty());
    // The text after the first save is the baseline, so a second override added beside the first
    // would fail the comparison.
    const std::string once = FileText();
    linker->value = 6;
    ASSERT_TRUE(writer.Save({{linker, "value"}}).errors.empty());
    EXPECT_EQ(FileText(), Replaced(once, {{"{\"value\": 5}", "{\"value\": 6}"}}));
}

TEST_F(OverrideWriterTest, WhatAFileCannotHoldIsRefusedAndTheRestIsWritten) {
    engine::GameObject* board = At(level, "Board");
    engine::GameObject* madeInCode = e.ActiveScene().CreateObject("Spawned");
    madeInCode->AddComponent<Linker>()->value = 3;
    AllKinds* kinds = board->GetComponent<AllKinds>();
    // The component belongs to the file but the object it refers to does not, so this one field is
    // refused.
    kinds->object = madeInCode;  // not an object of the file
    kinds->i = 8;

    engine::OverrideWriter writer(Db());
    const engine::SaveResult result = writer.Save({
        {kinds, "object"},
        {madeInCode->GetComponent<Linker>(), "value"},
        {kinds, "i"},
    });
    // Stops here on a wrong count, because the next checks index the list; the errors come in the
    // order of the request.
    ASSERT_EQ(result.errors.size(), 2u);
    EXPECT_NE(result.errors[0].find("'Spawned' is not an object of level.template.json"), std::string::npos)
        << result.errors[0];
    EXPECT_NE(result.errors[1].find("'Spawned' was made by the game's code"), std::string::npos) << result.errors[1];
    // The valid field is written although it comes after two refused ones, and the refused
    // reference leaves no trace in the text.
    EXPECT_EQ(FileText(), Replaced(LEVEL, {{"{\"i\": 3}", "{\"i\": 8}"}}));
}

}  // namespace
