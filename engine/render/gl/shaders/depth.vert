// Shadow casters into the light's depth map (instanced draws: the model matrix per instance).
// With SKINNED (the variant ShadowPass builds for skinned casters) vertices are bent as in mesh.vert.
// Common subset of GLSL 3.30 core and GLSL ES 3.00: the version line (and ES precision) is
// prepended when the program is built (see ShaderProgram.h).
layout(location = 0) in vec3 aPos;
layout(location = 4) in mat4 aInstanceModel;
#ifdef SKINNED
layout(location = 9) in vec4 aBones;
layout(location = 10) in vec4 aWeights;
uniform mat4 uJoints[32];
#endif
uniform int uInstanced;
uniform mat4 uLightViewProj;
uniform mat4 uModel;
void main() {
    vec4 pos = vec4(aPos, 1.0);
#ifdef SKINNED
    pos = (aWeights.x * uJoints[int(aBones.x)] + aWeights.y * uJoints[int(aBones.y)] +
           aWeights.z * uJoints[int(aBones.z)] + aWeights.w * uJoints[int(aBones.w)]) * pos;
#endif
    gl_Position = uLightViewProj * (uInstanced != 0 ? aInstanceModel : uModel) * pos;
}
