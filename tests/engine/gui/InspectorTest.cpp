// Inspector: edits of reflected fields apply at once and undo in reverse order; Save writes them
// into the file the object came from; a click picks the object under it.
#include "engine/gui/Inspector.h"

#include <fstream>
#include <sstream>

#include "../assets/AssetsTestFixture.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Template.h"
#include "engine/camera/Camera.h"
#include "engine/core/Transform.h"
#include "engine/input/Selectable.h"
#include "engine/physics/BoxCollider.h"

namespace {

using Json = nlohmann::ordered_json;
using reflect_test::AllKinds;
using reflect_test::Mood;
using reflect_test::Receiver;

// A board is instantiated from a template file written for each test, edited through the
// Inspector, and then read back from the live component or from the file on disk. Edits pass
// through Set as JSON in the form the file itself uses, reach the object at once, and pile up for
// Undo and for Save. Save needs an object that came from a file, which is why the fixture loads
// its board instead of building it in code. The picking test adds its own camera and colliders to
// the scene.
class InspectorTest : public AssetsTest {
protected:
    void SetUp() override {
        AssetsTest::SetUp();
        Db().SetTracksFiles(true);
        // Other tests lean on this text: 3 is the value of i that undo and refused edits must come
        // back to, and Save is checked against the one-line layout of the AllKinds entry.
        Write("board.template.json", R"({
  "root": {
    "name": "Board",
    "components": [{"type": "AllKinds", "fields": {"i": 3}}, {"type": "Receiver"}]
  }
}
)");
        board = engine::Instantiate(*Db().Load<engine::Template>("board.template.json"));
        // A fatal failure here leaves SetUp before the null pointer is used, and GoogleTest then
        // skips the test body.
        ASSERT_TRUE(board);
        kinds = board->GetComponent<AllKinds>();
    }
    // Opens the file anew on each call, so it shows what Save has just written.
    std::string FileText() {
        std::stringstream s;
        s << std::ifstream(root / "board.template.json").rdbuf();
        return s.str();
    }
    bool Set(engine::Component& c, const std::string& field, const Json& value) {
        std::string error;
        const bool ok = Inspector().SetField(c, field, value, error);
        // Written on failure only, so a later success leaves the last message in place.
        if (!ok) lastError = error;
        return ok;
    }
    engine::Inspector& Inspector() { return e.GetSystem<engine::Inspector>(); }

    engine::GameObject* board = nullptr;
    AllKinds* kinds = nullptr;
    std::string lastError;
};

TEST_F(InspectorTest, EveryKindOfFieldIsSetAtOnceFromItsFileForm) {
    EXPECT_TRUE(Set(*kinds, "f", 2.5));
    EXPECT_TRUE(Set(*kinds, "b", true));
    EXPECT_TRUE(Set(*kinds, "s", "hello"));
    EXPECT_TRUE(Set(*kinds, "mood", "Sleepy"));
    EXPECT_TRUE(Set(*kinds, "v3", Json::array({1, 2, 3})));
    EXPECT_TRUE(Set(*kinds, "color", "#FF0000"));
    // A component in the scene has no file path to name it by, so the reference is set through a
    // handle. The asset on the next line is set by its path.
    EXPECT_TRUE(Set(*kinds, "receiver", engine::Inspector::RefHandle(board->GetComponent<Receiver>())));
    EXPECT_TRUE(Set(*kinds, "crate", "board.template.json"));
    EXPECT_TRUE(Set(*board->transform(), "position", Json::array({0, 1, 0})));
    EXPECT_EQ(kinds->f, 2.5f);
    EXPECT_TRUE(kinds->b);
    EXPECT_EQ(kinds->s, "hello");
    EXPECT_EQ(kinds->mood, Mood::Sleepy);
    EXPECT_EQ(kinds->v3, glm::vec3(1, 2, 3));
    EXPECT_EQ(kinds->color.g, 0.0f);
    EXPECT_EQ(kinds->receiver.Get(), board->GetComponent<Receiver>());
    // The field must point to the very template the database holds, not to a copy.
    EXPECT_EQ(kinds->crate.Get(), Db().Find("board.template.json"));
    EXPECT_EQ(board->transform()->LocalPosition().y, 1.0f);
    EXPECT_EQ(Inspector().GetField(*kinds, "mood"), "Sleepy");

    // A value that does not fit changes nothing.
    EXPECT_FALSE(Set(*kinds, "i", "many"));
    EXPECT_FALSE(lastError.empty());
    EXPECT_EQ(kinds->i, 3);
    // The first element is valid and the second is not, so a reader that filled the list in place
    // would leave {1} behind.
    EXPECT_FALSE(Set(*kinds, "ints", Json::array({1, "two"})));
    EXPECT_TRUE(kinds->ints.empty()) << "a list half read stays as it was";
    EXPECT_FALSE(Set(*kinds, "noSuchField", 1));
}

