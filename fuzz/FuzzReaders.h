#pragma once
// The game's file readers as fuzz targets: each takes the bytes of one file and reads them the
// way the game does, in a headless engine made once (the game's types registered, the assets
// folder the real one, a temporary data folder). A target returns normally for every input:
// refusing a bad file is success; a crash, a sanitizer report or a hang is a finding.
//
// The same targets serve libFuzzer (fuzz/FuzzTarget.cpp, the `fuzz` preset) and the corpus
// replay of the ordinary build (fuzz/FuzzReplay.cpp, run by the test suite).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nestwork_fuzz {

struct Target {
    const char* name;  // also the folder of its seeds (fuzz/corpus/NAME) and regressions
    const char* what;
    bool (*run)(const uint8_t* data, size_t size);
};

// Every target, in a fixed order.
const std::vector<Target>& Targets();
// The target of that name, or nullptr.
const Target* FindTarget(std::string_view name);

}  // namespace nestwork_fuzz
