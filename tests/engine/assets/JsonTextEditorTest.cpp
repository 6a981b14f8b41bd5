// JsonTextEditor: a changed value changes only its own bytes; a new member or element goes in the
// layout of the object or array around it.
#include "engine/assets/JsonTextEditor.h"

#include <gtest/gtest.h>

namespace {

using engine::JsonStep;
using engine::JsonTextEditor;
using Json = nlohmann::ordered_json;

// Runs edits on one fixed JSON text and compares the whole resulting text, so a stray change to
// spacing, order or line breaks fails a test. LEVEL mixes objects spread over lines with objects
// on one line, because the layout around an edit decides how new text is written. Edited applies
// an edit to a freshly loaded editor, and With builds the expected text by a single replacement in
// LEVEL. The remaining tests cover the one-line value format, refused edits and reading back.
const char* LEVEL = R"({
  "root": {
    "name": "Level01",
    "children": [
      {
        "id": "A",
        "template": "templates/cradle.template.json",
        "transform": {"position": [-2, 0, -1], "rotation": [0, 0, 0]},
        "overrides": [
          {
            "component": "Cradle",
            "fields": {"collectPoint": {"ref": "house", "path": "EntranceLeft"}}
          }
        ]
      },
      {"name": "Sign", "components": [{"type": "Label", "fields": {}}]}
    ]
  }
}
)";

// Loads LEVEL anew for each call, so no edit sees the result of another. It uses EXPECT because
// gtest's ASSERT macros need a function that returns void.
std::string Edited(const std::function<bool(JsonTextEditor&, std::string&)>& edit) {
    JsonTextEditor file;
    std::string error;
    EXPECT_TRUE(file.Load(LEVEL, error)) << error;
    EXPECT_TRUE(edit(file, error)) << error;
    return file.Text();
}

// The text with `from` replaced by `to`, for the expected results.
std::string With(const std::string& from, const std::string& to) {
    // Only the first occurrence is replaced, so `from` must be present in LEVEL and long enough to
    // pick out the intended place.
    std::string text = LEVEL;
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    return text;
}

// Paths mix member names with size_t positions, which step into arrays. Each case pairs an edit
// with the one replacement in LEVEL that it should amount to.
TEST(JsonTextEditorTest, EditsChangeOnlyTheirOwnBytesInTheFilesLayout) {
    struct Case {
        const char* what;
        std::function<bool(JsonTextEditor&, std::string&)> edit;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"a value replaced in a one-line object",
         [](JsonTextEditor& f, std::string& e) {
             // Only the array's text changes; the rotation beside it and the integers 0 and -1
             // keep their form, with no ".0" added.
             return f.Set({"root", "children", size_t{0}, "transform", "position"}, Json::array({-3.5, 0, -1}), e);
         },
         With("[-2, 0, -1]", "[-3.5, 0, -1]")},
        {"a member added to a one-line object",
         [](JsonTextEditor& f, std::string& e) {
             // 2.4f widened to double is about 2.4000001, yet the file must show 2.4, the shortest
             // text that gives the same float.
             return f.Set({"root", "children", size_t{0}, "overrides", size_t{0}, "fields", "slideSpeed"},
                          Json(static_cast<double>(2.4f)), e);
         },
         With("\"path\": \"EntranceLeft\"}}", "\"path\": \"EntranceLeft\"}, \"slideSpeed\": 2.4}")},
        {"a member added to an object laid out on lines, with a path made on the way",
         [](JsonTextEditor& f, std::string& e) {
             // Neither transform2 nor scale exists, so Set makes the object in between. The new
             // member gets its own line at its siblings' indent, and the comma goes after the
             // bracket that used to end the object.
             return f.Set({"root", "children", size_t{0}, "transform2", "scale"}, Json::array({1, 2, 1}), e);
         },
         With("        ]\n      },", "        ],\n        \"transform2\": {\"scale\": [1, 2, 1]}\n      },")},
        {"an element appended to an array laid out on lines",
         [](JsonTextEditor& f, std::string& e) {
             // The element starts on its own line like its neighbour but is itself written on one
             // line. Its keys stay in the order given, path before component, because Json is the
             // ordered variant.
             return f.Append({"root", "children", size_t{0}, "overrides"},
                             Json::object({{"path", "Box"}, {"component", "ProductBox"}}), e);
         },
         With("\"path\": \"EntranceLeft\"}}\n          }\n        ]",
              "\"path\": \"EntranceLeft\"}}\n          },\n          {\"path\": \"Box\", \"component\": \"ProductBox\"}\n        ]")},
        {"a member added to an empty object",
         [](JsonTextEditor& f, std::string& e) {
             // With no earlier member there is no comma to add, and the braces stay on one line.
             return f.Set({"root", "children", size_t{1}, "components", size_t{0}, "fields", "text"}, Json("hi"), e);
         },
         With("\"fields\": {}", "\"fields\": {\"text\": \"hi\"}")},
        {"an array made by appending to a missing member",
         [](JsonTextEditor& f, std::string& e) {
             // Append creates the missing array with the element already in it, on the same line
             // because the Sign object is written on one line.
             return f.Append({"root", "children", size_t{1}, "overrides"}, Json::object({{"active", false}}), e);
         },
         With("\"fields\": {}}]}", "\"fields\": {}}], \"overrides\": [{\"active\": false}]}")},
    };
    for (const Case& c : cases) {
        // Names the case in failure messages, since all cases share one EXPECT_EQ.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Edited(c.edit), c.expected);
    }
}

