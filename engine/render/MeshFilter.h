#pragma once
// MeshFilter: the mesh an object draws (read by its MeshRenderer).
//
// The mesh is either given (SetSharedMesh) or one of the built-in shapes (SetPrimitive, or the
// `primitive` field in data files, resolved when the component wakes). Shapes are shared: all
// filters of a run that show a cube point at the same cached Mesh.
#include "engine/core/Component.h"
#include "engine/render/Mesh.h"
#include "engine/render/PrimitiveType.h"

namespace engine {

template <class T>
class TypeBuilder;

class MeshFilter : public Component {
public:
    // Built-in shape drawn when no mesh is set in code; None: nothing until SetSharedMesh.
    PrimitiveType primitive = PrimitiveType::None;

    // The mesh drawn, or nullptr when none is set.
    Mesh* SharedMesh() const;
    // Sets the drawn mesh (not owned: the caller keeps it alive, or uses a shared primitive).
    void SetSharedMesh(Mesh* mesh);
    // Switches to the run's shared mesh of a built-in shape.
    void SetPrimitive(PrimitiveType type);

    static void Describe(TypeBuilder<MeshFilter>& t);

private:
    Ref<Mesh> _mesh;
};

}  // namespace engine
