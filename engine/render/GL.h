#pragma once
// The OpenGL API of the renderer: epoxy on the desktop (OpenGL 3.3 core or GLES 3.0, whichever
// context the window got), WebGL 2 in the browser build (GLES 3.0 headers). The renderer keeps
// to what GLES 3.0 has, so both serve.
//
// NESTWORK_GL_IS_ES() tells whether the current context is GLES (shader headers differ).
// NESTWORK_HAS_IMGUI is 1 where Dear ImGui's OpenGL backend exists (the desktop only).
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#define NESTWORK_GL_IS_ES() true
#define NESTWORK_HAS_IMGUI 0
#else
#include <epoxy/gl.h>
#define NESTWORK_GL_IS_ES() (!epoxy_is_desktop_gl())
#define NESTWORK_HAS_IMGUI 1
#endif
