// One flat colour (outlines).
// Common subset of GLSL 3.30 core and GLSL ES 3.00: the version line (and ES precision) is
// prepended when the program is built (see ShaderProgram.h).
uniform vec4 uColor;
out vec4 oColor;
void main() { oColor = uColor; }
