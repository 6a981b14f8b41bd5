// Shadow casters: only depth matters.
// Common subset of GLSL 3.30 core and GLSL ES 3.00: the version line (and ES precision) is
// prepended when the program is built (see ShaderProgram.h).
out vec4 oColor;
void main() { oColor = vec4(1.0); }
