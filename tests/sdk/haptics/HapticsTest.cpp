// Haptic presets are recorded per run, in order, and logged.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "sdk/haptics/Haptics.h"

using sdk::HapticPreset;
using sdk::Haptics;

// Drives the static Haptics calls under a live engine and reads back what was played and logged.
// The list of plays and the on/off switch belong to no object, so each test closes one engine in
// an inner scope and builds another to see the state a new run starts with.
TEST(Haptics, PlaysAreRecordedInOrderAndLoggedPerRun) {
    {
        engine::Engine e;
        Haptics::Play(HapticPreset::Selection);
        Haptics::Play(HapticPreset::RigidImpact);
        Haptics::Play(HapticPreset::Success);
        Haptics::Play(HapticPreset::Failure);
        EXPECT_EQ(Haptics::Played(),
                  (std::vector<HapticPreset>{HapticPreset::Selection, HapticPreset::RigidImpact,
                                             HapticPreset::Success, HapticPreset::Failure}));
        EXPECT_TRUE(e.LogRecords().Contains(engine::LogLevel::Debug, "Haptics: RigidImpact"));
        EXPECT_EQ(e.LogRecords().Count(engine::LogLevel::Debug, "Haptics: "), 4);
        Haptics::ClearPlayed();
        EXPECT_TRUE(Haptics::Played().empty());
        // Left in the list on purpose: without it the list would already be empty, and the check
        // under the new engine would prove nothing.
        Haptics::Play(HapticPreset::Failure);
    }
    engine::Engine fresh;
    EXPECT_TRUE(Haptics::Played().empty()) << "a new run starts with no plays";
}

TEST(Haptics, SwitchedOffPlaysNothingUntilSwitchedOnAndANewRunStartsOn) {
    {
        engine::Engine e;
        Haptics::SetEnabled(false);
        EXPECT_FALSE(Haptics::IsEnabled());
        Haptics::Play(HapticPreset::Success);
        EXPECT_TRUE(Haptics::Played().empty());
        EXPECT_FALSE(e.LogRecords().Contains(engine::LogLevel::Info, "Haptics: Success"));
        Haptics::SetEnabled(true);
        // The Success play made while switched off is dropped rather than held back, so the list
        // holds this play alone.
        Haptics::Play(HapticPreset::Failure);
        EXPECT_EQ(Haptics::Played(), std::vector<HapticPreset>{HapticPreset::Failure});
    }
    engine::Engine fresh;
    EXPECT_TRUE(Haptics::IsEnabled());
}
