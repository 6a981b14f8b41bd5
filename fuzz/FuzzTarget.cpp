// One libFuzzer program per target: built with NESTWORK_FUZZ_TARGET set to the target's name
// (fuzz/CMakeLists.txt), e.g. fuzz_scene for "scene".
#include <cstdio>
#include <cstdlib>

#include "fuzz/FuzzReaders.h"

namespace {
const nestwork_fuzz::Target* target = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    target = nestwork_fuzz::FindTarget(NESTWORK_FUZZ_TARGET);
    if (!target) {
        std::fprintf(stderr, "no fuzz target '%s'\n", NESTWORK_FUZZ_TARGET);
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    target->run(data, size);
    return 0;
}
