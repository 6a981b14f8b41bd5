#pragma once
// SkinnedMesh: bends its object's mesh (MeshFilter) with bones: each vertex follows up to four of
// the `bones` by the mesh's bone weights (Mesh::BoneIndices, BoneWeights, Bindposes), on the GPU.
// The joint matrices are made per drawn object from its bones' current placement, so copies of a
// model move on their own; a skinned object is drawn alone (never in an instanced batch) and
// casts its bent shadow. Objects without a SkinnedMesh pay nothing for skinning.
//
// The glTF reader adds one to every node whose mesh has a skin; `bones` are the skin's joints
// (objects of the same model, so copies point at their own copies).
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class Mesh;
class Transform;
template <class T>
class TypeBuilder;

class SkinnedMesh : public Component {
public:
    // The most bones one skinned mesh may have: the shaders' joint array, 128 of the 256 uniform
    // vectors GLES 3 and WebGL 2 promise a vertex shader.
    static constexpr int MAX_BONES = 32;

    std::vector<Ref<Transform>> bones;  // editor; one per bindpose of the mesh

    // The joint matrices that take `mesh`'s vertices to its object's space (whose world matrix is
    // `model`) as its bones stand now: inverse(model) x bone x bindpose. A destroyed bone keeps
    // its rest place. At most MAX_BONES.
    void JointMatrices(const glm::mat4& model, const Mesh& mesh, std::vector<glm::mat4>& out) const;

    static void Describe(TypeBuilder<SkinnedMesh>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
