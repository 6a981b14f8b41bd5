// Vertex colour x texture, or a soft disc for particles.
// Common subset of GLSL 3.30 core and GLSL ES 3.00: the version line (and ES precision) is
// prepended when the program is built (see ShaderProgram.h).
uniform sampler2D uTex;
uniform int uDisc;   // 1: soft round particle instead of the texture
in vec2 vUv;
in vec4 vColor;
out vec4 oColor;
void main() {
    vec4 c = vColor;
    if (uDisc == 1) {
        float r = length(vUv * 2.0 - 1.0);
        c.a *= clamp((1.0 - r) * 3.0, 0.0, 1.0);
    } else {
        c *= texture(uTex, vUv);
    }
    if (c.a <= 0.0) discard;
    oColor = c;
}