// The format puts a space after each colon and comma but none inside the brackets, unlike
// nlohmann's plain dump(), which leaves those spaces out.
TEST(JsonTextEditorTest, NewValuesAreWrittenOnOneLineInTheFilesStyle) {
    const Json value = Json::parse(R"({"ref": "LivingRoom", "component": "Room", "list": [1, 2.5, true, null]})");
    EXPECT_EQ(JsonTextEditor::Inline(value),
              R"({"ref": "LivingRoom", "component": "Room", "list": [1, 2.5, true, null]})");
    // 0.1f widened to double is about 0.100000001; it must print the same as the double 0.1 on the
    // next line.
    EXPECT_EQ(JsonTextEditor::Inline(Json(static_cast<double>(0.1f))), "0.1") << "a float keeps its short form";
    EXPECT_EQ(JsonTextEditor::Inline(Json(0.1)), "0.1");
    EXPECT_EQ(JsonTextEditor::Inline(Json("a \"quoted\" word")), R"("a \"quoted\" word")");
}

// One editor serves all the paths, so a refused Set that left something behind would also spoil
// the checks after it.
TEST(JsonTextEditorTest, ImpossibleEditsLeaveTheTextAsItWas) {
    JsonTextEditor file;
    std::string error;
    ASSERT_TRUE(file.Load(LEVEL, error));
    // Set can create missing objects along a path, but not an array to hold an index, which is why
    // the last path fails.
    const std::vector<std::vector<JsonStep>> paths = {
        {"root", "name", "inner"},               // through a string
        {"root", "children", size_t{5}, "name"},  // past the end of an array
        {"root", size_t{0}},                     // an index into an object
        {"root", "missing", size_t{0}},          // an index below a missing member
    };
    for (const auto& path : paths) {
        SCOPED_TRACE(JsonTextEditor::PathText(path));
        EXPECT_FALSE(file.Set(path, Json(1), error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(file.Text(), LEVEL);
    }
    // The text breaks off after the colon, so loading fails, and the message has to mention a
    // line.
    EXPECT_FALSE(file.Load("{\"a\": ", error));
    EXPECT_NE(error.find("line"), std::string::npos) << error;
}

// Get must see the edited value without a reload, and values the edit did not touch must still
// read as before.
TEST(JsonTextEditorTest, GetReadsTheDocumentAfterTheEdits) {
    JsonTextEditor file;
    std::string error;
    ASSERT_TRUE(file.Load(LEVEL, error));
    ASSERT_TRUE(file.Set({"root", "name"}, Json("Level02"), error)) << error;
    EXPECT_EQ(file.Get({"root", "name"}), "Level02");
    EXPECT_EQ(file.Get({"root", "children", size_t{0}, "id"}), "A");
    // A missing member reads as JSON null rather than as an error.
    EXPECT_TRUE(file.Get({"root", "nothing"}).is_null());
}

}  // namespace
