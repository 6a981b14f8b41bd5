/*
 * Lays out four cube children as the walls of an open rectangle and fits them to the component's
 * size fields. Awake calls UpdateWalls, which creates the walls if needed and then poses them.
 * SetSize only stores numbers, so a later change shows once UpdateWalls runs again.
 */
#include "template/helper/HollowSquare.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Primitives.h"

namespace TamberTemplate::Helper {
namespace {
constexpr int WALL_COUNT = 4;
}

void HollowSquare::Awake() {
    UpdateWalls();
}

void HollowSquare::SetSize(float depth, float height, float wallDepth) {
    _depth = depth;
    _height = height;
    _wallDepth = wallDepth;
}

void HollowSquare::UpdateWalls() {
    // The size test comes first, so an empty list is never indexed.
    if (_walls.size() != WALL_COUNT || !_walls[0]) {
        _walls.clear();
        for (int i = 0; i < WALL_COUNT; ++i) {
            engine::GameObject* wall =
                engine::Primitives::Create(engine::PrimitiveType::Cube, gameObject()->Scene());
            wall->SetName(engine::Format("Wall {}", i));
            wall->transform()->SetParent(transform(), /*worldPositionStays=*/false);
            _walls.emplace_back(wall->transform());
        }
    }
    const float w = Width, d = _depth, h = _height, wd = _wallDepth;
    struct Placement {
        float yaw;
        glm::vec3 position;
        float length;
    };
    // Each centre lies half a wall beyond the inside edge, so thickness takes nothing from the
    // inside. With w = 1, d = 1 and wd = 0.2, wall 0 stands at x = 0.6 and is 1.4 long, which
    // covers both corners.
    const Placement placements[WALL_COUNT] = {
        {90.0f, {wd * 0.5f + w * 0.5f, h * 0.5f, 0.0f}, d + 2.0f * wd},
        {90.0f, {-w * 0.5f - wd * 0.5f, h * 0.5f, 0.0f}, d + 2.0f * wd},
        {0.0f, {0.0f, h * 0.5f, -d * 0.5f - wd * 0.5f}, w + 2.0f * wd},
        {0.0f, {0.0f, h * 0.5f, wd * 0.5f + d * 0.5f}, w + 2.0f * wd},
    };
    for (int i = 0; i < WALL_COUNT; ++i) {
        engine::Transform* wall = _walls[i].Get();
        if (!wall) continue;  // a later wall removed by hand: the others still follow the settings
        wall->SetLocalRotation(glm::angleAxis(glm::radians(placements[i].yaw), glm::vec3(0.0f, 1.0f, 0.0f)));
        wall->SetLocalPosition(placements[i].position);
        // Scale x is the length; the 90 degree yaw turns it along z for walls 0 and 1.
        wall->SetLocalScale(glm::vec3(placements[i].length, h, wd));
    }
}

void HollowSquare::Describe(engine::TypeBuilder<HollowSquare>& t) {
    using engine::FieldFlags::Private;
    t.Field("Width", &HollowSquare::Width);
    t.Field("Depth", &HollowSquare::_depth, Private);
    t.Field("Height", &HollowSquare::_height, Private);
    t.Field("WallDepth", &HollowSquare::_wallDepth, Private);
    t.Field("Walls", &HollowSquare::_walls, Private);
    t.Method("UpdateWalls", &HollowSquare::UpdateWalls);
}

NESTWORK_REGISTER(r.Component<HollowSquare>());

}  // namespace TamberTemplate::Helper
