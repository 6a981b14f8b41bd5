// Meshes: world position, normal, uv (scaled and offset) and the position in the light's clip
// space for the shadow lookup.
// Common subset of GLSL 3.30 core and GLSL ES 3.00: the version line (and ES precision) is
// prepended when the program is built (see ShaderProgram.h).
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform mat3 uNormalMatrix;
uniform vec4 uUvST;
out vec3 vNormal;
out vec2 vUv;
out vec4 vLightPos;
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv * uUvST.xy + uUvST.zw;
    vLightPos = uLightViewProj * world;
    gl_Position = uViewProj * world;
}
