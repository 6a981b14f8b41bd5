/*
 * Works out where the copies of a template go for one of six patterns, then creates them under a
 * new parent object. CreatePattern drives this: it refreshes the flags, refuses bad settings,
 * compares the total from PlannedCopies with the limit, and passes the points of the chosen
 * pattern to SpawnCopies. The point functions are static and touch no scene, so they need no tool
 * object. _lastPattern, _lastCopies and _copyIndex are the shared record that IsCopyInLastPattern
 * and RemoveLastPattern rely on.
 */
#include "template/helper/ObjectSpawnerEditorTool.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/assets/Instantiate.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"

namespace TamberTemplate::Helper {

namespace {

const char* PatternName(ObjectSpawnerEditorTool::Pattern pattern) {
    switch (pattern) {
        case ObjectSpawnerEditorTool::Pattern::Line:
            return "Line";
        case ObjectSpawnerEditorTool::Pattern::Square:
            return "Square";
        case ObjectSpawnerEditorTool::Pattern::Circle:
            return "Circle";
        case ObjectSpawnerEditorTool::Pattern::Disc:
            return "Disc";
        case ObjectSpawnerEditorTool::Pattern::Spiral:
            return "Spiral";
        case ObjectSpawnerEditorTool::Pattern::Cube:
            return "Cube";
    }
    return "Line";
}

// Evenly from -size / 2 to +size / 2 over count steps (the middle for a single one).
float Spread(int i, int count, float size) {
    // Both ends are included, so count copies leave count - 1 gaps: 5 over a size of 10 gives -5,
    // -2.5, 0, 2.5 and 5. The test keeps a single copy from dividing by zero.
    return count > 1 ? -size * 0.5f + size * static_cast<float>(i) / static_cast<float>(count - 1) : 0.0f;
}

std::string PointName(int i) {
    return "Point_" + std::to_string(i);
}

}  // namespace

std::vector<ObjectSpawnerEditorTool::Point> ObjectSpawnerEditorTool::LinePoints(int count,
                                                                                const glm::vec3& direction,
                                                                                float distance) {
    std::vector<Point> out;
    if (count < 1) return out;
    const float len = glm::length(direction);
    // The length is divided out, so (2, 0, 0) and (1, 0, 0) give the same line. A vector too short
    // to normalise falls back to +x.
    const glm::vec3 dir = len > 1e-6f ? direction / len : glm::vec3(1.0f, 0.0f, 0.0f);
    for (int i = 0; i < count; ++i) out.push_back({PointName(i), dir * Spread(i, count, distance)});
    return out;
}

std::vector<ObjectSpawnerEditorTool::Point> ObjectSpawnerEditorTool::SquarePoints(int countWidth,
                                                                                  int countHeight,
                                                                                  float width, float height) {
    std::vector<Point> out;
    if (countWidth < 1 || countHeight < 1) return out;
    // width and height span the centres of the outermost copies, not their edges: 10 copies across
    // a width of 10 stand 10 / 9, about 1.11, apart.
    for (int w = 0; w < countWidth; ++w)
        for (int h = 0; h < countHeight; ++h)
            out.push_back({"Point_" + std::to_string(w) + "_" + std::to_string(h),
                           glm::vec3(Spread(w, countWidth, width), Spread(h, countHeight, height), 0.0f)});
    return out;
}

std::vector<ObjectSpawnerEditorTool::Point> ObjectSpawnerEditorTool::CirclePoints(int count, float radius,
                                                                                  float arcDegrees) {
    std::vector<Point> out;
    if (count < 1) return out;
    // An arc's ends both get a copy; a whole circle's ends are one place, which gets one.
    const bool whole = std::abs(arcDegrees) >= 360.0f;
    // A turn of 360 with 10 copies steps by 36 and ends at 324; an arc of 180 with 5 steps by 45
    // and ends on 180. A lone copy on an arc stays in the +y direction.
    const float step = whole ? arcDegrees / static_cast<float>(count)
                             : (count > 1 ? arcDegrees / static_cast<float>(count - 1) : 0.0f);
    for (int i = 0; i < count; ++i) {
        // Positive angles turn from +y towards -x, the opposite way round from SpiralPoints, whose
        // sine and cosine lead from +y towards +x.
        const glm::quat turn =
            glm::angleAxis(glm::radians(step * static_cast<float>(i)), glm::vec3(0.0f, 0.0f, 1.0f));
        out.push_back({PointName(i), (turn * glm::vec3(0.0f, 1.0f, 0.0f)) * radius});
    }
    return out;
}

std::vector<ObjectSpawnerEditorTool::Point> ObjectSpawnerEditorTool::SpiralPoints(
    float count, float startRadius, float growFactor, float delta, bool constantDistance) {
    std::vector<Point> out;
    float r = startRadius;
    float theta = 0.0f;
    // count is a float, so 2.5 makes three copies (k = 0, 1, 2). PlannedCopies rounds up to agree
    // with this.
    for (int k = 0; static_cast<float>(k) < count && k < MAX_COPIES; ++k) {  // bounded for absurd counts
        if (constantDistance) {
            // Neighbours delta apart along the chord; a chord longer than the circle is half a turn.
            const float s = r > 0.0f ? std::clamp(delta / (2.0f * r), -1.0f, 1.0f) : 1.0f;
            // theta is advanced before the copy is placed, so even copy 0 is turned away from +y:
            // with r = 0.5 and delta = 0.2, s is 0.2 and the turn about 0.40 radians. The angle
            // has to be summed because r, and with it the step, can change from copy to copy.
            theta += 2.0f * std::asin(s);
        } else {
            // delta is an angle in radians here, whereas the branch above reads it as a distance.
            theta = static_cast<float>(k) * delta;
        }
        out.push_back({PointName(k), glm::vec3(r * std::sin(theta), r * std::cos(theta), 0.0f)});
        r += growFactor;
    }
    return out;
}

std::vector<ObjectSpawnerEditorTool::Point> ObjectSpawnerEditorTool::CubePoints(int countWidth,
                                                                                int countHeight,
                                                                                int countDepth, float width,
                                                                                float height, float depth) {
    std::vector<Point> out;
    if (countWidth < 1 || countHeight < 1 || countDepth < 1) return out;
    // Depth varies fastest, then height, then width. These loops have no limit of their own;
    // CreatePattern tests the planned total before it calls here.
    for (int w = 0; w < countWidth; ++w)
        for (int h = 0; h < countHeight; ++h)
            for (int d = 0; d < countDepth; ++d)
                out.push_back(
                    {"Point_" + std::to_string(w) + "_" + std::to_string(h) + "_" + std::to_string(d),
                     glm::vec3(Spread(w, countWidth, width), Spread(h, countHeight, height),
                               Spread(d, countDepth, depth))});
    return out;
}

// a is the gap between rings and b the number of copies lost from one ring to the next. For 10
// copies, radius 10 and 3 circles, a is 3.33 and b is 3, giving 10, 7 and 4 copies at radii 10,
// 6.67 and 3.33. A zero radius gives b = 0, so every ring keeps the full count at the centre.
std::vector<ObjectSpawnerEditorTool::Ring> ObjectSpawnerEditorTool::DiscRings(int outerCount, float radius,
                                                                              int circles) {
    std::vector<Ring> out;
    if (circles < 1 || outerCount < 1) return out;
    const float a = radius / static_cast<float>(circles);
    // Halves round to the even neighbour (the default rounding mode).
    const int b =
        radius != 0.0f ? static_cast<int>(std::nearbyint(a / radius * static_cast<float>(outerCount))) : 0;
    for (int i = 0; i < circles; ++i) {
        const int count = outerCount - i * b;
        // Rounding b up can use up the copies before the last ring: 3 copies over 5 circles gives
        // b = 1 and counts 3, 2, 1, 0 and -1, of which the last two are dropped.
        if (count < 1) continue;
        out.push_back({count, radius - a * static_cast<float>(i)});
    }
    return out;
}

// Works in double because a product of int counts can exceed the int range before it is compared
// with MAX_COPIES.
double ObjectSpawnerEditorTool::PlannedCopies() const {
    // Without this, two negative counts would multiply to a positive total. A plan of 0 passes the
    // limit test in CreatePattern, and the pattern's own count check there refuses it.
    const auto at_least_0 = [](double v) { return v > 0.0 ? v : 0.0; };
    switch (builderPattern) {
        case Pattern::Line:
            return at_least_0(numberOfBallsLine);
        case Pattern::Square:
            return at_least_0(numberOfWidthBallSquare) * at_least_0(numberOfHeightBallSquare);
        case Pattern::Circle:
            return at_least_0(numberOfBallsCircle);
        case Pattern::Disc: {
            if (numberOfCircles < 1 || numberOfBallsOfOuterCircle < 1) return 0.0;
            // As DiscRings counts them; the rings only shrink, so the sum stops early.
            const float a = radiusDisc / static_cast<float>(numberOfCircles);
            const int b = radiusDisc != 0.0f ? static_cast<int>(std::nearbyint(
                                                   a / radiusDisc * static_cast<float>(numberOfBallsOfOuterCircle)))
                                             : 0;
            double total = 0.0;
            // Stops once the limit is passed, so total may fall short of the full disc: 9000
            // copies over 3 circles stops at 9000 + 6000 = 15000, without the last 3000. That is
            // enough for the comparison, and the error message shows this partial figure.
            for (int i = 0; i < numberOfCircles && total <= MAX_COPIES; ++i) {
                const double count = static_cast<double>(numberOfBallsOfOuterCircle) - static_cast<double>(i) * b;
                if (count < 1.0) break;
                total += count;
            }
            return total;
        }
        case Pattern::Spiral:
            return numberOfBallsSpiral >= 1.0f ? std::ceil(static_cast<double>(numberOfBallsSpiral)) : 0.0;
        case Pattern::Cube:
            return at_least_0(numberOfWidthBallCube) * at_least_0(numberOfHeightBallCube) *
                   at_least_0(numberOfDepthBallCube);
    }
    return 0.0;
}

// The flags are a stored copy of builderPattern. When code assigns that field, ShowsSettingsOf
// keeps giving the old answer until this runs.
void ObjectSpawnerEditorTool::OnValidate() {
    _isLine = builderPattern == Pattern::Line;
    _isSquare = builderPattern == Pattern::Square;
    _isCircle = builderPattern == Pattern::Circle;
    _isDisc = builderPattern == Pattern::Disc;
    _isSpiral = builderPattern == Pattern::Spiral;
    _isCube = builderPattern == Pattern::Cube;
}

bool ObjectSpawnerEditorTool::ShowsSettingsOf(Pattern pattern) const {
    switch (pattern) {
        case Pattern::Line:
            return _isLine;
        case Pattern::Square:
            return _isSquare;
        case Pattern::Circle:
            return _isCircle;
        case Pattern::Disc:
            return _isDisc;
        case Pattern::Spiral:
            return _isSpiral;
        case Pattern::Cube:
            return _isCube;
    }
    return false;
}

// Self puts patternCenter through the tool's transform, World takes it as a world position: with
// an unrotated, unscaled tool at (5, 0, 0) and a centre of (1, 0, 0), the parent stands at x = 6
// or x = 1. The rotation is the tool's in both cases.
engine::GameObject* ObjectSpawnerEditorTool::SpawnParent(const std::string& name) {
    engine::Transform* tool = transform();
    engine::GameObject* parent = Engine().ActiveScene().CreateObject(name + " Pattern", gameObject());
    const glm::vec3 at = space == engine::Space::Self ? tool->TransformPoint(patternCenter) : patternCenter;
    parent->transform()->SetPositionAndRotation(at, tool->Rotation());
    return parent;
}

// ballPrefab must be set, as it is used here without a test; CreatePattern checks it first.
void ObjectSpawnerEditorTool::SpawnCopies(engine::GameObject& parent, const std::vector<Point>& points) {
    engine::Template* prefab = ballPrefab.Get();
    const glm::quat upright = prefab->Root()->transform()->LocalRotation();
    for (const Point& p : points) {
        // Made where it stands: copies made at one spot and moved after would all enter the
        // physics world's broad phase there, on top of each other (a tree as deep as the pattern).
        engine::GameObject* copy =
            engine::Instantiate(*prefab, parent.transform()->TransformPoint(p.position), upright, &parent);
        if (!copy) continue;
        copy->SetName(p.name);
        copy->transform()->SetLocalPosition(p.position);
        // Copies stand in the world as the prefab stands, whichever way the pattern is turned
        // (coins of a pattern laid on the ground stay upright).
        copy->transform()->SetRotation(prefab->Root()->transform()->LocalRotation());
        // Replaces the scale on all three axes, so a scale set on the prefab's root does not carry
        // over.
        copy->transform()->SetLocalScale(glm::vec3(spawnScale));
        // The size before the append is the index this copy is about to get, so this line must
        // stay ahead of emplace_back.
        _copyIndex[copy] = _lastCopies.size();
        _lastCopies.emplace_back(copy);
    }
}

// Serves both Circle and Disc, so each ring of a disc starts as a "Circle Pattern" object of its
// own under the tool.
engine::GameObject* ObjectSpawnerEditorTool::CreateCirclePattern(int ballCount, float radius,
                                                                 float arcDegrees) {
    engine::GameObject* parent = SpawnParent("Circle");
    SpawnCopies(*parent, CirclePoints(ballCount, radius, arcDegrees));
    return parent;
}

engine::GameObject* ObjectSpawnerEditorTool::CreatePattern() {
    OnValidate();
    // Cleared here and not in SpawnCopies, because a disc calls SpawnCopies once per ring and the
    // copies of all its rings belong in the same lists.
    _lastCopies.clear();
    _copyIndex.clear();
    const std::string name = PatternName(builderPattern);
    // Logs the one error and gives the nullptr to return. Every refusal comes before the first
    // SpawnParent call, so none leaves an empty parent in the scene.
    auto refuse = [&](const std::string& why) -> engine::GameObject* {
        engine::Log::Error("ObjectSpawnerEditorTool '" + gameObject()->Name() + "': no " + name +
                           " pattern made: " + why);
        return nullptr;
    };
    if (!Engine().Application().isEditor) return refuse("patterns are made in development mode only (--dev)");
    if (!ballPrefab) return refuse("ballPrefab is not set");
    // The spiral count is a float and may be huge or infinite. Capping at 9e18 keeps the value
    // inside the range of long long, since converting a larger double is undefined.
    if (const double planned = PlannedCopies(); planned > MAX_COPIES)
        return refuse("these settings make " + std::to_string(static_cast<long long>(std::min(planned, 9e18))) +
                      " copies, more than the " + std::to_string(MAX_COPIES) +
                      " a pattern may hold (lower the counts, or make several patterns)");

    engine::GameObject* parent = nullptr;
    switch (builderPattern) {
        case Pattern::Line:
            if (numberOfBallsLine < 1) return refuse("numberOfBallsLine must be 1 or more");
            parent = SpawnParent(name);
            SpawnCopies(*parent, LinePoints(numberOfBallsLine, lineDirection, lineDistance));
            break;
        case Pattern::Square:
            if (numberOfWidthBallSquare < 1 || numberOfHeightBallSquare < 1)
                return refuse("both copy counts of the square must be 1 or more");
            parent = SpawnParent(name);
            SpawnCopies(*parent, SquarePoints(numberOfWidthBallSquare, numberOfHeightBallSquare, widthSquare,
                                              heightSquare));
            break;
        case Pattern::Circle:
            if (numberOfBallsCircle < 1) return refuse("numberOfBallsCircle must be 1 or more");
            parent = CreateCirclePattern(numberOfBallsCircle, radiusCircle, arcAngleCircle);
            break;
        case Pattern::Disc: {
            if (numberOfCircles < 1) return refuse("numberOfCircles must be 1 or more");
            if (numberOfBallsOfOuterCircle < 1) return refuse("numberOfBallsOfOuterCircle must be 1 or more");
            std::vector<engine::GameObject*> rings;
            for (const Ring& ring : DiscRings(numberOfBallsOfOuterCircle, radiusDisc, numberOfCircles))
                rings.push_back(CreateCirclePattern(ring.count, ring.radius, arcAngleDisc));
            parent = SpawnParent(name);
            // The rings were made under the tool's object; passing true keeps their world pose as
            // they move, and the disc's parent is placed by the same SpawnParent rule, so they sit
            // at its centre. The shared parent lets the single _lastPattern reference stand for
            // the whole disc.
            for (engine::GameObject* ring : rings) ring->transform()->SetParent(parent->transform(), true);
            break;
        }
        case Pattern::Spiral:
            // Written as a negated comparison so that NaN is refused too.
            if (!(numberOfBallsSpiral >= 1.0f)) return refuse("numberOfBallsSpiral must be 1 or more");
            parent = SpawnParent(name);
            SpawnCopies(*parent, SpiralPoints(numberOfBallsSpiral, startRadius, growFactor, delta,
                                              constantDistanceBetweenNodes));
            break;
        case Pattern::Cube:
            if (numberOfWidthBallCube < 1 || numberOfHeightBallCube < 1 || numberOfDepthBallCube < 1)
                return refuse("every copy count of the cube must be 1 or more");
            parent = SpawnParent(name);
            SpawnCopies(*parent, CubePoints(numberOfWidthBallCube, numberOfHeightBallCube,
                                            numberOfDepthBallCube, widthCube, heightCube, depthCube));
            break;
    }
    // Only the reference is replaced: an earlier pattern stays in the scene, out of reach of
    // RemoveLastPattern.
    _lastPattern = parent;
    return parent;
}

bool ObjectSpawnerEditorTool::IsCopyInLastPattern(const engine::GameObject* object) const {
    if (!object) return false;
    auto it = _copyIndex.find(object);
    // The map finds the entry without a scan of up to MAX_COPIES references. Its key is a bare
    // address, which a new object may take over after a copy is destroyed, so the reference must
    // also still lead to this object.
    return it != _copyIndex.end() && _lastCopies[it->second].Get() == object;
}

bool ObjectSpawnerEditorTool::RemoveLastPattern() {
    engine::GameObject* last = _lastPattern.Get();
    // Covers both no pattern made yet and a parent already destroyed by other means.
    if (!last) return false;
    engine::DestroyImmediate(last);
    _lastPattern.Reset();
    _lastCopies.clear();
    _copyIndex.clear();
    return true;
}

void ObjectSpawnerEditorTool::Describe(engine::TypeBuilder<ObjectSpawnerEditorTool>& t) {
    using T = ObjectSpawnerEditorTool;
    t.Field("space", &T::space);
    t.Field("builderPattern", &T::builderPattern);
    t.Field("patternCenter", &T::patternCenter);
    t.Field("spawnScale", &T::spawnScale);
    t.Field("ballPrefab", &T::ballPrefab);
    t.Field("showGizmos", &T::showGizmos);
    t.Field("numberOfBallsLine", &T::numberOfBallsLine);
    t.Field("lineDirection", &T::lineDirection);
    t.Field("lineDistance", &T::lineDistance);
    t.Field("numberOfBallsCircle", &T::numberOfBallsCircle);
    t.Field("radiusCircle", &T::radiusCircle);
    t.Field("arcAngleCircle", &T::arcAngleCircle);
    t.Field("numberOfBallsOfOuterCircle", &T::numberOfBallsOfOuterCircle);
    t.Field("radiusDisc", &T::radiusDisc);
    t.Field("arcAngleDisc", &T::arcAngleDisc);
    t.Field("numberOfCircles", &T::numberOfCircles);
    t.Field("widthSquare", &T::widthSquare);
    t.Field("heightSquare", &T::heightSquare);
    t.Field("numberOfWidthBallSquare", &T::numberOfWidthBallSquare);
    t.Field("numberOfHeightBallSquare", &T::numberOfHeightBallSquare);
    t.Field("numberOfBallsSpiral", &T::numberOfBallsSpiral);
    t.Field("startRadius", &T::startRadius);
    t.Field("growFactor", &T::growFactor);
    t.Field("delta", &T::delta);
    t.Field("constantDistanceBetweenNodes", &T::constantDistanceBetweenNodes);
    t.Field("widthCube", &T::widthCube);
    t.Field("heightCube", &T::heightCube);
    t.Field("depthCube", &T::depthCube);
    t.Field("numberOfWidthBallCube", &T::numberOfWidthBallCube);
    t.Field("numberOfHeightBallCube", &T::numberOfHeightBallCube);
    t.Field("numberOfDepthBallCube", &T::numberOfDepthBallCube);
    // OnValidate derives these flags from builderPattern, so their values need not be kept.
    const auto runtime =
        static_cast<engine::FieldFlags>(engine::FieldFlags::Private | engine::FieldFlags::Transient);
    t.Field("_isLine", &T::_isLine, runtime);
    t.Field("_isSquare", &T::_isSquare, runtime);
    t.Field("_isCircle", &T::_isCircle, runtime);
    t.Field("_isDisc", &T::_isDisc, runtime);
    t.Field("_isSpiral", &T::_isSpiral, runtime);
    t.Field("_isCube", &T::_isCube, runtime);
    t.Method("CreatePattern", &T::CreatePattern);
    t.Method("RemoveLastPattern", &T::RemoveLastPattern);
    t.Method("OnValidate", &T::OnValidate);
}

// The numbers repeat the values of the Pattern enum in the header; a change to one must be made in
// the other, and in the switches above.
NESTWORK_REGISTER(r.Enum<ObjectSpawnerEditorTool::Pattern>(
    {{"Line", 0}, {"Square", 1}, {"Circle", 2}, {"Disc", 3}, {"Spiral", 4}, {"Cube", 5}},
    "ObjectSpawnerEditorTool.Pattern"));
NESTWORK_REGISTER(r.Component<ObjectSpawnerEditorTool>());

}  // namespace TamberTemplate::Helper
