#include "engine/render/PrimitiveMeshes.h"

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <fmt/format.h>

#include "engine/core/Engine.h"

namespace engine {

const char* PrimitiveTypeName(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Sphere:
            return "Sphere";
        case PrimitiveType::Capsule:
            return "Capsule";
        case PrimitiveType::Cylinder:
            return "Cylinder";
        case PrimitiveType::Cube:
            return "Cube";
        case PrimitiveType::Plane:
            return "Plane";
        case PrimitiveType::Quad:
            return "Quad";
        case PrimitiveType::LowPolySphere:
            return "LowPolySphere";
        case PrimitiveType::LowPolyCapsule:
            return "LowPolyCapsule";
        case PrimitiveType::None:
            return "None";
    }
    return "Unknown";
}

namespace {

// Geometry under construction. Corner order of every quad: a = top left, b = top right,
// c = bottom right, d = bottom left as seen from outside (u to the right, v up). Seen from
// outside, right x up points into the surface, so the triangles (a, b, c) and (a, c, d) have
// cross products along the outward normal.
struct Builder {
    std::vector<glm::vec3> v, n;
    std::vector<glm::vec2> uv;
    std::vector<uint32_t> t;

    uint32_t Add(const glm::vec3& p, const glm::vec3& normal, const glm::vec2& tex) {
        v.push_back(p);
        n.push_back(normal);
        uv.push_back(tex);
        return static_cast<uint32_t>(v.size() - 1);
    }
    void Tri(uint32_t a, uint32_t b, uint32_t c) { t.insert(t.end(), {a, b, c}); }
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Tri(a, b, c);
        Tri(a, c, d);
    }
    std::unique_ptr<Mesh> Finish(const char* name) {
        auto mesh = std::make_unique<Mesh>(name);
        mesh->SetGeometry(std::move(v), std::move(n), std::move(uv), std::move(t));
        return mesh;
    }
};

// One flat face: centre, outward normal, right and up directions (half lengths).
void AddFace(Builder& b, const glm::vec3& centre, const glm::vec3& normal, const glm::vec3& right,
             const glm::vec3& up) {
    const uint32_t a = b.Add(centre - right + up, normal, {0, 1});
    const uint32_t bb = b.Add(centre + right + up, normal, {1, 1});
    const uint32_t c = b.Add(centre + right - up, normal, {1, 0});
    const uint32_t d = b.Add(centre - right - up, normal, {0, 0});
    b.Quad(a, bb, c, d);
}

std::unique_ptr<Mesh> BuildCube() {
    Builder b;
    const glm::vec3 X(0.5f, 0, 0), Y(0, 0.5f, 0), Z(0, 0, 0.5f);
    // Right and up as seen by a viewer outside each face (right x up = viewing direction).
    AddFace(b, -Z, -Z * 2.0f, X, Y);
    AddFace(b, Z, Z * 2.0f, -X, Y);
    AddFace(b, X, X * 2.0f, Z, Y);
    AddFace(b, -X, -X * 2.0f, -Z, Y);
    AddFace(b, Y, Y * 2.0f, X, Z);
    AddFace(b, -Y, -Y * 2.0f, X, -Z);
    return b.Finish("Cube");
}

std::unique_ptr<Mesh> BuildQuad() {
    Builder b;
    AddFace(b, glm::vec3(0), glm::vec3(0, 0, -1), glm::vec3(0.5f, 0, 0), glm::vec3(0, 0.5f, 0));
    return b.Finish("Quad");
}

std::unique_ptr<Mesh> BuildPlane() {
    Builder b;
    constexpr int cells = 10;
    constexpr float size = 10.0f;
    const uint32_t first = static_cast<uint32_t>(b.v.size());
    for (int iz = 0; iz <= cells; ++iz)
        for (int ix = 0; ix <= cells; ++ix) {
            const float u = static_cast<float>(ix) / cells, w = static_cast<float>(iz) / cells;
            b.Add({(u - 0.5f) * size, 0.0f, (w - 0.5f) * size}, {0, 1, 0}, {u, w});
        }
    // Seen from above: right is +X, up is +Z.
    auto at = [&](int ix, int iz) { return first + static_cast<uint32_t>(iz * (cells + 1) + ix); };
    for (int iz = 0; iz < cells; ++iz)
        for (int ix = 0; ix < cells; ++ix)
            b.Quad(at(ix, iz + 1), at(ix + 1, iz + 1), at(ix + 1, iz), at(ix, iz));
    return b.Finish("Plane");
}

// A ring of the round shapes: height, radius and normal elevation, with texture v.
struct Ring {
    float y;
    float radius;
    float normalY;   // y of the unit normal
    float normalXZ;  // length of the normal's horizontal part
    float v;
};

