#pragma once
// Component-wise comparison of vectors in tests.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

namespace test_support {

// Expects every component of a to be within tolerance of b's.
inline void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

}  // namespace test_support
