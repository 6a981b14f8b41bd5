// Meshes: material colour x main texture (x vertex colour with VERTEX_COLORS), alpha test, emission (colour x map), Lambert light from the main light plus a
// slightly sky-tinted ambient, the shadow map with one (hard) or nine (soft) compares, and the
// sky's haze with distance (Sky.h).
// Common subset of GLSL 3.30 core and GLSL ES 3.00: the version line (and ES precision) is
// prepended when the program is built (see ShaderProgram.h).
uniform sampler2D uTex;
uniform sampler2DShadow uShadow;
uniform vec4 uColor;
uniform vec3 uLightDir;      // direction the light travels
uniform vec3 uLightColor;    // colour x intensity
uniform vec3 uAmbient;
uniform int uLit;
uniform int uShadowMode;     // 0 none, 1 hard, 2 soft
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform float uCutoff;       // < 0: no alpha test
uniform sampler2D uEmissionMap;
uniform vec3 uEmission;      // emitted colour (black: none), times the emission map
uniform int uTwoSided;       // 1: both faces drawn, the back lit as a front
uniform vec3 uCameraPos;
uniform vec3 uHazeColor;     // the sky's horizon (Sky.h)
uniform vec2 uHaze;          // start and end distance; end <= start: no haze
in vec3 vNormal;
in vec2 vUv;
in vec4 vLightPos;
in vec3 vWorld;
#ifdef VERTEX_COLORS
in vec4 vColor;
#endif
out vec4 oColor;

float ShadowFactor(float ndl) {
    vec3 p = vLightPos.xyz / vLightPos.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float bias = max(0.004 * (1.0 - ndl), 0.0008);
    float z = p.z - bias;
    if (uShadowMode == 1) return texture(uShadow, vec3(p.xy, z));
    float sum = 0.0;
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
            sum += texture(uShadow, vec3(p.xy + vec2(float(x), float(y)) * uShadowTexel, z));
    return sum / 9.0;
}

void main() {
    vec4 base = texture(uTex, vUv) * uColor;
#ifdef VERTEX_COLORS
    base *= vColor;
#endif
    if (uCutoff >= 0.0 && base.a < uCutoff) discard;
    if (uLit == 1) {
        vec3 n = normalize(vNormal);
        if (uTwoSided == 1 && !gl_FrontFacing) n = -n;
        float ndl = max(dot(n, -uLightDir), 0.0);
        float shadow = uShadowMode > 0 ? mix(1.0, ShadowFactor(ndl), uShadowStrength) : 1.0;
        vec3 ambient = uAmbient * (0.8 + 0.2 * n.y);
        base.rgb *= ambient + uLightColor * ndl * shadow;
    }
    // Only emitting materials pay for the emission map's lookup.
    if (uEmission != vec3(0.0)) base.rgb += uEmission * texture(uEmissionMap, vUv).rgb;
    if (uHaze.y > uHaze.x)
        base.rgb = mix(base.rgb, uHazeColor, smoothstep(uHaze.x, uHaze.y, distance(vWorld, uCameraPos)));
    oColor = base;
}
