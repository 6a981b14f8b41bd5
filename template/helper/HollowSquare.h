#pragma once
// HollowSquare: four box walls around an open rectangle (a pen, a tray, a fence), rebuilt from
// its settings by UpdateWalls(). The walls stand on the object's local ground plane (y from 0 to
// Height) around an inside of Width (x) by Depth (z), WallDepth thick, overlapping at the
// corners: walls 0 and 1 close the +x and -x sides, walls 2 and 3 the -z and +z sides.
//
// UpdateWalls() makes four cube children when Walls does not hold four walls whose first is still
// there (earlier walls are left alone), then places and sizes them. It runs once at creation, so
// a square written in a file shows its walls as its settings say.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace TamberTemplate::Helper {

class HollowSquare : public engine::Component {
public:
    float Width = 1.0f;  // editor; inside size along x

    // Lays the four walls out (see the header comment).
    void UpdateWalls();
    // Inside size along z, wall height and wall thickness.
    float Depth() const { return _depth; }
    float Height() const { return _height; }
    float WallDepth() const { return _wallDepth; }
    void SetSize(float depth, float height, float wallDepth);
    // The walls (empty before the first UpdateWalls).
    const std::vector<engine::Ref<engine::Transform>>& Walls() const { return _walls; }

    static void Describe(engine::TypeBuilder<HollowSquare>& t);

protected:
    void Awake() override;

private:
    float _depth = 1.0f;
    float _height = 1.0f;
    float _wallDepth = 0.2f;
    std::vector<engine::Ref<engine::Transform>> _walls;
};

}  // namespace TamberTemplate::Helper
