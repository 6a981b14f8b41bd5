// Copies of live objects and templates: references inside point at the copies, references
// outside stay, the lifecycle runs once every field is in place; template instances in scene
// files with overrides.
#include "AssetsTestFixture.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Template.h"

using namespace engine;
using namespace reflect_test;

namespace {

// Builds small object graphs, copies them through Instantiate or by loading a scene file, and
// checks where each copied reference points and when the copies wake. The live-object tests start
// from BuildOriginal, whose two linked objects and one outsider cover references that must move to
// the copy and one that must stay. The template tests write JSON files into the fixture's folder
// first, then load them through the database or as a scene. Frames advance only when a test calls
// e.Step, so a check placed before a Step sees the state Instantiate itself left behind.
class InstantiateTest : public AssetsTest {
protected:
    // R (Linker) with child C (Linker); refs inside and one to the outside object X.
    void BuildOriginal() {
        // X is created without a parent, so it is not part of R's hierarchy; lc->other below is
        // the one reference a copy of R has to leave alone.
        x = e.ActiveScene().CreateObject("X");
        r = e.ActiveScene().CreateObject("R");
        c = e.ActiveScene().CreateObject("C", r);
        lr = r->AddComponent<Linker>();
        lc = c->AddComponent<Linker>();
        lr->other = c;
        // The peers form a cycle, R's Linker to C's and back, so neither side can be filled in
        // fully until both copied components exist.
        lr->peer = lc;
        lr->anchor = r->transform();
        // The event target is a reference held inside a call list rather than in a plain field, so
        // remapping has to reach into the list too.
        lr->onFire.AddPersistentCall({Ref<Object>(lc), "Bump", {}, false});
        lc->other = x;
        lc->peer = lr;
        lc->value = 4;
    }
    // Plain pointers to objects that live in the active scene; they are null until BuildOriginal
    // has run, so each test calls it first.
    GameObject *x = nullptr, *r = nullptr, *c = nullptr;
    Linker *lr = nullptr, *lc = nullptr;
};

// Compares each reference in the copy with the copy's own objects, found by walking down from the
// new root, then fires the copied event to show that it acts on the copy.
TEST_F(InstantiateTest, LiveCopyRemapsInsideReferencesAndKeepsOutsideOnes) {
    BuildOriginal();
    GameObject* copy = Instantiate(*r);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Name(), "R(Clone)");
    ASSERT_EQ(copy->ChildCount(), 1);
    GameObject* c2 = copy->Child(0);
    auto* lr2 = copy->GetComponent<Linker>();
    auto* lc2 = c2->GetComponent<Linker>();
    ASSERT_TRUE(lr2 && lc2);
    EXPECT_EQ(lr2->other.Get(), c2);
    EXPECT_EQ(lr2->peer.Get(), lc2);
    EXPECT_EQ(lr2->anchor.Get(), copy->transform());
    ASSERT_EQ(lr2->onFire.PersistentCalls().size(), 1u);
    EXPECT_EQ(lr2->onFire.PersistentCalls()[0].target.Get(), lc2);
    EXPECT_EQ(lc2->other.Get(), x);  // outside the copied hierarchy: kept
    EXPECT_EQ(lc2->peer.Get(), lr2);
    EXPECT_EQ(lc2->value, 4);
    // The originals are untouched, and the copy's event calls the copy.
    EXPECT_EQ(lr->other.Get(), c);
    // The copied call bumps the copied child from 4 to 5. Had the target still been the
    // original's, lc would read 5 and lc2 would stay at 4.
    lr2->onFire.Invoke();
    EXPECT_EQ(lc2->value, 5);
    EXPECT_EQ(lc->value, 4);
}

// Fixes the order of a copy's life: fields and references are filled in, then it wakes and is
// enabled inside Instantiate, and its start waits for the next Step.
TEST_F(InstantiateTest, CopyWakesOnceWithItsFieldsInPlaceAndStartsNextFrame) {
    BuildOriginal();
    e.Step(1.0f / 60);
    auto* lr2 = Instantiate(*lr);  // the component overload returns the copy's component
    ASSERT_NE(lr2, nullptr);
    EXPECT_NE(lr2, lr);
    // No Step has run since the copy was made, so these counts come from Instantiate alone.
    EXPECT_EQ(lr2->awakes, 1);
    EXPECT_EQ(lr2->enables, 1);
    // The flags record what was set at the moment of waking. R's Linker refers to its child, so
    // the child and its component must be copied and linked before the parent wakes.
    EXPECT_TRUE(lr2->otherSetAtAwake);
    EXPECT_TRUE(lr2->peerSetAtAwake);
    EXPECT_EQ(lr2->starts, 0);
    e.Step(1.0f / 60);
    EXPECT_EQ(lr2->starts, 1);
    EXPECT_EQ(lr->awakes, 1);
    // Inactive originals give inactive copies that have not woken.
    r->SetActive(false);
    GameObject* sleeping = Instantiate(*r);
    EXPECT_FALSE(sleeping->ActiveSelf());
    EXPECT_EQ(sleeping->GetComponent<Linker>()->awakes, 0);
}

