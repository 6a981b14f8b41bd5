#pragma once
// VolumeFiller: scatters boxes at random inside one fixed axis-aligned volume without letting
// them overlap. Each request draws up to trialCount random centres (Utils::RandomPointInBounds,
// so a seeded engine repeats the same positions for the same requests) and keeps the first box
// that lies wholly inside the volume and neither overlaps nor touches a box placed before.
//
// The number of trials per request is bounded: a request that finds no spot (the volume is too
// small for the box, or too full) returns false, sets the position to the zero vector, leaves
// the placed boxes unchanged and logs "Couldnt generate position in scope of trials". A corner
// lying exactly on the volume's surface counts as inside. A plain object (not a component) that
// the caller keeps while it places its objects; it needs a current engine for its draws.
//
// Beyond placing, a caller may mark a box taken by something else (MarkFilled) and give a placed
// box back (Release), so that objects removed from the volume free their spot for new ones.
#include <vector>

#include "engine/render/Mesh.h"

namespace TamberTemplate::Helper {

class VolumeFiller {
public:
    // The volume to fill (centre and half-extents) and the random trials made per request
    // (0 or less: every request fails at once).
    VolumeFiller(const engine::Bounds& encapsulator, int trialCount);

    // Finds a free centre for a box of targetBounds' half-extents (its centre is ignored) and
    // keeps the box as placed. True with the centre in `position`; false (logged) with the zero
    // vector when no trial succeeded.
    bool FindPositionToBounds(const engine::Bounds& targetBounds, glm::vec3& position);
    // Counts `box` as filled (e.g. an obstacle standing in the volume); later boxes keep clear of it.
    void MarkFilled(const engine::Bounds& box);
    // Forgets the placed or marked box centred at `center` (within 1e-4 on each axis); false
    // when there is none.
    bool Release(const glm::vec3& center);

    // The boxes placed or marked so far, in order.
    const std::vector<engine::Bounds>& FilledBounds() const { return _filledBounds; }

    // True when both the minimum and the maximum corner of `encapsulated` lie inside
    // `encapsulator` (on its surface counts).
    static bool BoundsIsEncapsulated(const engine::Bounds& encapsulator, const engine::Bounds& encapsulated);
    // True when the boxes overlap or touch.
    static bool Intersects(const engine::Bounds& a, const engine::Bounds& b);

private:
    engine::Bounds _encapsualtor;
    std::vector<engine::Bounds> _filledBounds;
    int _trialCount = 0;
};

}  // namespace TamberTemplate::Helper
