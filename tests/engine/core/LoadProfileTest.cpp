// LoadProfile: a timer counts its own phase only while the profile is on, and a timer nested in
// another counts for its phase alone, so the phases add up to the time under the outer timer.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <thread>

#include "engine/core/LoadProfile.h"

using namespace engine;

namespace {

double Elapsed(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

TEST(LoadProfile, NestedTimersCountTheirOwnPhaseAndTheOuterOneOnlyItsOwnWork) {
    std::set<std::string> keys;
    for (int i = 0; i < LoadProfile::PHASE_COUNT; ++i) keys.insert(LoadProfile::Key(static_cast<LoadPhase>(i)));
    EXPECT_EQ(keys.size(), static_cast<size_t>(LoadProfile::PHASE_COUNT));
    EXPECT_EQ(keys.count("unknown"), 0u);

    const double parseBefore = LoadProfile::Seconds(LoadPhase::JsonParse);
    const double readBefore = LoadProfile::Seconds(LoadPhase::FileRead);
    {
        LoadTimer off(LoadPhase::JsonParse);  // off by default: nothing counted
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(LoadProfile::Seconds(LoadPhase::JsonParse), parseBefore);

    LoadProfile::SetEnabled(true);
    const auto start = std::chrono::steady_clock::now();
    {
        LoadTimer outer(LoadPhase::JsonParse);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        {
            LoadTimer inner(LoadPhase::FileRead);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    const double wall = Elapsed(start);
    LoadProfile::SetEnabled(false);
    const double parse = LoadProfile::Seconds(LoadPhase::JsonParse) - parseBefore;
    const double read = LoadProfile::Seconds(LoadPhase::FileRead) - readBefore;
    EXPECT_GE(read, 0.020);
    EXPECT_GE(parse, 0.010);
    // The inner timer's time is not counted twice: both together are the outer timer's time.
    EXPECT_LE(parse + read, wall + 1e-6);
    EXPECT_LT(parse, wall - 0.020 + 1e-6) << "the outer phase holds the inner one's time too";
}

}  // namespace