// An original is made to point at a copy, so that destroying the copy has a reference outside it
// to clear.
TEST_F(InstantiateTest, DestroyingACopyClearsReferencesToItOnly) {
    BuildOriginal();
    GameObject* copy = Instantiate(*r);
    Ref<Linker> copied = copy->GetComponent<Linker>();
    lc->peer = copied.Get();
    Destroy(copy);
    // The references are checked after a full frame, so nothing is demanded of what they read
    // between Destroy and this Step.
    e.Step(1.0f / 60);
    EXPECT_FALSE(copied);
    EXPECT_EQ(lc->peer.Get(), nullptr);
    EXPECT_EQ(lr->other.Get(), c);
}

// The parent sits at x = 10, so each way of placing a copy under it gives a different x: 10 + 1 =
// 11 when the local position is kept, 1 when the world position is kept. An explicit position is
// also taken as a world one, giving 0 and not 10.
TEST_F(InstantiateTest, PlacementKeepsLocalOrWorldValues) {
    BuildOriginal();
    GameObject* parent = e.ActiveScene().CreateObject("P");
    parent->transform()->SetPosition({10, 0, 0});
    r->transform()->SetPosition({1, 2, 3});
    GameObject* local = Instantiate(*r, parent);
    EXPECT_EQ(local->Parent(), parent);
    EXPECT_EQ(local->transform()->Position(), glm::vec3(11, 2, 3));
    GameObject* world = Instantiate(*r, parent, true);
    EXPECT_EQ(world->transform()->Position(), glm::vec3(1, 2, 3));
    // glm::quat takes w first, so (1, 0, 0, 0) is the identity rotation.
    GameObject* placed = Instantiate(*r, glm::vec3(0, 5, 0), glm::quat(1, 0, 0, 0), parent);
    EXPECT_EQ(placed->transform()->Position(), glm::vec3(0, 5, 0));
}

// Loads a template whose references take several forms and copies it twice, so a reference leaking
// from one copy to the other, or to the prototype, would show.
TEST_F(InstantiateTest, TemplateCopiesRemapAndThePrototypeNeverWakes) {
    Write("templates/other.template.json", R"({"root": {"name": "Other"}})");
    // Ids name both objects (1, 2) and components (10, 20). A reference can give an object's id
    // with a component type, as in the root's peer, or the component's own id, as in the event
    // target.
    Write("templates/pair.template.json", R"({"root": {
        "id": 1, "name": "Pair", "active": true,
        "components": [{"type": "Linker", "id": 10, "fields": {
            "other": {"ref": 2}, "peer": {"ref": 2, "component": "Linker"},
            "anchor": {"template": "templates/other.template.json", "component": "Transform"},
            "onFire": [{"target": {"ref": 20}, "method": "Bump"}]}}],
        "children": [{"id": 2, "name": "Half", "transform": {"position": [0, 1, 0]},
            "components": [{"type": "Linker", "id": 20, "fields": {"peer": {"ref": 10}, "value": 3}}]}]}})");
    Template* pair = Db().Load<Template>("templates/pair.template.json");
    ASSERT_NE(pair, nullptr);
    // The anchor check below compares pointers, so it relies on the database handing out the same
    // loaded template here as it used for the anchor.
    Template* other = Db().Load<Template>("templates/other.template.json");
    EXPECT_EQ(Db().Load<Template>("templates/pair.template.json"), pair);  // cached

    GameObject* first = Instantiate(*pair);
    GameObject* second = Instantiate(*pair, glm::vec3(5, 0, 0), glm::quat(1, 0, 0, 0));
    for (GameObject* copy : {first, second}) {
        auto* root = copy->GetComponent<Linker>();
        GameObject* half = copy->Child(0);
        EXPECT_EQ(root->other.Get(), half);
        EXPECT_EQ(root->peer.Get(), half->GetComponent<Linker>());
        EXPECT_EQ(half->GetComponent<Linker>()->peer.Get(), root);
        EXPECT_EQ(root->onFire.PersistentCalls()[0].target.Get(), half->GetComponent<Linker>());
        EXPECT_EQ(root->anchor.Get(), other->Root()->transform());  // outside the template: kept
        EXPECT_EQ(root->awakes, 1);
        EXPECT_TRUE(copy->ActiveInHierarchy());
    }
    // The child's local (0, 1, 0) is added to the root's placement at (5, 0, 0).
    EXPECT_EQ(second->Child(0)->transform()->Position(), glm::vec3(5, 1, 0));
    EXPECT_EQ(pair->Root()->GetComponent<Linker>()->awakes, 0);
    EXPECT_EQ(e.FindObject("Pair"), nullptr);  // prototypes are not in the loaded scenes
    // A Ref<GameObject> to the prototype instantiates the same way.
    GameObject* third = Instantiate(*pair->Root());
    EXPECT_TRUE(third->ActiveSelf());
    EXPECT_EQ(third->GetComponent<Linker>()->other.Get(), third->Child(0));
}

