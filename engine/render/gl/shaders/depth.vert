// Shadow casters into the light's depth map.
// Common subset of GLSL 3.30 core and GLSL ES 3.00: the version line (and ES precision) is
// prepended when the program is built (see ShaderProgram.h).
layout(location = 0) in vec3 aPos;
uniform mat4 uLightViewProj;
uniform mat4 uModel;
void main() { gl_Position = uLightViewProj * uModel * vec4(aPos, 1.0); }