TEST_F(InspectorTest, UndoGoesBackOneEditAtATime) {
    ASSERT_TRUE(Set(*kinds, "i", 4));
    ASSERT_TRUE(Set(*kinds, "i", 5));
    ASSERT_TRUE(Set(*kinds, "f", 1.5));
    // Edits of the same field are not merged here: the stack holds i from 3 to 4, i from 4 to 5,
    // and f from 0 to 1.5. Each Undo puts back the value before its edit, newest first, and a
    // fourth call finds nothing and returns false.
    EXPECT_EQ(Inspector().UndoCount(), 3u);
    EXPECT_TRUE(Inspector().Undo());
    EXPECT_EQ(kinds->f, 0.0f);
    EXPECT_EQ(kinds->i, 5);
    EXPECT_TRUE(Inspector().Undo());
    EXPECT_EQ(kinds->i, 4);
    EXPECT_TRUE(Inspector().Undo());
    EXPECT_EQ(kinds->i, 3);
    EXPECT_FALSE(Inspector().Undo());
}

TEST_F(InspectorTest, SaveWritesTheChangedFieldsIntoTheirFileOnce) {
    ASSERT_TRUE(Set(*kinds, "i", 4));
    ASSERT_TRUE(Set(*kinds, "i", 7));
    // 0.1 has no exact binary form. Held as a float and widened to double it would print as
    // 0.10000000149011612, but the file must say 0.1.
    ASSERT_TRUE(Set(*kinds, "f", 0.1));
    // Three edits leave two entries, because both edits of i end in one value to save.
    ASSERT_EQ(Inspector().Unsaved().size(), 2u) << "one entry per field";
    const engine::SaveResult result = Inspector().Save();
    EXPECT_TRUE(result.errors.empty());
    EXPECT_EQ(result.files, std::vector<std::string>{"board.template.json"});
    // The existing i is replaced where it stands, f is added after it, and the entry stays on one
    // line.
    EXPECT_NE(FileText().find(R"({"type": "AllKinds", "fields": {"i": 7, "f": 0.1}})"), std::string::npos)
        << FileText();
    EXPECT_TRUE(Inspector().Unsaved().empty());
}

TEST_F(InspectorTest, AClickPicksTheObjectUnderItAndWhatTouchWouldSelect) {
    e.Screen().width = 400;
    e.Screen().height = 400;
    engine::GameObject* cam = e.ActiveScene().CreateObject("Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>();
    cam->transform()->SetPosition({0, 0, -10});
    engine::GameObject* cradle = e.ActiveScene().CreateObject("Cradle");
    cradle->AddComponent<engine::Selectable>();
    engine::GameObject* plate = e.ActiveScene().CreateObject("Plate", cradle);
    plate->AddComponent<engine::BoxCollider>();
    engine::GameObject* rock = e.ActiveScene().CreateObject("Rock");
    rock->AddComponent<engine::BoxCollider>();
    rock->transform()->SetPosition({3, 0, 0});
    e.Step(1.0f / 60);

    // The collider at the centre of the screen is the plate's, but the pick goes up to its
    // Selectable parent. The rock has no such parent and is returned itself.
    EXPECT_EQ(Inspector().PickAt({200, 200}), cradle) << "the plate belongs to a selectable cradle";
    // Projecting the rock's position gives the right pixel whatever the camera's default view
    // angle is.
    const glm::vec3 rockOnScreen = cam->GetComponent<engine::Camera>()->WorldToScreenPoint({3, 0, 0});
    EXPECT_EQ(Inspector().PickAt({rockOnScreen.x, rockOnScreen.y}), rock);
    // A point near the corner, with no collider under it, gives null.
    EXPECT_EQ(Inspector().PickAt({5, 395}), nullptr);
}

}  // namespace
