// The other file of StorageTest: a state type of the same name as StorageTest.cpp's, in its own
// anonymous namespace, as two game classes in two files each keep their "Registration".
#include "engine/core/Engine.h"

namespace {
struct Registration {
    int value = 0;
};
}  // namespace

namespace storage_test {
int* OtherFilesState(engine::Engine& engine) {
    return &engine.Storage<Registration>().value;
}
}  // namespace storage_test
