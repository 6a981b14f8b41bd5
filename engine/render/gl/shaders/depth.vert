// Shadow casters into the light's depth map (instanced draws: the model matrix per instance).
// Common subset of GLSL 3.30 core and GLSL ES 3.00: the version line (and ES precision) is
// prepended when the program is built (see ShaderProgram.h).
layout(location = 0) in vec3 aPos;
layout(location = 4) in mat4 aInstanceModel;
uniform int uInstanced;
uniform mat4 uLightViewProj;
uniform mat4 uModel;
void main() { gl_Position = uLightViewProj * (uInstanced != 0 ? aInstanceModel : uModel) * vec4(aPos, 1.0); }
