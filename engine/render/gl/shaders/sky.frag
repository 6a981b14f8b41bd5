// Sky: each pixel's view direction, from the inverse of the camera's view-projection, coloured by
// its height above the horizon (engine/render/Sky.h; Sky::ColorToward is the same rule in C++).
// Common subset of GLSL 3.30 core and GLSL ES 3.00: the version line (and ES precision) is
// prepended when the program is built (see ShaderProgram.h).
uniform mat4 uInvViewProj;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
in vec2 vNdc;
out vec4 oColor;
void main() {
    vec4 nearPoint = uInvViewProj * vec4(vNdc, -1.0, 1.0);
    vec4 farPoint = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);
    float e = dir.y;
    vec3 c;
    if (e >= 0.0) {
        float u = 1.0 - min(e, 1.0);
        c = mix(uHorizon, uTop, 1.0 - u * u * u);
    } else {
        c = mix(uHorizon, uGround, smoothstep(0.03, 0.3, -e));
    }
    oColor = vec4(c, 1.0);
}
