#pragma once
// PrimitiveMeshes: generates the geometry of the built-in shapes on the CPU and keeps one shared
// mesh per shape for each engine run (so a fresh Engine starts with untouched meshes).
//
// Every generated triangle faces outwards (see Mesh.h), normals have unit length and point out
// of the shape, and texture coordinates increase to the right and upwards as seen from outside.
#include <array>
#include <memory>

#include "engine/render/Mesh.h"
#include "engine/render/PrimitiveType.h"

namespace engine {

class Engine;

class PrimitiveMeshes {
public:
    // A new mesh of the shape (not cached; the caller owns it).
    static std::unique_ptr<Mesh> Build(PrimitiveType type);
    // The run's shared mesh of the shape, built on first use; lives as long as the engine.
    static Mesh* Shared(engine::Engine& engine, PrimitiveType type);

    // Tessellation of the round shapes.
    static constexpr int SEGMENTS = 24;  // around the Y axis
    static constexpr int RINGS = 16;     // from pole to pole (sphere, capsule; even)
    // ... and of their low-poly forms (about a hundred triangles each).
    static constexpr int LOW_POLY_SEGMENTS = 8;
    static constexpr int LOW_POLY_RINGS = 6;

private:
    static constexpr int SHAPES = 8;  // every PrimitiveType but None
    struct Cache {
        std::array<std::unique_ptr<Mesh>, SHAPES> meshes;
    };
};

}  // namespace engine
