// Write, read, compare: every field kind through scene files and through component JSON.
#include <nlohmann/json.hpp>

#include "AssetsTestFixture.h"
#include "engine/assets/ComponentJson.h"
#include "engine/assets/JsonFile.h"
#include "engine/assets/SceneWriter.h"
#include "engine/assets/Template.h"

using namespace engine;
using namespace reflect_test;

namespace {

// The fixture fills one AllKinds component with numbers, text, lists, structs, references and
// event calls; tests send it through a scene file or component JSON and compare the result with
// ExpectSame. A loaded scene has new objects, so its references must lead to the new A and B,
// while component JSON keeps pointing at the live ones; ExpectSame is therefore told which pair to
// expect. The remaining tests cover partial input, refused input and the written form of values.
bool SameRotation(const glm::quat& a, const glm::quat& b) {
    // For unit quaternions the dot product is the cosine of half the angle between them, so this
    // limit lets about 0.16 degrees pass. The absolute value is needed because q and -q are the
    // same turn.
    return std::abs(glm::dot(a, b)) > 1.0f - 1e-6f;
}

class RoundTripTest : public AssetsTest {
protected:
    void SetUp() override {
        AssetsTest::SetUp();
        Write("templates/crate.template.json", R"({"root": {"name": "Crate"}})");
        a = e.ActiveScene().CreateObject("A");
        // B is a child of A, so the references set below run from a component to its own object,
        // to a child and to the child's components.
        b = e.ActiveScene().CreateObject("B", a);
        k = a->AddComponent<AllKinds>();
        rb = b->AddComponent<Receiver>();
        // The database takes over the texture and the fixture keeps a plain pointer. No file is
        // written for it; it is known by its path alone, which is what a written reference names.
        texture = static_cast<Texture*>(Db().Add(
            "textures/generated.png", std::make_unique<Texture>(1, 1, std::vector<uint8_t>{1, 2, 3, 4})));
        material = static_cast<Material*>(
            Db().Add("materials/generated.material.json", std::make_unique<Material>()));
        crate = Db().Load<Template>("templates/crate.template.json");
        ASSERT_NE(crate, nullptr);

        k->baseValue = -3;
        k->b = true;
        k->i = -123456;
        // Has no exact binary form, so it shows whether the written decimal reads back to the very
        // same float.
        k->f = 0.1f;
        k->d = 1.0 / 3.0;
        // The quote needs escaping in JSON and the accented letter is more than one byte in UTF-8.
        k->s = "quote \" and unicode é";
        k->mood = Mood::Sleepy;
        k->v2 = {1.5f, -2.0f};
        k->v3 = {0.25f, 1e-3f, 7.0f};
        k->v4 = {1, 2, 3, 4};
        k->q = Transform::EulerToQuat({10.0f, 20.0f, 30.0f});
        k->color = Color(0.1f, 0.2f, 0.3f, 0.4f);
        // The last member refers to the object that carries this component, which tests a
        // reference nested inside a struct.
        k->stats = Stats{3, 0.25f, {"x", "y"}, a};
        k->ints = {1, 2, 3};
        k->statsList = {Stats{1, 1.0f, {}, b}, Stats{2, 2.0f, {"z"}, nullptr}};
        k->corners = {glm::vec3(1, 2, 3), glm::vec3(-1, -2, -3)};
        k->object = b;
        k->receiver = rb;
        k->anchor = b->transform();
        k->texture = texture;
        k->material = material;
        k->crate = crate;
        // The null in the middle must keep its place, or B would move up to index 1.
        k->objects = {a, nullptr, b};
        // The four calls differ in their argument: a fixed text, the event's own value passed on,
        // a fixed bool and a reference to an object.
        k->onValue.AddPersistentCall({Ref<Object>(rb), "SetText", std::string("hello"), false});
        k->onValue.AddPersistentCall({Ref<Object>(rb), "Add", {}, true});
        k->onValue.AddPersistentCall({Ref<Object>(b), "SetActive", true, false});
        k->onValue.AddPersistentCall({Ref<Object>(rb), "SetObject", Ref<Object>(a), false});
        k->secret = 9;
        k->scratch = 5.0f;  // transient: never written
    }

