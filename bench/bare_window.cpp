// bare_window: the floor bench_render measures the game against. An SDL2 window on SDL's
// offscreen driver with an OpenGL 3.3 core context (540 x 960, like the game's), one cleared and
// presented frame, nothing else. Prints one line: "main_to_frame_ms=<ms> rss_anon_mb=<MB>".
// Linked to SDL2 and epoxy only, so no engine code (nor its static registrations) is counted.
//
// With --draw, the frame also draws one depth-tested triangle with a one-colour shader program,
// finished before the figure is read: the floor of any program that draws with shaders, which
// under a software driver (Mesa's llvmpipe) includes the driver's shader compiler being set up
// and its first compiled shaders.
#include <SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

double AnonMegabytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.compare(0, 8, "RssAnon:") == 0) return std::stod(line.substr(8)) / 1024.0;
    return -1.0;
}

// One triangle through a one-colour program, depth-tested (as a 3D scene's first draw is).
bool DrawOneTriangle() {
    const char* vertex =
        "#version 330 core\nlayout(location = 0) in vec2 aPos;\n"
        "void main() { gl_Position = vec4(aPos, 0.0, 1.0); }\n";
    const char* fragment =
        "#version 330 core\nuniform vec4 uColor;\nout vec4 oColor;\nvoid main() { oColor = uColor; }\n";
    const GLuint vs = glCreateShader(GL_VERTEX_SHADER), fs = glCreateShader(GL_FRAGMENT_SHADER);
    glShaderSource(vs, 1, &vertex, nullptr);
    glCompileShader(vs);
    glShaderSource(fs, 1, &fragment, nullptr);
    glCompileShader(fs);
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) return false;
    glUseProgram(program);
    glUniform4f(glGetUniformLocation(program, "uColor"), 1.0f, 0.5f, 0.1f, 1.0f);
    GLuint vao = 0, vbo = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    const float corners[] = {-0.8f, -0.8f, 0.8f, -0.8f, 0.0f, 0.8f};
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnable(GL_DEPTH_TEST);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glFinish();
    return glGetError() == GL_NO_ERROR;
}

}  // namespace

int main(int argc, char** argv) {
    const auto start = std::chrono::steady_clock::now();
    const bool draw = argc > 1 && std::strcmp(argv[1], "--draw") == 0;
    setenv("MESA_GL_VERSION_OVERRIDE", "3.3", 0);
    const char* env = std::getenv("SDL_VIDEODRIVER");
    if (!env || !*env || std::strcmp(env, "dummy") == 0)
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "bare_window: SDL video: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "bare_window: no OpenGL 3.3 window: %s\n", SDL_GetError());
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    glViewport(0, 0, 540, 960);
    glClearColor(0.55f, 0.75f, 0.95f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (draw && !DrawOneTriangle()) {
        std::fprintf(stderr, "bare_window: the triangle's program did not build or draw\n");
        return 1;
    }
    SDL_GL_SwapWindow(window);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("main_to_frame_ms=%.3f rss_anon_mb=%.3f\n", ms, AnonMegabytes());
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
