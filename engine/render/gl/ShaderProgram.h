#pragma once
// ShaderProgram: one linked GL program of a vertex and a fragment source, with its uniform
// locations looked up once each. The sources are the files of engine/render/gl/shaders, embedded
// at build time (cmake/EmbedShaders.cmake) as the constants of engine/render/gl/ShaderSources.h;
// they are written in the common subset of GLSL 3.30 core and GLSL ES 3.00, and Build puts the
// context's version line (and ES precisions) in front of them.
#include <string>
#include <unordered_map>

#include "engine/render/GL.h"

namespace engine::gl {

class ShaderProgram {
public:
    ShaderProgram() = default;
    // Deletes the program; the context must be current.
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // The lines every source starts with on this context: "#version 330 core", or for GLES
    // "#version 300 es" and high float and shadow-sampler precision.
    static std::string VersionHeader(bool es);

    // Compiles both stages with `header` in front and links them. On failure logs the
    // compiler's or the linker's message naming `name` and returns false.
    bool Build(const std::string& header, const char* vertexSource, const char* fragmentSource,
               const char* name);
    // The GL program (0 until built).
    GLuint Id() const { return _id; }
    // Makes this the current program.
    void Use() const { glUseProgram(_id); }
    // Location of the uniform `name` (-1 when the program has none), looked up once.
    GLint U(const char* name);

private:
    GLuint _id = 0;
    std::unordered_map<std::string, GLint> _uniforms;
};

}  // namespace engine::gl
