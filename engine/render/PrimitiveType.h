#pragma once
// PrimitiveType: the built-in shapes (sizes as a game engine's primitives: a unit cube, a sphere of
// diameter 1, a cylinder and a capsule of diameter 1 and height 2, a 10 x 10 plane facing +Y,
// a 1 x 1 quad facing -Z). LowPolySphere and LowPolyCapsule are the sphere and the capsule with
// a few facets only, for what is drawn many times over (a crowd).
namespace engine {

// None stands for "no built-in shape" (a MeshFilter given its mesh in code).
enum class PrimitiveType {
    None = -1,
    Sphere = 0,
    Capsule = 1,
    Cylinder = 2,
    Cube = 3,
    Plane = 4,
    Quad = 5,
    LowPolySphere = 6,
    LowPolyCapsule = 7,
};

// "Sphere", "Capsule", ... (the enum's value name).
const char* PrimitiveTypeName(PrimitiveType type);

}  // namespace engine
