#pragma once
// ObjectSpawnerEditorTool: a level-design tool that lays out copies of a template (a coin, a
// ball) in a geometric pattern under a new parent object, for a designer to save and commit as
// a template file (`nestwork --spawn-pattern`, app/tools/PatternCommand.h). Copies are made in
// development mode only (--dev, or the command), never in a player's game.
//
// Every pattern first makes its parent, "<Name> Pattern" (Line, Square, Circle, Disc, Spiral,
// Cube), a child of the tool's object at patternCenter (in the tool's local space when `space`
// is Self) and rotated like the tool's object. Positions below are in the parent's space; the
// flat patterns lie in its x-y plane (rotate the tool by 90 degrees about x to lay them on the
// ground), centred on the parent:
//   Line    numberOfBallsLine copies evenly from -lineDirection x lineDistance / 2 to +...
//   Square  a numberOfWidthBallSquare x numberOfHeightBallSquare grid of widthSquare x
//           heightSquare, named "Point_<w>_<h>"
//   Circle  copy i of n at radius radiusCircle in the direction of +y turned about +z by
//           arc / (n - 1) x i degrees (a whole circle of 360 degrees or more: 360 / n, so the
//           last copy does not lie on the first)
//   Disc    numberOfCircles rings ("Circle Pattern" parents moved under the disc's parent):
//           spacing a = radiusDisc / numberOfCircles, reduction b = round-half-even(a /
//           radiusDisc x numberOfBallsOfOuterCircle); ring i has outer - i x b copies (rings
//           left with none are skipped) at radius radiusDisc - a x i over arcAngleDisc
//   Spiral  r from startRadius growing by growFactor per copy; the angle is k x delta, or with
//           constantDistanceBetweenNodes grows by 2 asin(delta / 2r) so neighbours lie delta
//           apart; copy k at (r sin angle, r cos angle, 0)
//   Cube    a width x height x depth grid, named "Point_<w>_<h>_<d>"
// The other copies are named "Point_<i>". Each copy has the local scale spawnScale and stands in
// the world turned as the prefab's root is (so a pattern laid on the ground keeps coins upright).
// Bad settings (no ballPrefab, a count below 1, no rings) log one error and make nothing; so do
// settings that would make more than MAX_COPIES copies (counted before the first is made).
#include <glm/glm.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {
class GameObject;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace TamberTemplate::Helper {

class ObjectSpawnerEditorTool : public engine::Component {
public:
    enum class Pattern { Line = 0, Square = 1, Circle = 2, Disc = 3, Spiral = 4, Cube = 5 };

    // The most copies one pattern makes (a few thousand coins already fill a level).
    static constexpr int MAX_COPIES = 10000;

    // One copy of a pattern: its name and its position in its parent's space.
    struct Point {
        std::string name;
        glm::vec3 position{0.0f};
    };

    engine::Space space = engine::Space::World;
    Pattern builderPattern = Pattern::Line;
    glm::vec3 patternCenter{0.0f};
    float spawnScale = 1.0f;
    engine::Ref<engine::Template> ballPrefab;
    bool showGizmos = false;
    int numberOfBallsLine = 10;
    glm::vec3 lineDirection{1.0f, 0.0f, 0.0f};
    float lineDistance = 10.0f;
    int numberOfBallsCircle = 10;
    float radiusCircle = 10.0f;
    float arcAngleCircle = 360.0f;
    int numberOfBallsOfOuterCircle = 10;
    float radiusDisc = 10.0f;
    float arcAngleDisc = 360.0f;
    int numberOfCircles = 3;
    float widthSquare = 10.0f;
    float heightSquare = 10.0f;
    int numberOfWidthBallSquare = 10;
    int numberOfHeightBallSquare = 10;
    float numberOfBallsSpiral = 10.0f;
    float startRadius = 0.5f;
    float growFactor = 0.1f;
    float delta = 0.2f;
    bool constantDistanceBetweenNodes = false;
    float widthCube = 10.0f;
    float heightCube = 10.0f;
    float depthCube = 10.0f;
    int numberOfWidthBallCube = 10;
    int numberOfHeightBallCube = 10;
    int numberOfDepthBallCube = 10;

    // Builds the pattern of builderPattern (see the header comment); returns its parent, or
    // nullptr (logged) outside development mode or with bad settings.
    engine::GameObject* CreatePattern();
    // Destroys the pattern made last (if it still exists); false when there is none.
    bool RemoveLastPattern();
    // The parent of the pattern made last, or nullptr.
    engine::GameObject* LastPattern() const { return _lastPattern.Get(); }
    // True when object is one of the copies of the pattern made last.
    bool IsCopyInLastPattern(const engine::GameObject* object) const;
    // Sets the one _is... flag that matches builderPattern (what editing the settings does).
    void OnValidate();
    bool ShowsSettingsOf(Pattern pattern) const;

    // The positions of each pattern, in its parent's space (empty for counts below 1).
    static std::vector<Point> LinePoints(int count, const glm::vec3& direction, float distance);
    static std::vector<Point> SquarePoints(int countWidth, int countHeight, float width, float height);
    static std::vector<Point> CirclePoints(int count, float radius, float arcDegrees);
    static std::vector<Point> SpiralPoints(float count, float startRadius, float growFactor, float delta,
                                           bool constantDistance);
    static std::vector<Point> CubePoints(int countWidth, int countHeight, int countDepth, float width,
                                         float height, float depth);
    // One ring of a disc: its copy count and radius.
    struct Ring {
        int count = 0;
        float radius = 0.0f;
    };
    // The rings of a disc (rings left with no copy are left out); empty when circles < 1.
    static std::vector<Ring> DiscRings(int outerCount, float radius, int circles);
    // The number of copies builderPattern would make with these settings (counted without
    // making them; at most a little past MAX_COPIES for absurd counts).
    double PlannedCopies() const;

    static void Describe(engine::TypeBuilder<ObjectSpawnerEditorTool>& t);

private:
    engine::GameObject* SpawnParent(const std::string& name);
    void SpawnCopies(engine::GameObject& parent, const std::vector<Point>& points);
    engine::GameObject* CreateCirclePattern(int ballCount, float radius, float arcDegrees);

    bool _isLine = true;
    bool _isSquare = false;
    bool _isCircle = false;
    bool _isDisc = false;
    bool _isSpiral = false;
    bool _isCube = false;
    engine::Ref<engine::GameObject> _lastPattern;
    std::vector<engine::Ref<engine::GameObject>> _lastCopies;
    std::unordered_map<const engine::GameObject*, size_t> _copyIndex;  // into _lastCopies
};

}  // namespace TamberTemplate::Helper
