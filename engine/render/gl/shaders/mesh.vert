// Meshes: world position, normal, uv (scaled and offset), vertex colour and the position in the
// light's clip space for the shadow lookup. Instanced draws (uInstanced) take the model matrix per instance
// from attributes 4 to 7 and derive the normal matrix from it.
// Common subset of GLSL 3.30 core and GLSL ES 3.00: the version line (and ES precision) is
// prepended when the program is built (see ShaderProgram.h).
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 4) in mat4 aInstanceModel;
layout(location = 8) in vec4 aColor;  // vertex colour; the constant white for meshes without
uniform int uInstanced;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform mat3 uNormalMatrix;
uniform vec4 uUvST;
out vec3 vNormal;
out vec2 vUv;
out vec4 vLightPos;
out vec4 vColor;
void main() {
    vColor = aColor;
    mat4 model = uInstanced != 0 ? aInstanceModel : uModel;
    mat3 normalMatrix = uInstanced != 0 ? transpose(inverse(mat3(model))) : uNormalMatrix;
    vec4 world = model * vec4(aPos, 1.0);
    vNormal = normalMatrix * aNormal;
    vUv = aUv * uUvST.xy + uUvST.zw;
    vLightPos = uLightViewProj * world;
    gl_Position = uViewProj * world;
}
