// Outlines as inverted hulls: back faces pushed out along the smoothed normal by a width in
// pixels.
// Common subset of GLSL 3.30 core and GLSL ES 3.00: the version line (and ES precision) is
// prepended when the program is built (see ShaderProgram.h).
layout(location = 0) in vec3 aPos;
layout(location = 3) in vec3 aSmooth;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform vec2 uViewport;
uniform float uWidth;
void main() {
    vec4 clip = uViewProj * uModel * vec4(aPos, 1.0);
    vec4 clipN = uViewProj * vec4(mat3(uModel) * aSmooth, 0.0);
    vec2 dir = clipN.xy;
    float len = length(dir);
    if (len > 1e-6) clip.xy += dir / len * uWidth * 2.0 / uViewport * clip.w;
    gl_Position = clip;
}
