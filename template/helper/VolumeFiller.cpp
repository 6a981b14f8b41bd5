/*
 * Places boxes by trial and error: draw a centre, test the box against the volume, then against
 * the boxes held, and keep the first that passes. The list of held boxes is the only state that
 * changes after construction; placing and marking append to it, releasing removes from it.
 */
#include "template/helper/VolumeFiller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "template/helper/Utils.h"

namespace TamberTemplate::Helper {

namespace {
bool Contains(const engine::Bounds& box, const glm::vec3& p) {
    const glm::vec3 min = box.Min(), max = box.Max();
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
}
}  // namespace

VolumeFiller::VolumeFiller(const engine::Bounds& encapsulator, int trialCount)
    : _encapsualtor(encapsulator), _trialCount(trialCount) {}

bool VolumeFiller::BoundsIsEncapsulated(const engine::Bounds& encapsulator,
                                        const engine::Bounds& encapsulated) {
    // Two opposite corners are enough because both boxes are axis-aligned.
    return Contains(encapsulator, encapsulated.Min()) && Contains(encapsulator, encapsulated.Max());
}

bool VolumeFiller::Intersects(const engine::Bounds& a, const engine::Bounds& b) {
    const glm::vec3 aMin = a.Min(), aMax = a.Max(), bMin = b.Min(), bMax = b.Max();
    // A gap on a single axis makes this false. Spans 0..1 and 1..2 meet at 1 and count as
    // touching.
    return aMin.x <= bMax.x && aMax.x >= bMin.x && aMin.y <= bMax.y && aMax.y >= bMin.y && aMin.z <= bMax.z &&
           aMax.z >= bMin.z;
}

bool VolumeFiller::FindPositionToBounds(const engine::Bounds& targetBounds, glm::vec3& position) {
    position = glm::vec3(0.0f);
    for (int trial = 0; trial < _trialCount; ++trial) {
        const engine::Bounds candidate{Utils::RandomPointInBounds(_encapsualtor), targetBounds.extents};
        // Centres come from the whole volume, so boxes sticking out use up trials: a box 4 wide in
        // a span of 10 fails about 40% of draws on that axis.
        if (!BoundsIsEncapsulated(_encapsualtor, candidate)) continue;
        const bool overlaps =
            std::any_of(_filledBounds.begin(), _filledBounds.end(),
                        [&](const engine::Bounds& placed) { return Intersects(placed, candidate); });
        if (overlaps) continue;
        position = candidate.center;
        _filledBounds.push_back(candidate);
        return true;
    }
    engine::Log::Error("Couldnt generate position in scope of trials");
    return false;
}

void VolumeFiller::MarkFilled(const engine::Bounds& box) {
    // Stored untested, so it may overlap others or lie outside the volume.
    _filledBounds.push_back(box);
}

bool VolumeFiller::Release(const glm::vec3& center) {
    constexpr float TOLERANCE = 1e-4f;
    auto it = std::find_if(_filledBounds.begin(), _filledBounds.end(), [&](const engine::Bounds& b) {
        return std::abs(b.center.x - center.x) <= TOLERANCE &&
               std::abs(b.center.y - center.y) <= TOLERANCE && std::abs(b.center.z - center.z) <= TOLERANCE;
    });
    if (it == _filledBounds.end()) return false;
    // Removes the first match only; boxes sharing a centre need one call each.
    _filledBounds.erase(it);
    return true;
}

}  // namespace TamberTemplate::Helper