// Ids are local to their file: in the door template 1 is the door itself, while in the scene 1 is
// Holder. The same number therefore has to resolve differently in a template field and in an
// override.
TEST_F(InstantiateTest, SceneTemplateInstancesTakeOverridesAndReferences) {
    Write("templates/door.template.json", R"({"root": {
        "id": 1, "name": "Door", "components": [{"type": "Linker", "fields": {"other": {"ref": 2}}}],
        "children": [{"id": 2, "name": "Handle", "components": [
            {"type": "Linker", "fields": {"peer": {"ref": 1, "component": "Linker"}, "value": 1}}]}]}})");
    Write("templates/room.template.json", R"({"root": {"name": "Room", "children": [
        {"template": "templates/door.template.json", "name": "Front"}]}})");
    // Holder refers to object 2 before the file has defined it, and by the path "Handle" although
    // an override renames that object to Knob; both references must still arrive. An override
    // without a path applies to the instance's root.
    Write("scenes/house.scene.json", R"({"objects": [
        {"id": 1, "name": "Holder", "components": [{"type": "Linker", "fields": {
            "other": {"ref": 2, "path": "Handle"}, "peer": {"ref": 2, "path": "Handle", "component": "Linker"}}}]},
        {"id": 2, "template": "templates/door.template.json", "name": "Back Door",
         "transform": {"position": [0, 0, 4]},
         "overrides": [
            {"path": "Handle", "component": "Linker", "fields": {"value": 7, "other": {"ref": 1}}},
            {"path": "Handle", "name": "Knob", "active": false},
            {"component": "Linker", "fields": {"value": 2}}],
         "components": [{"type": "Receiver"}],
         "children": [{"name": "Sign"}]},
        {"template": "templates/room.template.json", "overrides": [
            {"path": "Front/Handle", "component": "Linker", "fields": {"value": 9}}]}]})");
    ASSERT_EQ(Load("scenes/house.scene.json"), "");

    GameObject* door = Find("Back Door");
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->transform()->Position(), glm::vec3(0, 0, 4));
    // Once loaded, lookups go by the overridden name, so the handle is found as Knob.
    GameObject* knob = door->transform()->Find("Knob")->gameObject();
    auto* knobLinker = knob->GetComponent<Linker>();
    EXPECT_FALSE(knob->ActiveSelf());
    EXPECT_EQ(knobLinker->value, 7);
    EXPECT_EQ(knobLinker->other.Get(), Find("Holder"));  // override pointing outside
    EXPECT_EQ(knobLinker->peer.Get(),
              door->GetComponent<Linker>());  // inside: the instance's, not the prototype's
    EXPECT_EQ(door->GetComponent<Linker>()->other.Get(), knob);
    // This override names only value; the root's reference to its handle, checked above, still
    // comes from the template.
    EXPECT_EQ(door->GetComponent<Linker>()->value, 2);
    EXPECT_NE(door->GetComponent<Receiver>(), nullptr);
    EXPECT_NE(door->transform()->Find("Sign"), nullptr);
    // A scene object pointing into an instance.
    auto* holder = Find("Holder")->GetComponent<Linker>();
    EXPECT_EQ(holder->other.Get(), knob);
    EXPECT_EQ(holder->peer.Get(), knobLinker);
    // A template inside a template, overridden through the outer instance.
    GameObject* room = Find("Room");
    ASSERT_NE(room, nullptr);
    GameObject* handle = room->transform()->Find("Front/Handle")->gameObject();
    EXPECT_EQ(handle->GetComponent<Linker>()->value, 9);
    EXPECT_EQ(handle->GetComponent<Linker>()->peer.Get(), handle->Parent()->GetComponent<Linker>());
    // Everything woke once, after the whole file was read.
    EXPECT_EQ(door->GetComponent<Linker>()->awakes, 1);
    EXPECT_TRUE(door->GetComponent<Linker>()->otherSetAtAwake);
    EXPECT_EQ(knobLinker->awakes, 0);  // inactive object: wakes at its first activation
    // Activation wakes the component at once, with no Step in between.
    knob->SetActive(true);
    EXPECT_EQ(knobLinker->awakes, 1);
}

// The warning expected below contains this class's name, so renaming it means changing that string
// as well.
class Unregistered : public Component {};

// One component that cannot be copied must not stop the rest: the Receiver added after it still
// arrives.
TEST_F(InstantiateTest, UnregisteredComponentsAreSkippedWithAWarning) {
    GameObject* go = e.ActiveScene().CreateObject("odd");
    go->AddComponent<Unregistered>();
    go->AddComponent<Receiver>();
    GameObject* copy = Instantiate(*go);
    EXPECT_EQ(copy->GetComponent<Unregistered>(), nullptr);
    EXPECT_NE(copy->GetComponent<Receiver>(), nullptr);
    EXPECT_TRUE(e.LogRecords().Contains(LogLevel::Warning, "unregistered type Unregistered"));
}

}  // namespace