    // Compares every serialised field of two AllKinds; `ra`/`rb2`: what the copy's references
    // to A and B must be.
    void ExpectSame(const AllKinds& x, const AllKinds& y, GameObject* ya, GameObject* yb) {
        // ya and yb are the objects that y's references to A and B must lead to, so the receiver
        // is looked up on yb rather than taken from the fixture.
        Receiver* yr = yb->GetComponent<Receiver>();
        EXPECT_EQ(y.baseValue, x.baseValue);
        EXPECT_EQ(y.b, x.b);
        EXPECT_EQ(y.i, x.i);
        // Compared exactly, with no tolerance: the text must hold enough digits to restore the
        // same bits.
        EXPECT_EQ(y.f, x.f);
        EXPECT_EQ(y.d, x.d);
        EXPECT_EQ(y.s, x.s);
        EXPECT_EQ(y.mood, x.mood);
        EXPECT_EQ(y.v2, x.v2);
        EXPECT_EQ(y.v3, x.v3);
        EXPECT_EQ(y.v4, x.v4);
        EXPECT_TRUE(SameRotation(y.q, x.q));
        EXPECT_EQ(y.color, x.color);
        EXPECT_EQ(y.stats.hp, x.stats.hp);
        EXPECT_EQ(y.stats.speed, x.stats.speed);
        EXPECT_EQ(y.stats.tags, x.stats.tags);
        EXPECT_EQ(y.stats.owner.Get(), ya);
        EXPECT_EQ(y.ints, x.ints);
        // A failed ASSERT leaves only this helper, before the elements are indexed; the calling
        // test carries on.
        ASSERT_EQ(y.statsList.size(), 2u);
        EXPECT_EQ(y.statsList[0].owner.Get(), yb);
        EXPECT_EQ(y.statsList[1].tags, x.statsList[1].tags);
        EXPECT_EQ(y.statsList[1].owner.Get(), nullptr);
        EXPECT_EQ(y.corners, x.corners);
        EXPECT_EQ(y.object.Get(), yb);
        EXPECT_EQ(y.receiver.Get(), yr);
        EXPECT_EQ(y.anchor.Get(), yb->transform());
        // Assets are not copied: the path must resolve to the very object the database already
        // holds.
        EXPECT_EQ(y.texture.Get(), texture);
        EXPECT_EQ(y.material.Get(), material);
        EXPECT_EQ(y.crate.Get(), crate);
        ASSERT_EQ(y.objects.size(), 3u);
        EXPECT_EQ(y.objects[0].Get(), ya);
        EXPECT_EQ(y.objects[1].Get(), nullptr);
        EXPECT_EQ(y.objects[2].Get(), yb);
        const auto& calls = y.onValue.PersistentCalls();
        ASSERT_EQ(calls.size(), 4u);
        EXPECT_EQ(calls[0].target.Get(), yr);
        EXPECT_EQ(calls[0].method, "SetText");
        EXPECT_EQ(std::get<std::string>(calls[0].argument), "hello");
        EXPECT_TRUE(calls[1].passEventArgument);
        EXPECT_EQ(calls[2].target.Get(), yb);
        EXPECT_EQ(std::get<bool>(calls[2].argument), true);
        EXPECT_EQ(std::get<Ref<Object>>(calls[3].argument).Get(), ya);
        EXPECT_EQ(y.secret, x.secret);
        // Compared with the default and not with x, whose value is 5, so y has to be a component
        // nobody has set this field on.
        EXPECT_EQ(y.scratch, 0.0f);
    }

