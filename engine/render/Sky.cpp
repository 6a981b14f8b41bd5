/*
 * Computes the sky gradient and the distance haze on the CPU from the component's colours and fog
 * range.
 */
#include "engine/render/Sky.h"

#include <algorithm>
#include <cmath>

#include "engine/reflect/TypeBuilder.h"

namespace engine {

// Keep in step with engine/render/gl/shaders/sky.frag and the haze of mesh.frag.
Color Sky::ColorToward(const glm::vec3& direction) const {
    const float length = glm::length(direction);
    // Sine of the elevation, from -1 (down) to 1 (up); a zero vector counts as the horizon.
    const float e = length > 0.0f ? direction.y / length : 0.0f;
    if (e >= 0.0f) {
        // Rises fastest near the horizon: e = 0.5 gives 1 - 0.125 = 0.875.
        const float t = 1.0f - std::pow(1.0f - std::min(e, 1.0f), 3.0f);
        return Color::Lerp(horizonColor, topColor, t).WithAlpha(1.0f);
    }
    // Pure horizon colour down to e = -0.03, pure ground from -0.30; halfway, at -0.165, x is 0.5.
    const float x = std::clamp((-e - 0.03f) / 0.27f, 0.0f, 1.0f);
    return Color::Lerp(horizonColor, groundColor, x * x * (3.0f - 2.0f * x)).WithAlpha(1.0f);
}

float Sky::HazeAt(float distance) const {
    // An empty or reversed range means no haze, and avoids dividing by zero.
    if (fogEnd <= fogStart) return 0.0f;
    const float x = std::clamp((distance - fogStart) / (fogEnd - fogStart), 0.0f, 1.0f);
    return x * x * (3.0f - 2.0f * x);
}

void Sky::Describe(TypeBuilder<Sky>& t) {
    t.Field("topColor", &Sky::topColor);
    t.Field("horizonColor", &Sky::horizonColor);
    t.Field("groundColor", &Sky::groundColor);
    t.Field("fogStart", &Sky::fogStart);
    t.Field("fogEnd", &Sky::fogEnd);
}

}  // namespace engine
