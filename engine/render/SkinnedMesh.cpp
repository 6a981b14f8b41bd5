/*
 * Turns the current placement of the bones into joint matrices, and links the component to the
 * MeshRenderer on its object while enabled.
 */
#include "engine/render/SkinnedMesh.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

void SkinnedMesh::Describe(TypeBuilder<SkinnedMesh>& t) {
    t.Field("bones", &SkinnedMesh::bones);
}

void SkinnedMesh::JointMatrices(const glm::mat4& model, const Mesh& mesh, std::vector<glm::mat4>& out) const {
    const auto& bindposes = mesh.Bindposes();
    // Bindposes set the count, not bones: with 40 bindposes 32 matrices come out, and a missing or
    // null bone still fills its slot, keeping joint indices aligned.
    const size_t n = std::min<size_t>(bindposes.size(), MAX_BONES);
    out.resize(n);
    const glm::mat4 toObject = glm::inverse(model);
    for (size_t i = 0; i < n; ++i) {
        const Transform* bone = i < bones.size() ? bones[i].Get() : nullptr;
        // Without its bone, a joint stays at rest: bone x bindpose is the identity there.
        out[i] = bone ? toObject * bone->LocalToWorldMatrix() * bindposes[i] : glm::mat4(1.0f);
    }
}

void SkinnedMesh::OnEnable() {
    if (auto* renderer = gameObject()->GetComponent<MeshRenderer>()) renderer->SetSkin(this);
}

void SkinnedMesh::OnDisable() {
    // Clears the link only if it is still ours, so another SkinnedMesh set since then stays
    // attached.
    if (auto* renderer = gameObject()->GetComponent<MeshRenderer>(); renderer && renderer->Skin() == this)
        renderer->SetSkin(nullptr);
}

}  // namespace engine
