#pragma once
// GltfModel: a 3D model read from a glTF 2.0 file (.gltf with its .bin and images, or one .glb),
// kept as a template whose prototype is the model's node tree, so that scenes and templates use
// it like any template file:
//
//     {"name": "Sofa", "template": "models/sofa.gltf", "transform": {"position": [0, 0, 2]}}
//
// The prototype's root is named after the file and holds the nodes of the file's default scene
// (or every root node when it names none), each an object with the node's name and local
// placement. A node with a mesh draws it: a MeshFilter and a MeshRenderer on the node's object
// when the mesh has one primitive, else one child object per primitive ("Primitive0", ...).
//
// What is read: triangle primitives (POSITION, NORMAL, TEXCOORD_0, indices), materials'
// base colour (factor and texture, with the texture's sampler wrap and filter), alpha mode
// (BLEND draws in the transparent queue, MASK in the alpha-test queue with "_Cutoff"),
// metallic and roughness factors ("_Metallic", "_Glossiness" = 1 - roughness), node
// transforms (matrix or translation / rotation / scale). Normals are computed when missing.
// Also: doubleSided (no culling), COLOR_0, emissive factor and texture, quantized attributes
// (KHR_mesh_quantization), EXT_meshopt_compression (GltfMeshopt.h), KHR_texture_transform's offset
// and scale; skins (JOINTS_0 / WEIGHTS_0, up to 32 joints: a SkinnedMesh on the object) and node
// animations (Clips(), played by the ModelAnimation the reader puts on the root). A required
// extension the reader does not read refuses the file, naming it; what else the file has
// (cameras, lights, morph targets, other texture channels, unread extensions) is left out with
// one warning per kind and model.
//
// Space: glTF is right-handed with +Y up and the front of a model facing +Z; the engine is
// left-handed (+X right, +Y up, +Z forward). The reader mirrors x (positions, normals, node
// translations and rotations) and flips the winding of triangles, so a model keeps its shape
// and faces +Z, the engine's forward, as it did in its tool. Base-colour factors are linear in
// glTF and are written to the materials in the engine's (sRGB) colour space.
//
// Images are decoded by the engine's own texture loading: an image file beside the model is
// loaded through the asset database (path relative to the model's folder; it must stay inside
// the assets folder), an embedded one (data URI or buffer view) with Texture::LoadFromMemory.
//
// Bad input never crashes and never half-builds: a file that cannot be parsed, an accessor
// outside its buffer, an index beyond its vertices, a node cycle or a tree that expands past the
// limits (GltfReader.h) makes the reader fail with a message naming the file and the part; a
// missing or broken image, or a primitive of another kind (points, lines), only drops that part
// with a warning (the surface draws in its colour).
//
// A refused model costs the objects that show it, not the scene: the asset database's loader
// logs the reader's message once (one error naming the file and the reason) and keeps a refused
// model in its place, whose prototype is an empty root; a template instance of it is an empty
// object and a ModelInstance shows nothing, and the rest of the scene loads and plays.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AnimationClip.h"
#include "engine/assets/Material.h"
#include "engine/assets/Template.h"
#include "engine/assets/Texture.h"
#include "engine/render/Mesh.h"

namespace engine {

class AssetDatabase;

class GltfModel : public Template {
public:
    GltfModel() = default;
    ~GltfModel() override;

    // The meshes (one per primitive), materials and embedded textures made from the file, in
    // file order; the prototype's renderers point at them. They live as long as the model.
    const std::vector<std::unique_ptr<Mesh>>& Meshes() const { return _meshes; }
    const std::vector<std::unique_ptr<Material>>& Materials() const { return _materials; }
    const std::vector<std::unique_ptr<Texture>>& EmbeddedTextures() const { return _textures; }
    // The file's animations (played by the ModelAnimation on the prototype's root).
    const std::vector<AnimationClip>& Clips() const { return _clips; }
    // What the reader left out of the model (one line each), also logged as warnings.
    const std::vector<std::string>& Warnings() const { return _warnings; }
    // True for the stand-in of a file the reader refused; Refusal() is the reader's message.
    bool Refused() const { return !_refusal.empty(); }
    const std::string& Refusal() const { return _refusal; }

    // The stand-in of a refused file: an empty, inactive prototype root named after the file, in
    // the database's template scene, and the reason (see the header comment).
    static std::unique_ptr<GltfModel> MakeRefused(AssetDatabase& db, const std::string& path, std::string reason);

    // Set by the reader (engine/assets/GltfReader).
    Mesh* AddMesh(std::unique_ptr<Mesh> mesh);
    Material* AddMaterial(std::unique_ptr<Material> material);
    Texture* AddTexture(std::unique_ptr<Texture> texture);
    void AddWarning(std::string warning) { _warnings.push_back(std::move(warning)); }
    void AddClip(AnimationClip clip) { _clips.push_back(std::move(clip)); }

private:
    std::vector<std::unique_ptr<Mesh>> _meshes;
    std::vector<std::unique_ptr<Material>> _materials;
    std::vector<std::unique_ptr<Texture>> _textures;
    std::vector<std::string> _warnings;
    std::vector<AnimationClip> _clips;
    std::string _refusal;
};

}  // namespace engine