    GameObject* a = nullptr;
    GameObject* b = nullptr;
    AllKinds* k = nullptr;
    Receiver* rb = nullptr;
    Texture* texture = nullptr;
    Material* material = nullptr;
    Template* crate = nullptr;
};

TEST_F(RoundTripTest, EveryFieldKindSurvivesASceneFile) {
    a->SetTag("Player");
    a->SetLayer(5);
    a->transform()->SetLocalPosition({1, 2, 3});
    a->transform()->SetLocalEulerAngles({0, 90, 0});
    b->transform()->SetLocalScale({2, 2, 2});
    b->SetActive(false);
    rb->SetEnabled(false);
    Write("scenes/out.scene.json", WriteSceneJson(e.ActiveScene(), &Db()).dump(2));

    ASSERT_EQ(Load("scenes/out.scene.json"), "");
    const auto& roots = e.ActiveScene().RootObjects();
    // Loading adds to the active scene, so the original A is still there at index 0 and k stays
    // valid for the comparison; the loaded A follows at index 1.
    ASSERT_EQ(roots.size(), 2u);
    GameObject* a2 = roots[1];
    ASSERT_EQ(a2->ChildCount(), 1);
    GameObject* b2 = a2->Child(0);
    EXPECT_EQ(a2->Tag(), "Player");
    EXPECT_EQ(a2->Layer(), 5);
    EXPECT_EQ(a2->transform()->LocalPosition(), glm::vec3(1, 2, 3));
    EXPECT_TRUE(SameRotation(a2->transform()->LocalRotation(), a->transform()->LocalRotation()));
    EXPECT_EQ(b2->transform()->LocalScale(), glm::vec3(2, 2, 2));
    EXPECT_FALSE(b2->ActiveSelf());
    EXPECT_FALSE(b2->GetComponent<Receiver>()->IsEnabled());
    AllKinds* k2 = a2->GetComponent<AllKinds>();
    ASSERT_NE(k2, nullptr);
    ExpectSame(*k, *k2, a2, b2);
}

TEST_F(RoundTripTest, ComponentJsonRoundTripKeepsLiveReferences) {
    nlohmann::ordered_json text;
    std::string error;
    // Goes through text and the parser rather than handing over the JSON tree, so number
    // formatting and string escaping are tested as well.
    ASSERT_TRUE(ParseJson(ComponentToJson(*k).dump(), text, error)) << error;
    // A new component on another object, so matching values can only have come from the JSON.
    auto* fresh = e.ActiveScene().CreateObject("C")->AddComponent<AllKinds>();
    ASSERT_TRUE(ComponentFromJson(*fresh, text, &error)) << error;
    ExpectSame(*k, *fresh, a, b);  // references written as handles point at the same objects
}

TEST_F(RoundTripTest, ComponentJsonSetsOnlyNamedFieldsAndABadTextChangesNothing) {
    std::string error;
    ASSERT_TRUE(ComponentFromJson(
        *k, nlohmann::ordered_json::parse(R"({"fields": {"i": 5, "mood": "Angry"}})"), &error))
        << error;
    EXPECT_EQ(k->i, 5);
    EXPECT_EQ(k->mood, Mood::Angry);
    EXPECT_EQ(k->s, "quote \" and unicode é");  // not named: kept
    EXPECT_EQ(k->object.Get(), b);

    // "i" is valid and stands before the bad "f". Were fields applied as they are read, i would
    // already be 6 when the error is found; it must still be 5.
    EXPECT_FALSE(
        ComponentFromJson(*k, nlohmann::ordered_json::parse(R"({"fields": {"i": 6, "f": "fast"}})"), &error));
    EXPECT_EQ(error, "AllKinds: field 'f': expected a number, got a string");
    EXPECT_EQ(k->i, 5);
    // A type that does not match the component is refused even when there are no fields to set.
    EXPECT_FALSE(ComponentFromJson(*k, nlohmann::ordered_json::parse(R"({"type": "Receiver", "fields": {}})"),
                                   &error));
}

TEST_F(RoundTripTest, FloatsAreWrittenShortAndValuesInTheirFileForms) {
    const nlohmann::ordered_json j = ComponentToJson(*k)["fields"];
    // Widened to double, 0.1f would print as 0.10000000149011612; the writer must give the short
    // form instead.
    EXPECT_EQ(j["f"].dump(), "0.1");
    EXPECT_EQ(j["mood"], "Sleepy");
    EXPECT_EQ(j["color"].dump(), "[0.1,0.2,0.3,0.4]");
    EXPECT_EQ(j["texture"], "textures/generated.png");
    EXPECT_EQ(j["crate"], "templates/crate.template.json");
    EXPECT_FALSE(j.contains("scratch"));
    EXPECT_FALSE(j.contains("instances"));
    // Colours are also read from hex, rotations also from quaternions.
    std::string error;
    ASSERT_TRUE(ComponentFromJson(
        *k, nlohmann::ordered_json::parse(R"({"fields": {"color": "#FF000080", "q": [0, 0, 0, 1]}})"),
        &error));
    // The last hex pair is alpha: 80 is 128 of 255.
    EXPECT_EQ(k->color, Color::FromBytes(255, 0, 0, 128));
    // The file lists x, y, z, w while glm's constructor takes w first, so both of these are the
    // identity rotation.
    EXPECT_TRUE(SameRotation(k->q, glm::quat(1, 0, 0, 0)));
}

}  // namespace
