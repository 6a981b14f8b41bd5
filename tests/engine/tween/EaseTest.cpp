// The easing curves: exact ends, known values, and agreement with tweeny's independent set.
#include <gtest/gtest.h>
#include <tweeny/easing.h>

#include <cmath>
#include <cstdint>  // before tweeny

#include "engine/tween/Ease.h"

using namespace engine;

// Checks EaseValue from three sides: the ends of each curve, values worked out by hand, and
// samples compared with tweeny. Time and result are both fractions, with 0 the start and 1 the
// end, and the functions under test keep no state between calls. The ends test walks the whole
// enum, so a new curve is covered there by itself, while the two tables need a row added. Parsing
// an ease from its name is checked along with the known values.
TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Relies on the Ease values running from 0 to EASE_COUNT - 1 without gaps.
    for (int i = 0; i < EASE_COUNT; ++i) {
        const Ease e = static_cast<Ease>(i);
        // Practically exact at zero: an exponential curve left at 2^-10, about 0.001, would fail
        // here.
        EXPECT_FLOAT_EQ(EaseValue(e, 0.0f), 0.0f) << EaseName(e);
        EXPECT_FLOAT_EQ(EaseValue(e, 1.0f), 1.0f) << EaseName(e);
    }
}

TEST(EaseTest, KnownValues) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // An Out curve is its In curve turned round, 1 - In(1 - t): InQuad at 0.5 is 0.25, so OutQuad
    // is 0.75. InOutQuad at 0.25 is 2 x 0.0625 = 0.125. The Back and Elastic rows go below 0 or
    // above 1, so EaseValue must not clamp its result.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InSine, 0.5f, 1.0f - std::sqrt(0.5f)},
        {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InCirc, 0.5f, 1.0f - std::sqrt(0.75f)},
        {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InElastic, 0.5f, -0.015625f},
        {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::InOutBounce, 0.5f, 0.5f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f) << EaseName(c.ease) << " at " << c.t;
    // Default ease of tweens, as written in data.
    Ease parsed = Ease::Linear;
    // Names match whatever their case.
    EXPECT_TRUE(EaseFromName("outquad", parsed));
    EXPECT_EQ(parsed, Ease::OutQuad);
    // An unknown name returns false and leaves the output alone, so it still holds OutQuad from
    // the call before.
    EXPECT_FALSE(EaseFromName("OutWobble", parsed));
    EXPECT_EQ(parsed, Ease::OutQuad);
}

TEST(EaseTest, AgreesWithTweenyCurves) {
    using E = tweeny::easing;
    struct Case {
        Ease ease;
        // A plain function pointer is enough because the lambdas below capture nothing.
        float (*reference)(float);
    };
    // Each reference runs from 0 to 1, so its result compares directly with EaseValue. InExpo,
    // OutExpo and InElastic have no row here and rest on the known values above.
    const Case cases[] = {
        {Ease::InQuad, [](float t) { return E::quadraticIn.run(t, 0.0f, 1.0f); }},
        {Ease::OutQuad, [](float t) { return E::quadraticOut.run(t, 0.0f, 1.0f); }},
        {Ease::InOutQuad, [](float t) { return E::quadraticInOut.run(t, 0.0f, 1.0f); }},
        {Ease::InCubic, [](float t) { return E::cubicIn.run(t, 0.0f, 1.0f); }},
        {Ease::OutCubic, [](float t) { return E::cubicOut.run(t, 0.0f, 1.0f); }},
        {Ease::InOutCubic, [](float t) { return E::cubicInOut.run(t, 0.0f, 1.0f); }},
        {Ease::InQuart, [](float t) { return E::quarticIn.run(t, 0.0f, 1.0f); }},
        {Ease::OutQuart, [](float t) { return E::quarticOut.run(t, 0.0f, 1.0f); }},
        {Ease::InOutQuart, [](float t) { return E::quarticInOut.run(t, 0.0f, 1.0f); }},
        {Ease::InQuint, [](float t) { return E::quinticIn.run(t, 0.0f, 1.0f); }},
        {Ease::OutQuint, [](float t) { return E::quinticOut.run(t, 0.0f, 1.0f); }},
        {Ease::InOutQuint, [](float t) { return E::quinticInOut.run(t, 0.0f, 1.0f); }},
        {Ease::InSine, [](float t) { return E::sinusoidalIn.run(t, 0.0f, 1.0f); }},
        {Ease::OutSine, [](float t) { return E::sinusoidalOut.run(t, 0.0f, 1.0f); }},
        {Ease::InOutSine, [](float t) { return E::sinusoidalInOut.run(t, 0.0f, 1.0f); }},
        {Ease::InCirc, [](float t) { return E::circularIn.run(t, 0.0f, 1.0f); }},
        {Ease::OutCirc, [](float t) { return E::circularOut.run(t, 0.0f, 1.0f); }},
        {Ease::InOutCirc, [](float t) { return E::circularInOut.run(t, 0.0f, 1.0f); }},
        {Ease::InBack, [](float t) { return E::backIn.run(t, 0.0f, 1.0f); }},
        {Ease::OutBack, [](float t) { return E::backOut.run(t, 0.0f, 1.0f); }},
        {Ease::InOutBack, [](float t) { return E::backInOut.run(t, 0.0f, 1.0f); }},
        {Ease::OutElastic, [](float t) { return E::elasticOut.run(t, 0.0f, 1.0f); }},
        {Ease::InBounce, [](float t) { return E::bounceIn.run(t, 0.0f, 1.0f); }},
        {Ease::OutBounce, [](float t) { return E::bounceOut.run(t, 0.0f, 1.0f); }},
        {Ease::InOutBounce, [](float t) { return E::bounceInOut.run(t, 0.0f, 1.0f); }},
    };
    // Ten samples from 0.05 to 0.95 fall in both halves of the InOut curves; the ends have their
    // own test.
    for (const Case& c : cases)
        for (float t = 0.05f; t < 0.99f; t += 0.1f)
            EXPECT_NEAR(EaseValue(c.ease, t), c.reference(t), 1e-4f) << EaseName(c.ease) << " at " << t;
}
