// The state snapshot: it changes with any bit of an object's transform or components, names each
// object by a stable path, and changes nothing itself.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/StateHash.h"
#include "engine/core/Transform.h"

namespace {

// Snapshots of a three-object scene are taken before and after single edits and compared piece by
// piece: the total, the path and hash of each object, and named parts such as the random
// generator. The fixture fixes the seed and builds the objects, while Marker has no data, so only
// its presence and enabled flag can alter a hash. The last two tests leave the scene aside and
// cover the hex form of a hash and the seed an engine draws for itself.
class Marker : public engine::Component {};

struct StateHashScene : ::testing::Test {
    // The lambda is called on the spot to build the options. This member must stay above the
    // objects, since members are initialised in declaration order and theirs use it.
    engine::Engine e{[] {
        engine::EngineOptions o;
        o.seed = 3;
        return o;
    }()};
    engine::GameObject* a = e.ActiveScene().CreateObject("A");
    engine::GameObject* b = e.ActiveScene().CreateObject("Item", a);
    engine::GameObject* c = e.ActiveScene().CreateObject("Item", a);
};

TEST_F(StateHashScene, PathsFollowTheHierarchyAndNumberRepeatedNames) {
    const engine::StateSnapshot s = engine::SnapshotState(e);
    ASSERT_EQ(s.objects.size(), 3u);
    EXPECT_EQ(s.objects[0].first, "Untitled/A");
    EXPECT_EQ(s.objects[1].first, "Untitled/A/Item");
    // The first of two equal names stays bare and the second gets #2, so both paths are unique.
    EXPECT_EQ(s.objects[2].first, "Untitled/A/Item#2");
    // The pointers run parallel to objects, index for index.
    EXPECT_EQ(s.objectPointers[2], c);
}

TEST_F(StateHashScene, AnyChangeOfAnObjectChangesItsHashAndTheTotalOnly) {
    // The changes pile up on the same object, so their order matters: disabling Marker needs the
    // entry that adds it to have run. The first moves y from 0 to the smallest positive float,
    // which any rounding before hashing would hide.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"position by one ulp",
         [&] { c->transform()->SetLocalPosition({0.0f, std::nextafter(0.0f, 1.0f), 0.0f}); }},
        {"rotation", [&] { c->transform()->SetLocalEulerAngles({0.0f, 1.0f, 0.0f}); }},
        {"scale", [&] { c->transform()->SetLocalScale({1.0f, 1.0f, 1.0001f}); }},
        {"inactive", [&] { c->SetActive(false); }},
        {"a component", [&] { c->AddComponent<Marker>(); }},
        {"a disabled component", [&] { c->GetComponent<Marker>()->SetEnabled(false); }},
        {"renamed", [&] { c->SetName("Item 2"); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        const engine::StateSnapshot before = engine::SnapshotState(e);
        change();
        const engine::StateSnapshot after = engine::SnapshotState(e);
        EXPECT_NE(before.total, after.total);
        EXPECT_EQ(before.objects[0].second, after.objects[0].second);  // the parent's own hash stays
        EXPECT_EQ(before.objects[1].second, after.objects[1].second);
        // Compares path and hash together, so a rename counts through the path as well.
        EXPECT_NE(before.objects[2], after.objects[2]);
    }
}

TEST_F(StateHashScene, TakingASnapshotChangesNothingAndTheRandomGeneratorIsPartOfIt) {
    const engine::StateSnapshot first = engine::SnapshotState(e);
    const engine::StateSnapshot again = engine::SnapshotState(e);
    EXPECT_EQ(first.total, again.total);  // the generator was copied, not drawn from
    // Draws one number, which advances the generator and touches no object.
    e.Rng()();
    const engine::StateSnapshot drawn = engine::SnapshotState(e);
    EXPECT_NE(first.total, drawn.total);
    const auto random = [](const engine::StateSnapshot& s) {
        for (const auto& [name, hash] : s.parts)
            if (name == "random") return hash;
        // If the part were absent, both lookups would give 0 and the inequality below would fail.
        return uint64_t{0};
    };
    EXPECT_NE(random(first), random(drawn));
}

TEST(StateHash, HexRoundTripsAndRejectsWhatIsNotHex) {
    for (const uint64_t h : {uint64_t{0}, uint64_t{1}, uint64_t{0xfedcba9876543210ull}, ~uint64_t{0}}) {
        // 5 is none of the tested values, so a parse that succeeds without writing its result is
        // caught.
        uint64_t back = 5;
        ASSERT_TRUE(engine::HashFromHex(engine::HashToHex(h), back));
        EXPECT_EQ(back, h);
    }
    uint64_t h = 0;
    // Seventeen digits exceed the sixteen that fit 64 bits. The sign and the 0x prefix are listed
    // because strtoull would accept both.
    for (const char* bad : {"", "xyz", "12345678901234567", "-1", "0x12"}) EXPECT_FALSE(engine::HashFromHex(bad, h)) << bad;
}

TEST(StateHash, AnEngineKeepsTheSeedItDrewWhenNoneWasGiven) {
    engine::Engine drawn;
    EXPECT_NE(drawn.Seed(), 0u);
    engine::EngineOptions o;
    o.seed = drawn.Seed();
    engine::Engine again(o);
    EXPECT_EQ(engine::Engine(o).Rng()(), again.Rng()());
}

}  // namespace
