// Meshes: world position (also for the haze), normal, uv (scaled and offset), vertex colour and the position in the
// light's clip space for the shadow lookup. Instanced draws (uInstanced) take the model matrix per
// instance from attributes 4 to 7 and derive the normal matrix from it.
// Built in variants (MeshPass): with SKINNED each vertex is first moved by the weighted joint
// matrices of its four bones (SkinnedMesh.h); with VERTEX_COLORS the mesh's colours are passed on.
// A mesh without either is drawn by the plain variant, which pays for neither.
// Common subset of GLSL 3.30 core and GLSL ES 3.00: the version line (and ES precision) is
// prepended when the program is built (see ShaderProgram.h).
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 4) in mat4 aInstanceModel;
#ifdef VERTEX_COLORS
layout(location = 8) in vec4 aColor;
out vec4 vColor;
#endif
#ifdef SKINNED
layout(location = 9) in vec4 aBones;  // four bones and their weights
layout(location = 10) in vec4 aWeights;
uniform mat4 uJoints[32];  // SkinnedMesh's most bones (128 of the 256 vectors GLES 3 promises)
#endif
uniform int uInstanced;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform mat3 uNormalMatrix;
uniform vec4 uUvST;
out vec3 vNormal;
out vec2 vUv;
out vec4 vLightPos;
out vec3 vWorld;  // for the sky's haze
void main() {
#ifdef VERTEX_COLORS
    vColor = aColor;
#endif
    mat4 model = uInstanced != 0 ? aInstanceModel : uModel;
    mat3 normalMatrix = uInstanced != 0 ? transpose(inverse(mat3(model))) : uNormalMatrix;
    vec4 pos = vec4(aPos, 1.0);
    vec3 normal = aNormal;
#ifdef SKINNED
    mat4 skin = aWeights.x * uJoints[int(aBones.x)] + aWeights.y * uJoints[int(aBones.y)] +
                aWeights.z * uJoints[int(aBones.z)] + aWeights.w * uJoints[int(aBones.w)];
    pos = skin * pos;
    normal = mat3(skin) * normal;
#endif
    vec4 world = model * pos;
    vWorld = world.xyz;
    vNormal = normalMatrix * normal;
    vUv = aUv * uUvST.xy + uUvST.zw;
    vLightPos = uLightViewProj * world;
    gl_Position = uViewProj * world;
}
