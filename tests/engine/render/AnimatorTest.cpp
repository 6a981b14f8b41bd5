// Animator parameters: by name and by hash, typed, read back; triggers until reset.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Animator.h"

namespace {

// Gives each test its own engine and one new Animator with no parameters set, so parameter and
// warning counts start from nothing.
class AnimatorTest : public ::testing::Test {
protected:
    engine::Engine e;
    // The initializer uses e, so e has to stay declared above it: members are initialized in
    // declaration order.
    engine::Animator* anim = e.ActiveScene().CreateObject("worker")->AddComponent<engine::Animator>();
};

TEST_F(AnimatorTest, NameAndHashAddressTheSameParameter) {
    const int holding = engine::Animator::StringToHash("_isHolding");
    const int speed = engine::Animator::StringToHash("_speed");
    EXPECT_NE(holding, speed);
    EXPECT_EQ(holding, engine::Animator::StringToHash("_isHolding"));

    // The bool is first set by hash, which leaves the Animator without a name for it. The float is
    // set by name and read by hash, so both routes have to end at one entry.
    anim->SetBool(holding, true);
    anim->SetFloat("_speed", 1.0f);
    anim->SetInteger("_stage", 3);
    EXPECT_TRUE(anim->GetBool("_isHolding"));
    EXPECT_EQ(anim->GetFloat(speed), 1.0f);
    EXPECT_EQ(anim->GetInteger(engine::Animator::StringToHash("_stage")), 3);
    anim->SetFloat(speed, 0.0f);
    EXPECT_EQ(anim->GetFloat("_speed"), 0.0f);
    // Four writes give three parameters, because the second write to _speed went by hash to the
    // entry made by name.
    EXPECT_EQ(anim->ParameterCount(), 3);
    // A parameter first set by hash learns its name when set by name later.
    EXPECT_EQ(anim->ParameterName(holding), "");
    anim->SetBool("_isHolding", false);
    EXPECT_EQ(anim->ParameterName(holding), "_isHolding");
    EXPECT_FALSE(anim->GetBool(holding));
}

TEST_F(AnimatorTest, HashIsFnv1aOfTheName) {
    // Fixed values: saved ids and tools rely on the hash never changing.
    EXPECT_EQ(static_cast<uint32_t>(engine::Animator::StringToHash("")), 2166136261u);
    // One round of FNV-1a: the offset basis is XORed with 0x61 and multiplied by the prime
    // 16777619, modulo 2^32. Ids are kept as int and this result has its top bit set, so it is
    // cast before being compared with an unsigned value.
    EXPECT_EQ(static_cast<uint32_t>(engine::Animator::StringToHash("a")), 0xe40c292cu);
}

TEST_F(AnimatorTest, ParametersKeepTheirTypeAndWarnOnMismatch) {
    engine::Log::SetConsoleEnabled(false);
    anim->SetFloat("_speed", 2.5f);
    // The first write fixed the type as Float. These two writes are refused with one warning each
    // and leave 2.5 in place.
    anim->SetBool("_speed", true);
    anim->SetInteger("_speed", 7);
    engine::Log::SetConsoleEnabled(true);
    EXPECT_EQ(e.LogRecords().Count(engine::LogLevel::Warning, "parameter '_speed' is a Float"), 2);
    EXPECT_EQ(anim->GetFloat("_speed"), 2.5f);
    // A read of the wrong type gives that type's default and does not convert: 2.5 reads as false
    // here, and as 0 for an integer.
    EXPECT_FALSE(anim->GetBool("_speed"));
    EXPECT_EQ(anim->GetInteger("_speed"), 0);
    EXPECT_EQ(anim->ParameterType(engine::Animator::StringToHash("_speed")),
              engine::AnimatorParameterType::Float);
    // Unknown parameters read as defaults, silently.
    EXPECT_EQ(anim->GetFloat("missing"), 0.0f);
    // The read above did not create the parameter.
    EXPECT_FALSE(anim->HasParameter(engine::Animator::StringToHash("missing")));
    EXPECT_TRUE(anim->AddParameter("_jump", engine::AnimatorParameterType::Trigger));
    // The name is taken by a Float, so it cannot be added again as a Bool.
    EXPECT_FALSE(anim->AddParameter("_speed", engine::AnimatorParameterType::Bool));
}

TEST_F(AnimatorTest, TriggersStaySetUntilResetAndAreCounted) {
    const int jump = engine::Animator::StringToHash("Jump");
    anim->SetTrigger("Jump");
    // Frames alone do not use up a trigger; it reads as true through GetBool until it is reset.
    e.StepFrames(3);
    EXPECT_TRUE(anim->GetBool(jump));
    anim->SetTrigger(jump);
    // The count covers SetTrigger calls by name and by hash together. It is not a queue: the
    // single reset below clears the trigger although it was set twice.
    EXPECT_EQ(anim->TriggerCount("Jump"), 2);
    anim->ResetTrigger("Jump");
    EXPECT_FALSE(anim->GetBool("Jump"));
    anim->ResetTrigger("NeverSet");  // harmless
    EXPECT_FALSE(anim->HasParameter(engine::Animator::StringToHash("NeverSet")));
}

}  // namespace
