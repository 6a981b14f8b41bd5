// Vertex colour x texture, or a soft disc for particles. An Alpha8 texture (uAlpha: a font atlas's
// coverage, stored in the red channel) is white with that alpha.
// Common subset of GLSL 3.30 core and GLSL ES 3.00: the version line (and ES precision) is
// prepended when the program is built (see ShaderProgram.h).
uniform sampler2D uTex;
uniform int uDisc;   // 1: soft round particle instead of the texture
uniform int uAlpha;  // 1: the texture is Alpha8
in vec2 vUv;
in vec4 vColor;
out vec4 oColor;
void main() {
    vec4 c = vColor;
    if (uDisc == 1) {
        float r = length(vUv * 2.0 - 1.0);
        c.a *= clamp((1.0 - r) * 3.0, 0.0, 1.0);
    } else {
        vec4 t = texture(uTex, vUv);
        c *= uAlpha == 1 ? vec4(1.0, 1.0, 1.0, t.r) : t;
    }
    if (c.a <= 0.0) discard;
    oColor = c;
}
