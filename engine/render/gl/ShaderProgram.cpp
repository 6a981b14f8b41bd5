/*
 * Turns a shared header and two source strings into one linked GL program and hands out its
 * uniform locations. Build has to succeed before U is of use, since U asks the linked program and
 * keeps each answer for the object's lifetime. A failure ends in the log and a false return, which
 * leaves the caller to decide what to draw without the program.
 */
#include "engine/render/gl/ShaderProgram.h"
#include <fmt/format.h>

#include "engine/core/LoadProfile.h"
#include "engine/core/Log.h"

namespace engine::gl {

ShaderProgram::~ShaderProgram() {
    if (_id) glDeleteProgram(_id);
}

std::string ShaderProgram::VersionHeader(bool es) {
    return es ? "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n"
              : "#version 330 core\n";
}

bool ShaderProgram::Build(const std::string& header, const char* vertexSource, const char* fragmentSource,
                          const char* name) {
    LoadTimer timer(LoadPhase::ShaderCompile);
    auto compile = [&](GLenum type, const char* src) -> GLuint {
        const GLuint s = glCreateShader(type);
        const std::string full = header + src;
        const char* text = full.c_str();
        glShaderSource(s, 1, &text, nullptr);
        glCompileShader(s);
        GLint okFlag = 0;
        glGetShaderiv(s, GL_COMPILE_STATUS, &okFlag);
        if (!okFlag) {
            char log[2048] = {};
            glGetShaderInfoLog(s, sizeof log, nullptr, log);
            Log::Error(fmt::format("Renderer: {} shader '{}' does not compile: {}",
                                   type == GL_VERTEX_SHADER ? "vertex" : "fragment", name, log));
            glDeleteShader(s);
            return 0;
        }
        return s;
    };
    // Both stages are compiled before either result is tested, so one run logs the errors of both.
    const GLuint v = compile(GL_VERTEX_SHADER, vertexSource), f = compile(GL_FRAGMENT_SHADER, fragmentSource);
    if (!v || !f) {
        if (v) glDeleteShader(v);
        if (f) glDeleteShader(f);
        return false;
    }
    _id = glCreateProgram();
    glAttachShader(_id, v);
    glAttachShader(_id, f);
    glLinkProgram(_id);
    // While attached, a shader is only marked for deletion here; it goes when the program does.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint linked = 0;
    glGetProgramiv(_id, GL_LINK_STATUS, &linked);
    if (!linked) {
        char log[2048] = {};
        glGetProgramInfoLog(_id, sizeof log, nullptr, log);
        Log::Error(fmt::format("Renderer: shader program '{}' does not link: {}", name, log));
        return false;
    }
    return true;
}

// A name the program lacks is cached as -1 too; GL ignores uniform calls at location -1, so
// callers need not test for it.
GLint ShaderProgram::U(const char* name) {
    auto it = _uniforms.find(name);
    if (it != _uniforms.end()) return it->second;
    const GLint loc = glGetUniformLocation(_id, name);
    _uniforms.emplace(name, loc);
    return loc;
}

}  // namespace engine::gl
