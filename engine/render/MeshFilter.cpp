#include "engine/render/MeshFilter.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/render/PrimitiveMeshes.h"

namespace engine {

Mesh* MeshFilter::SharedMesh() const {
    if (Mesh* m = _mesh.Get()) return m;
    if (primitive != PrimitiveType::None) return PrimitiveMeshes::Shared(Engine(), primitive);
    return nullptr;
}

void MeshFilter::SetSharedMesh(Mesh* mesh) {
    _mesh = mesh;
    if (mesh) primitive = PrimitiveType::None;
}

void MeshFilter::SetPrimitive(PrimitiveType type) {
    primitive = type;
    _mesh.Reset();
}

void MeshFilter::Describe(TypeBuilder<MeshFilter>& t) {
    t.Field("primitive", &MeshFilter::primitive);
    // A mesh set in code (a model's) is copied with its object; files name shapes or models.
    t.Field("_mesh", &MeshFilter::_mesh, FieldFlags::Private | FieldFlags::Transient);
}

}  // namespace engine
