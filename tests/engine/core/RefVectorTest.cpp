// Contains, Erase and EraseOne over vectors of Refs: live objects are found and removed, Refs
// whose objects were destroyed match nothing and are dropped by the erasers, order is kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RefVector.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

// Starts each test with four live objects whose names are single letters, so a vector of Refs can
// be compared as a short string. Tests put gone into their vectors first and destroy it
// afterwards, which leaves a dead Ref behind.
class RefVectorTest : public ::testing::Test {
protected:
    GameObject* Make(const std::string& name) { return engine.ActiveScene().CreateObject(name); }
    static std::string Names(const std::vector<Ref<GameObject>>& refs) {
        std::string out;
        // A dead Ref tests false and prints as "-", so one left behind by an eraser makes the
        // string comparison fail.
        for (const Ref<GameObject>& r : refs) out += r ? r->Name() : "-";
        return out;
    }

    // Declared before the objects because members initialise in this order and Make needs a
    // running engine.
    Engine engine;
    GameObject* a = Make("a");
    GameObject* b = Make("b");
    GameObject* c = Make("c");
    GameObject* gone = Make("x");
};

TEST_F(RefVectorTest, ContainsFindsLiveObjectsOnly) {
    std::vector<Ref<GameObject>> refs{a, gone, b};
    engine.DestroyImmediate(gone);
    EXPECT_TRUE(Contains(refs, a));
    EXPECT_TRUE(Contains(refs, b));
    EXPECT_FALSE(Contains(refs, c));
    // A dead Ref reads as null, so a plain pointer comparison would wrongly match it here.
    EXPECT_FALSE(Contains(refs, static_cast<GameObject*>(nullptr))) << "a destroyed object's Ref is no match";
    EXPECT_FALSE(Contains(std::vector<Ref<GameObject>>{}, a));
}

TEST_F(RefVectorTest, EraseRemovesEveryCopyAndEveryDeadRefAndKeepsTheOrder) {
    struct Case {
        std::vector<Ref<GameObject>> refs;
        GameObject* erased;
        const char* left;
        // Counts dead Refs too: erasing b from {a, b, gone, c, b} takes two copies and one dead
        // Ref, so 3.
        size_t removed;
    };
    std::vector<Case> cases = {
        {{a, b, a, c}, a, "bc", 2},
        {{a, gone, b}, c, "ab", 1},  // nothing to erase, the dead one still goes
        {{a, b, gone, c, b}, b, "ac", 3},
        {{}, a, "", 0},
    };
    engine.DestroyImmediate(gone);
    for (Case& k : cases) {
        SCOPED_TRACE(k.left);
        EXPECT_EQ(Erase(k.refs, k.erased), k.removed);
        EXPECT_EQ(Names(k.refs), k.left);
    }
}

TEST_F(RefVectorTest, EraseOneRemovesTheFirstCopyOnlyAndEveryDeadRef) {
    struct Case {
        std::vector<Ref<GameObject>> refs;
        GameObject* erased;
        const char* left;
        // Here {b, a, gone, a} loses its first a and the dead Ref, so 2 are removed and the later
        // a stays, giving "ba".
        size_t removed;
    };
    std::vector<Case> cases = {
        {{a, b, a, c}, a, "bac", 1},
        {{b, a, gone, a}, a, "ba", 2},
        {{gone, b}, c, "b", 1},
        {{}, a, "", 0},
    };
    engine.DestroyImmediate(gone);
    for (Case& k : cases) {
        SCOPED_TRACE(k.left);
        EXPECT_EQ(EraseOne(k.refs, k.erased), k.removed);
        EXPECT_EQ(Names(k.refs), k.left);
    }
}

}  // namespace
}  // namespace engine
