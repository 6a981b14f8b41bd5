#pragma once
// AnimationClip: one animation of a model, as keyframes of its objects' local translation,
// rotation and scale (a glTF animation's node channels), in the engine's space. Played by
// ModelAnimation; kept by the GltfModel it came from.
//
// A channel's target is a path of child indices from the model's root object (so it finds the
// same object in every copy, whatever the names). Interpolation: Step holds each key until the
// next, Linear lerps translation and scale and slerps rotation, CubicSpline follows the keys'
// tangents (Hermite; three values per key: in-tangent, value, out-tangent). Before the first key
// a channel shows the first value, after the last the last.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

namespace engine {

enum class AnimatedProperty { Translation, Rotation, Scale };
enum class KeyInterpolation { Step, Linear, CubicSpline };

struct AnimationChannel {
    std::vector<int> target;  // child indices from the model's root
    AnimatedProperty property = AnimatedProperty::Translation;
    KeyInterpolation interpolation = KeyInterpolation::Linear;
    std::vector<float> times;       // seconds, increasing
    std::vector<glm::vec4> values;  // xyz (translation, scale) or a quaternion (x, y, z, w); x3 for cubic
};

class AnimationClip {
public:
    std::string name;
    float duration = 0.0f;  // seconds: the last key of any channel
    std::vector<AnimationChannel> channels;

    // The channel's value at `time` (seconds; clamped to its keys): xyz, or a unit quaternion
    // packed (x, y, z, w) for rotation.
    static glm::vec4 Sample(const AnimationChannel& channel, float time);
};

}  // namespace engine
