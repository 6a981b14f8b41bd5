// Per-run storage of class-wide state: one value per type and run, and two state types of the same
// name in two files (anonymous namespaces) are two values, whichever compiler built them.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace storage_test {
int* OtherFilesState(engine::Engine& engine);
}

namespace {
struct Registration {
    int value = 0;
};
}  // namespace

TEST(StorageTest, EachTypeHasItsOwnValuePerRun) {
    int* other = nullptr;
    {
        engine::Engine e;
        engine::Engine::Current().Storage<Registration>().value = 7;
        other = storage_test::OtherFilesState(e);
        EXPECT_NE(other, &e.Storage<Registration>().value);
        EXPECT_EQ(*other, 0);
        *other = 3;
        EXPECT_EQ(e.Storage<Registration>().value, 7);
        EXPECT_EQ(&e.Storage<Registration>(), &e.Storage<Registration>());
    }
    engine::Engine fresh;  // a new run starts from scratch
    EXPECT_EQ(fresh.Storage<Registration>().value, 0);
    EXPECT_EQ(*storage_test::OtherFilesState(fresh), 0);
}
