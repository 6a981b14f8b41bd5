// Particle systems: play, stop, emission counts, cycles and life, headless.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"

namespace {

// Prepares a stopped system with round numbers, so that particle counts can be worked out by hand:
// a burst of 5, then 10 per second, which is one per 0.1 s step.
class ParticleSystemTest : public ::testing::Test {
protected:
    // The fixed seed makes random choices repeat from run to run.
    engine::Engine e{engine::EngineOptions{.seed = 7}};
    engine::ParticleSystem* ps = nullptr;
    void SetUp() override {
        auto* go = e.ActiveScene().CreateObject("sparks");
        ps = go->AddComponent<engine::ParticleSystem>();
        ps->Stop(true);  // playOnAwake played it; each test starts stopped
        ps->rateOverTime = 10.0f;
        ps->burstCount = 5;
        ps->startLifetime = 1.05f;  // clear of frame boundaries at 0.1 s steps
        ps->duration = 2.0f;
        e.Step(0.0f);  // the start pass
    }
};

TEST_F(ParticleSystemTest, PlayEmitsTheBurstThenAtTheRate) {
    EXPECT_FALSE(ps->IsPlaying());
    ps->Play();
    EXPECT_TRUE(ps->IsPlaying());
    // The burst comes out inside Play itself, before any frame has run.
    EXPECT_EQ(ps->ParticleCount(), 5);
    e.StepFrames(5, 0.1f);  // 0.5 s: 5 more, none old enough to die
    EXPECT_EQ(ps->ParticleCount(), 10);
    e.StepFrames(10, 0.1f);  // 1.5 s: the burst and the first 4 have died; 11 alive
    // By 1.5 s there have been 5 + 15 = 20 particles. Gone are the 5 of the burst and the 4
    // emitted from 0.1 to 0.4 s, aged 1.1 s or more; the one from 0.5 s is 1.0 s old and still
    // below 1.05.
    EXPECT_EQ(ps->ParticleCount(), 11);
    for (const auto& p : ps->Particles()) {
        EXPECT_LT(p.age, p.lifetime);
        EXPECT_GE(p.color.a, 0.0f);
    }
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndLetsParticlesDie) {
    ps->Play();
    e.StepFrames(5, 0.1f);
    // Without an argument, Stop ends emission only. IsPlaying turns false at once even though
    // particles remain.
    ps->Stop();
    EXPECT_FALSE(ps->IsPlaying());
    const int alive = ps->ParticleCount();
    EXPECT_GT(alive, 0);
    e.StepFrames(3, 0.1f);
    EXPECT_LE(ps->ParticleCount(), alive);
    e.StepFrames(10, 0.1f);
    // The youngest particle came out at 0.5 s, and 13 steps later it is 1.3 s old, past its 1.05 s
    // lifetime.
    EXPECT_EQ(ps->ParticleCount(), 0);

    ps->Play();
    // With true, Stop also removes the live particles, here the burst that Play has just emitted.
    ps->Stop(true);
    EXPECT_EQ(ps->ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, NonLoopingSystemStopsPlayingAfterItsLastParticle) {
    ps->looping = false;
    ps->Play();
    e.StepFrames(21, 0.1f);  // past the 2 s cycle
    EXPECT_FALSE(ps->IsEmitting());
    EXPECT_TRUE(ps->IsPlaying());  // particles of the last second still alive
    // The run is now at 3.2 s. A particle emitted at the end of the 2 s cycle dies by about 3.05
    // s, and only then does the system stop playing by itself.
    e.StepFrames(11, 0.1f);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsPlaying());
}

TEST_F(ParticleSystemTest, LoopingSystemBurstsAtEveryCycle) {
    // With no steady rate and a lifetime longer than the test, the count is simply the number of
    // bursts times 5: one at Play and one at the 2 s cycle end give 10.
    ps->rateOverTime = 0.0f;
    ps->startLifetime = 10.0f;
    ps->Play();
    e.StepFrames(21, 0.1f);  // past one cycle end
    EXPECT_EQ(ps->ParticleCount(), 10);
}

TEST_F(ParticleSystemTest, ParticlesMoveAlongForwardInsideTheCone) {
    ps->coneAngle = 10.0f;
    ps->startSpeed = 2.0f;
    // The cone follows the object's forward direction, so this has to happen before Play, which
    // emits the burst straight away.
    ps->transform()->LookAt(glm::vec3(1, 0, 0));
    ps->Play();
    e.Step(0.5f);
    ASSERT_GT(ps->ParticleCount(), 0);
    for (const auto& p : ps->Particles()) {
        const glm::vec3 dir = glm::normalize(p.velocity);
        // dir has length 1, so its x is the cosine of its angle to the forward axis. coneAngle is
        // therefore measured from the axis to the edge, not across the whole cone.
        EXPECT_GE(dir.x, std::cos(glm::radians(10.0f)) - 1e-4f);
        EXPECT_NEAR(glm::length(p.velocity), 2.0f, 1e-4f);
    }
}

TEST_F(ParticleSystemTest, MaxParticlesCapsEmissionAndDeactivationResets) {
    // The limit is below the burst of 5, so the burst itself is cut short, and the steady rate
    // adds nothing while the system is full.
    ps->maxParticles = 3;
    ps->Play();
    e.StepFrames(5, 0.1f);
    EXPECT_EQ(ps->ParticleCount(), 3);
    ps->gameObject()->SetActive(false);
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_EQ(ps->ParticleCount(), 0);
    // Switched off before reactivation, so that the system has to stay stopped: the earlier Play
    // must not resume.
    ps->playOnAwake = false;
    ps->gameObject()->SetActive(true);
    EXPECT_FALSE(ps->IsPlaying());
}

}  // namespace