// Bands of quads between consecutive rings, going around with growing angle. Seen from
// outside, growing angle goes to the right (angle 270 degrees faces -Z). A band whose top
// (bottom) ring has zero radius is a fan of triangles towards that pole.
void AddRevolution(Builder& b, const std::vector<Ring>& rings, int segs = PrimitiveMeshes::SEGMENTS) {
    const uint32_t first = static_cast<uint32_t>(b.v.size());
    for (const Ring& r : rings)
        for (int j = 0; j <= segs; ++j) {
            const float u = static_cast<float>(j) / segs;
            const float theta = u * glm::two_pi<float>();
            const float c = std::cos(theta), s = std::sin(theta);
            b.Add({r.radius * c, r.y, r.radius * s}, {r.normalXZ * c, r.normalY, r.normalXZ * s}, {u, r.v});
        }
    auto at = [&](size_t ring, int j) { return first + static_cast<uint32_t>(ring * (segs + 1) + j); };
    for (size_t i = 0; i + 1 < rings.size(); ++i) {
        const bool topPole = rings[i].radius == 0.0f, bottomPole = rings[i + 1].radius == 0.0f;
        for (int j = 0; j < segs; ++j) {
            const uint32_t a = at(i, j), bb = at(i, j + 1), c = at(i + 1, j + 1), d = at(i + 1, j);
            if (!topPole) b.Tri(a, bb, c);
            if (!bottomPole) b.Tri(a, c, d);
        }
    }
}

// Ring k of a sphere of radius 0.5 with `bands` bands, shifted by dy, with v from the height.
Ring SphereRing(int k, float dy, float totalHeight, int bands = PrimitiveMeshes::RINGS) {
    const float phi = glm::pi<float>() * static_cast<float>(k) / bands;
    const float sinPhi = (k == 0 || k == bands) ? 0.0f : std::sin(phi);
    const float y = 0.5f * std::cos(phi) + dy;
    return {y, 0.5f * sinPhi, std::cos(phi), sinPhi, y / totalHeight + 0.5f};
}

std::unique_ptr<Mesh> BuildSphere(int segs, int bands, const char* name) {
    Builder b;
    std::vector<Ring> rings;
    for (int k = 0; k <= bands; ++k) rings.push_back(SphereRing(k, 0.0f, 1.0f, bands));
    AddRevolution(b, rings, segs);
    return b.Finish(name);
}

std::unique_ptr<Mesh> BuildCapsule(int segs, int bands, const char* name) {
    Builder b;
    std::vector<Ring> rings;
    const int half = bands / 2;
    // Top hemisphere raised by 0.5, then the bottom one lowered by 0.5; the band between the two
    // equator rings is the cylindrical middle.
    for (int k = 0; k <= half; ++k) rings.push_back(SphereRing(k, 0.5f, 2.0f, bands));
    for (int k = half; k <= bands; ++k) rings.push_back(SphereRing(k, -0.5f, 2.0f, bands));
    AddRevolution(b, rings, segs);
    return b.Finish(name);
}

std::unique_ptr<Mesh> BuildCylinder() {
    Builder b;
    AddRevolution(b, {{1.0f, 0.5f, 0.0f, 1.0f, 1.0f}, {-1.0f, 0.5f, 0.0f, 1.0f, 0.0f}});
    constexpr int segs = PrimitiveMeshes::SEGMENTS;
    for (int side = 0; side < 2; ++side) {
        const float y = side == 0 ? 1.0f : -1.0f;
        const glm::vec3 normal(0, y, 0);
        const uint32_t centre = b.Add({0, y, 0}, normal, {0.5f, 0.5f});
        const uint32_t first = static_cast<uint32_t>(b.v.size());
        for (int j = 0; j <= segs; ++j) {
            const float theta = glm::two_pi<float>() * static_cast<float>(j) / segs;
            const float c = std::cos(theta), s = std::sin(theta);
            b.Add({0.5f * c, y, 0.5f * s}, normal, {0.5f + 0.5f * c, 0.5f + 0.5f * s * y});
        }
        // Seen from above the angle grows anticlockwise, so the top cap walks it backwards.
        for (int j = 0; j < segs; ++j) {
            const uint32_t p = first + j, q = first + j + 1;
            if (side == 0)
                b.Tri(centre, q, p);
            else
                b.Tri(centre, p, q);
        }
    }
    return b.Finish("Cylinder");
}

}  // namespace

std::unique_ptr<Mesh> PrimitiveMeshes::Build(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Sphere:
            return BuildSphere(SEGMENTS, RINGS, "Sphere");
        case PrimitiveType::Capsule:
            return BuildCapsule(SEGMENTS, RINGS, "Capsule");
        case PrimitiveType::LowPolySphere:
            return BuildSphere(LOW_POLY_SEGMENTS, LOW_POLY_RINGS, "LowPolySphere");
        case PrimitiveType::LowPolyCapsule:
            return BuildCapsule(LOW_POLY_SEGMENTS, LOW_POLY_RINGS, "LowPolyCapsule");
        case PrimitiveType::Cylinder:
            return BuildCylinder();
        case PrimitiveType::Cube:
            return BuildCube();
        case PrimitiveType::Plane:
            return BuildPlane();
        case PrimitiveType::Quad:
            return BuildQuad();
        case PrimitiveType::None:
            break;
    }
    return BuildCube();
}

Mesh* PrimitiveMeshes::Shared(engine::Engine& engine, PrimitiveType type) {
    const int index = static_cast<int>(type);
    if (index < 0 || index >= SHAPES) {
        Log::Error(fmt::format("PrimitiveMeshes: unknown primitive type {}; using the cube", index));
        return Shared(engine, PrimitiveType::Cube);
    }
    auto& slot = engine.Storage<Cache>().meshes[index];
    if (!slot) slot = Build(type);
    return slot.get();
}

}  // namespace engine
