#include "engine/render/GlRenderer.h"

#include "engine/render/GL.h"
#if NESTWORK_HAS_IMGUI
#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>

#include "engine/assets/Material.h"
#include "engine/assets/Texture.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Gizmos.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {

// ---------------------------------------------------------------------------------------------
// Shaders. Written in the common subset of GLSL 3.30 core and GLSL ES 3.00; the version line
// (and ES precision) is prepended at build time.

const char* kMeshVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform mat3 uNormalMatrix;
uniform vec4 uUvST;
out vec3 vNormal;
out vec2 vUv;
out vec4 vLightPos;
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv * uUvST.xy + uUvST.zw;
    vLightPos = uLightViewProj * world;
    gl_Position = uViewProj * world;
}
)";

const char* kMeshFs = R"(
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
in vec3 vNormal;
in vec2 vUv;
in vec4 vLightPos;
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
    if (uCutoff >= 0.0 && base.a < uCutoff) discard;
    if (uLit == 1) {
        vec3 n = normalize(vNormal);
        float ndl = max(dot(n, -uLightDir), 0.0);
        float shadow = uShadowMode > 0 ? mix(1.0, ShadowFactor(ndl), uShadowStrength) : 1.0;
        vec3 ambient = uAmbient * (0.8 + 0.2 * n.y);
        base.rgb *= ambient + uLightColor * ndl * shadow;
    }
    oColor = base;
}
)";

const char* kDepthVs = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uLightViewProj;
uniform mat4 uModel;
void main() { gl_Position = uLightViewProj * uModel * vec4(aPos, 1.0); }
)";

const char* kDepthFs = R"(
out vec4 oColor;
void main() { oColor = vec4(1.0); }
)";

// Inverted hull: back faces pushed out along the smoothed normal by a width in pixels.
const char* kOutlineVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 3) in vec3 aSmooth;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform vec2 uViewport;
uniform float uWidth;
void main() {
    vec4 clip = uViewProj * uModel * vec4(aPos, 1.0);
    vec4 clipN = uViewProj * vec4(mat3(uModel) * aSmooth, 0.0);
    vec2 dir = clipN.xy;
    float len = length(dir);
    if (len > 1e-6) clip.xy += dir / len * uWidth * 2.0 / uViewport * clip.w;
    gl_Position = clip;
}
)";

const char* kColorFs = R"(
uniform vec4 uColor;
out vec4 oColor;
void main() { oColor = uColor; }
)";

// Quads and lines of DrawList2D, particles and gizmo lines.
const char* kSpriteVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMvp;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uMvp * vec4(aPos, 1.0);
}
)";

const char* kSpriteFs = R"(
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
)";

// ---------------------------------------------------------------------------------------------

struct Program {
    GLuint id = 0;
    std::unordered_map<std::string, GLint> uniforms;
    GLint U(const char* name) {
        auto it = uniforms.find(name);
        if (it != uniforms.end()) return it->second;
        const GLint loc = glGetUniformLocation(id, name);
        uniforms.emplace(name, loc);
        return loc;
    }
};

struct GpuMesh {
    uint32_t generation = 0;
    uint32_t version = 0;
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
};

struct GpuTexture {
    uint32_t generation = 0;
    uint64_t version = 0;
    GLuint id = 0;
};

struct DrawItem {
    MeshRenderer* renderer;
    Mesh* mesh;
    Material* material;
    glm::mat4 model;
    int queue;
    float distance;
};

// Blend-mode numbers of materials to GL factors.
GLenum BlendFactor(int mode) {
    switch (mode) {
        case 0:
            return GL_ZERO;
        case 1:
            return GL_ONE;
        case 2:
            return GL_DST_COLOR;
        case 3:
            return GL_SRC_COLOR;
        case 4:
            return GL_ONE_MINUS_DST_COLOR;
        case 5:
            return GL_SRC_ALPHA;
        case 6:
            return GL_ONE_MINUS_SRC_COLOR;
        case 7:
            return GL_DST_ALPHA;
        case 8:
            return GL_ONE_MINUS_DST_ALPHA;
        case 9:
            return GL_SRC_ALPHA_SATURATE;
        case 10:
            return GL_ONE_MINUS_SRC_ALPHA;
    }
    return GL_ONE;
}

// An int or float material property, or the fallback.
int IntProperty(const Material& m, const char* name, int fallback) {
    auto i = m.Ints().find(name);
    if (i != m.Ints().end()) return i->second;
    auto f = m.Floats().find(name);
    if (f != m.Floats().end()) return static_cast<int>(std::lround(f->second));
    return fallback;
}

int QueueOf(const Material& m) {
    return m.renderQueue < 0 ? Material::kQueueGeometry : m.renderQueue;
}

bool IsUnlit(const Material& m) {
    return m.shader.rfind("Unlit", 0) == 0 || m.shader.rfind("UI", 0) == 0 ||
           m.shader.rfind("Sprites", 0) == 0;
}

constexpr int kShadowSize = 1024;
constexpr int kTransparentQueue = 2500;

}  // namespace

// ---------------------------------------------------------------------------------------------

struct GlRenderer::Impl {
    engine::Engine& engine;
    int width = 0, height = 0;
    bool ok = false;
    bool es = false;
    std::string header;
    Program mesh, depth, outline, sprite;
    std::unordered_map<uint32_t, GpuMesh> meshes;       // by Mesh handle index
    std::unordered_map<uint32_t, GpuTexture> textures;  // by Texture handle index
    GLuint whiteTexture = 0;
    GLuint dummyShadow = 0;
    GLuint shadowTexture = 0, shadowFbo = 0;
    GLuint dynVao = 0, dynVbo = 0, dynIbo = 0;  // streamed Vertex2D data
    std::function<void()> imguiNewFrame;
    bool imgui = false;
    int drawCalls = 0;
    int64_t lastSweepFrame = 0;
    // The last scene's camera (for gizmos and world passes drawn later in the frame).
    bool haveCamera = false;
    glm::mat4 viewProj{1.0f};
    glm::vec3 cameraPos{0.0f}, cameraRight{1, 0, 0}, cameraUp{0, 1, 0}, cameraForward{0, 0, 1};
    // Light of the frame.
    glm::mat4 lightViewProj{1.0f};
    int shadowMode = 0;
    std::map<std::string, int> errorsLogged;
    // Per-frame scratch, kept here so their storage is reused from frame to frame.
    std::vector<DrawItem> drawItems;
    DrawList2D worldList, overlayList;

    explicit Impl(engine::Engine& e) : engine(e) {}

    bool Build(Program& p, const char* vs, const char* fs, const char* name) {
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
        const GLuint v = compile(GL_VERTEX_SHADER, vs), f = compile(GL_FRAGMENT_SHADER, fs);
        if (!v || !f) return false;
        p.id = glCreateProgram();
        glAttachShader(p.id, v);
        glAttachShader(p.id, f);
        glLinkProgram(p.id);
        glDeleteShader(v);
        glDeleteShader(f);
        GLint linked = 0;
        glGetProgramiv(p.id, GL_LINK_STATUS, &linked);
        if (!linked) {
            char log[2048] = {};
            glGetProgramInfoLog(p.id, sizeof log, nullptr, log);
            Log::Error(fmt::format("Renderer: shader program '{}' does not link: {}", name, log));
            return false;
        }
        return true;
    }

    void CheckErrors(const char* where) {
        for (GLenum err = glGetError(); err != GL_NO_ERROR; err = glGetError()) {
            const std::string key = fmt::format("{}:{}", where, err);
            if (errorsLogged[key]++ == 0)
                Log::Warning(fmt::format("Renderer: GL error 0x{:x} in {}", err, where));
        }
    }

    // --- Resources ---------------------------------------------------------------------------

    GpuMesh* Upload(const Mesh& m) {
        GpuMesh& g = meshes[m.HandleIndex()];
        if (g.vao && g.generation == m.HandleGeneration() && g.version == m.Version()) return &g;
        if (!g.vao) {
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(1, &g.vbo);
            glGenBuffers(1, &g.ibo);
        }
        g.generation = m.HandleGeneration();
        g.version = m.Version();
        const auto& v = m.Vertices();
        const auto& n = m.Normals();
        const auto& uv = m.Uv();
        // Smoothed normals (averaged over vertices that share a position) let outlines of
        // hard-edged meshes stay closed at the corners.
        std::map<std::tuple<int, int, int>, glm::vec3> byPosition;
        auto key = [](const glm::vec3& p) {
            return std::make_tuple(static_cast<int>(std::lround(p.x * 1e4f)),
                                   static_cast<int>(std::lround(p.y * 1e4f)),
                                   static_cast<int>(std::lround(p.z * 1e4f)));
        };
        for (size_t i = 0; i < v.size(); ++i) byPosition[key(v[i])] += i < n.size() ? n[i] : glm::vec3(0);
        std::vector<float> data;
        data.reserve(v.size() * 11);
        for (size_t i = 0; i < v.size(); ++i) {
            const glm::vec3 nn = i < n.size() ? n[i] : glm::vec3(0, 1, 0);
            const glm::vec2 t = i < uv.size() ? uv[i] : glm::vec2(0);
            glm::vec3 s = byPosition[key(v[i])];
            s = glm::length(s) > 1e-6f ? glm::normalize(s) : nn;
            data.insert(data.end(), {v[i].x, v[i].y, v[i].z, nn.x, nn.y, nn.z, t.x, t.y, s.x, s.y, s.z});
        }
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                     GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(m.Triangles().size() * sizeof(uint32_t)), m.Triangles().data(),
                     GL_STATIC_DRAW);
        const GLsizei stride = 11 * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
        glBindVertexArray(0);
        g.indexCount = static_cast<GLsizei>(m.Triangles().size());
        return &g;
    }

    GLuint TextureId(const Texture* t) {
        if (!t || t->Width() <= 0 || t->Height() <= 0) return whiteTexture;
        GpuTexture& g = textures[t->HandleIndex()];
        if (g.id && g.generation == t->HandleGeneration() && g.version == t->Version()) return g.id;
        if (!g.id) glGenTextures(1, &g.id);
        g.generation = t->HandleGeneration();
        g.version = t->Version();
        // Our uv has v = 0 at the bottom of the image; GL's first row is t = 0: upload bottom up.
        const int w = t->Width(), h = t->Height();
        std::vector<uint8_t> flipped(t->Pixels().size());
        for (int y = 0; y < h; ++y)
            std::memcpy(&flipped[static_cast<size_t>(y) * w * 4],
                        &t->Pixels()[static_cast<size_t>(h - 1 - y) * w * 4], static_cast<size_t>(w) * 4);
        glBindTexture(GL_TEXTURE_2D, g.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
        const bool mips = t->filter == TextureFilter::Trilinear;
        if (mips) glGenerateMipmap(GL_TEXTURE_2D);
        const GLint mag = t->filter == TextureFilter::Point ? GL_NEAREST : GL_LINEAR;
        const GLint min = t->filter == TextureFilter::Point ? GL_NEAREST
                          : mips                            ? GL_LINEAR_MIPMAP_LINEAR
                                                            : GL_LINEAR;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
        const GLint wrap = t->wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        return g.id;
    }

    // Frees GPU copies of meshes and textures that no longer exist (every few seconds).
    void Sweep() {
        const int64_t frame = engine.Time().frameCount;
        if (frame - lastSweepFrame < 300) return;
        lastSweepFrame = frame;
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (!Object::Resolve(it->first, it->second.generation)) {
                glDeleteVertexArrays(1, &it->second.vao);
                glDeleteBuffers(1, &it->second.vbo);
                glDeleteBuffers(1, &it->second.ibo);
                it = meshes.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = textures.begin(); it != textures.end();) {
            if (!Object::Resolve(it->first, it->second.generation)) {
                glDeleteTextures(1, &it->second.id);
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
    }

    void EnsureShadowMap() {
        if (shadowTexture) return;
        glGenTextures(1, &shadowTexture);
        glBindTexture(GL_TEXTURE_2D, shadowTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &shadowFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Log::Warning("Renderer: the shadow map framebuffer is incomplete; shadows may be missing");
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    // Streams Vertex2D data and draws it with the sprite program.
    void DrawVertices(const std::vector<Vertex2D>& vertices, const std::vector<uint32_t>& indices,
                      GLenum mode, uint32_t first, uint32_t count) {
        glBindVertexArray(dynVao);
        glBindBuffer(GL_ARRAY_BUFFER, dynVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex2D)),
                     vertices.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynIbo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                     indices.data(), GL_STREAM_DRAW);
        glDrawElements(mode, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(first) * sizeof(uint32_t)));
        ++drawCalls;
    }

    void DrawList(const DrawList2D& list, const glm::mat4& projection, bool useScissor) {
        if (list.Commands().empty()) return;
        glUseProgram(sprite.id);
        glUniform1i(sprite.U("uTex"), 0);
        glUniform1i(sprite.U("uDisc"), 0);
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(dynVao);
        glBindBuffer(GL_ARRAY_BUFFER, dynVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.Vertices().size() * sizeof(Vertex2D)),
                     list.Vertices().data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynIbo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(list.Indices().size() * sizeof(uint32_t)), list.Indices().data(),
                     GL_STREAM_DRAW);
        for (const DrawCommand2D& cmd : list.Commands()) {
            if (cmd.indexCount == 0) continue;
            if (useScissor && cmd.scissor) {
                if (cmd.scissorRect.z <= 0 || cmd.scissorRect.w <= 0) continue;
                glEnable(GL_SCISSOR_TEST);
                glScissor(static_cast<GLint>(std::floor(cmd.scissorRect.x)),
                          static_cast<GLint>(std::floor(cmd.scissorRect.y)),
                          static_cast<GLsizei>(std::ceil(cmd.scissorRect.z)),
                          static_cast<GLsizei>(std::ceil(cmd.scissorRect.w)));
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
            const glm::mat4 mvp = projection * cmd.matrix;
            glUniformMatrix4fv(sprite.U("uMvp"), 1, GL_FALSE, glm::value_ptr(mvp));
            glBindTexture(GL_TEXTURE_2D, TextureId(cmd.texture));
            glDrawElements(
                GL_TRIANGLES, static_cast<GLsizei>(cmd.indexCount), GL_UNSIGNED_INT,
                reinterpret_cast<void*>(static_cast<uintptr_t>(cmd.firstIndex) * sizeof(uint32_t)));
            ++drawCalls;
        }
        glDisable(GL_SCISSOR_TEST);
    }

    // --- Scene -------------------------------------------------------------------------------

    void SetupLight(RenderSystem& system, const std::vector<DrawItem>& items) {
        DirectionalLight* light = system.MainLight();
        shadowMode = 0;
        glUseProgram(mesh.id);
        const Color amb = system.ambientColor;
        glUniform3f(mesh.U("uAmbient"), amb.r, amb.g, amb.b);
        if (!light) {
            // No light: surfaces show their colour as if lit head-on by white.
            glUniform3f(mesh.U("uLightDir"), cameraForward.x, cameraForward.y, cameraForward.z);
            glUniform3f(mesh.U("uLightColor"), 1.0f - amb.r, 1.0f - amb.g, 1.0f - amb.b);
            return;
        }
        const glm::vec3 dir = glm::normalize(light->Direction());
        const Color c = light->color;
        glUniform3f(mesh.U("uLightDir"), dir.x, dir.y, dir.z);
        glUniform3f(mesh.U("uLightColor"), c.r * light->intensity, c.g * light->intensity,
                    c.b * light->intensity);
        if (light->shadows == LightShadows::None) return;

        // Fit an orthographic light frustum around everything drawn.
        bool any = false;
        glm::vec3 lo(0.0f), hi(0.0f);
        for (const DrawItem& it : items) {
            const Bounds b = it.renderer->WorldBounds();
            if (!any) lo = b.Min(), hi = b.Max(), any = true;
            lo = glm::min(lo, b.Min());
            hi = glm::max(hi, b.Max());
        }
        if (!any) return;
        const glm::vec3 centre = (lo + hi) * 0.5f;
        const float radius = std::max(glm::length(hi - lo) * 0.5f, 0.5f);
        const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
        const glm::mat4 view = glm::lookAt(centre - dir * radius * 2.0f, centre, up);
        const glm::mat4 proj = glm::ortho(-radius, radius, -radius, radius, radius * 0.5f, radius * 3.5f);
        lightViewProj = proj * view;
        shadowMode = light->shadows == LightShadows::Hard ? 1 : 2;

        EnsureShadowMap();
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glViewport(0, 0, kShadowSize, kShadowSize);
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_CULL_FACE);  // flat shapes cast too
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 2.0f);
        glUseProgram(depth.id);
        glUniformMatrix4fv(depth.U("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj));
        for (const DrawItem& it : items) {
            if (!it.renderer->castShadows || it.queue > kTransparentQueue) continue;
            GpuMesh* g = Upload(*it.mesh);
            glUniformMatrix4fv(depth.U("uModel"), 1, GL_FALSE, glm::value_ptr(it.model));
            glBindVertexArray(g->vao);
            glDrawElements(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr);
            ++drawCalls;
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
    }

    void DrawMesh(const DrawItem& it) {
        const Material& m = *it.material;
        const bool transparent = it.queue > kTransparentQueue;
        const int src = IntProperty(m, "_SrcBlend", transparent ? 5 : 1);
        const int dst = IntProperty(m, "_DstBlend", transparent ? 10 : 0);
        const int zwrite = IntProperty(m, "_ZWrite", transparent ? 0 : 1);
        const int cull = IntProperty(m, "_Cull", 2);
        if (src == 1 && dst == 0) {
            glDisable(GL_BLEND);
        } else {
            glEnable(GL_BLEND);
            glBlendFunc(BlendFactor(src), BlendFactor(dst));
        }
        glDepthMask(zwrite != 0 ? GL_TRUE : GL_FALSE);
        if (cull == 0) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glCullFace(cull == 1 ? GL_FRONT : GL_BACK);
        }
        GpuMesh* g = Upload(*it.mesh);
        glUniformMatrix4fv(mesh.U("uModel"), 1, GL_FALSE, glm::value_ptr(it.model));
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(it.model)));
        glUniformMatrix3fv(mesh.U("uNormalMatrix"), 1, GL_FALSE, glm::value_ptr(normalMatrix));
        glUniform4f(mesh.U("uColor"), m.color.r, m.color.g, m.color.b, m.color.a);
        glUniform4f(mesh.U("uUvST"), m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x,
                    m.mainTextureOffset.y);
        glUniform1i(mesh.U("uLit"), IsUnlit(m) ? 0 : 1);
        glUniform1i(mesh.U("uShadowMode"), it.renderer->receiveShadows ? shadowMode : 0);
        glUniform1f(mesh.U("uCutoff"),
                    m.IsKeywordEnabled("_ALPHATEST_ON") ? m.GetFloat("_Cutoff", 0.5f) : -1.0f);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, TextureId(m.mainTexture.Get()));
        glBindVertexArray(g->vao);
        glDrawElements(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr);
        ++drawCalls;
    }

    void DrawOutlines(RenderSystem& system) {
        if (system.Outlines().empty()) return;
        glUseProgram(outline.id);
        glUniformMatrix4fv(outline.U("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniform2f(outline.U("uViewport"), static_cast<float>(width), static_cast<float>(height));
        glEnable(GL_CULL_FACE);
        glCullFace(GL_FRONT);
        glDepthMask(GL_TRUE);
        for (Outline* o : system.Outlines()) {
            const Color c = o->outlineColor;
            if (c.a <= 0.0f || o->outlineWidth <= 0.0f) continue;
            if (c.a < 1.0f) {
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            } else {
                glDisable(GL_BLEND);
            }
            glUniform4f(outline.U("uColor"), c.r, c.g, c.b, c.a);
            glUniform1f(outline.U("uWidth"), o->outlineWidth);
            for (MeshRenderer* r : o->GetComponentsInChildren<MeshRenderer>()) {
                Mesh* m = r->IsActiveAndEnabled() ? r->GetMesh() : nullptr;
                if (!m || m->TriangleCount() == 0) continue;
                GpuMesh* g = Upload(*m);
                glUniformMatrix4fv(outline.U("uModel"), 1, GL_FALSE,
                                   glm::value_ptr(r->transform()->LocalToWorldMatrix()));
                glBindVertexArray(g->vao);
                glDrawElements(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr);
                ++drawCalls;
            }
        }
        glCullFace(GL_BACK);
    }

    void DrawParticles(RenderSystem& system) {
        std::vector<Vertex2D> v;
        std::vector<uint32_t> idx;
        for (ParticleSystem* ps : system.ParticleSystems())
            for (const ParticleSystem::Particle& p : ps->Particles()) {
                const glm::vec3 r = cameraRight * (p.size * 0.5f), u = cameraUp * (p.size * 0.5f);
                const uint32_t base = static_cast<uint32_t>(v.size());
                v.push_back({p.position - r - u, {0, 0}, p.color});
                v.push_back({p.position + r - u, {1, 0}, p.color});
                v.push_back({p.position + r + u, {1, 1}, p.color});
                v.push_back({p.position - r + u, {0, 1}, p.color});
                idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
            }
        if (idx.empty()) return;
        glUseProgram(sprite.id);
        glUniformMatrix4fv(sprite.U("uMvp"), 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniform1i(sprite.U("uDisc"), 1);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        DrawVertices(v, idx, GL_TRIANGLES, 0, static_cast<uint32_t>(idx.size()));
        glUniform1i(sprite.U("uDisc"), 0);
    }

    void DrawGizmos() {
        GizmoSystem& gizmos = engine.GetSystem<GizmoSystem>();
        gizmos.CollectFromScene();
        const auto& cmds = gizmos.recording;
        if (cmds.empty()) return;
        std::vector<Vertex2D> lines;
        std::vector<uint32_t> lineIdx;
        auto line = [&](const glm::mat4& m, glm::vec3 a, glm::vec3 b, const Color& c) {
            const uint32_t base = static_cast<uint32_t>(lines.size());
            lines.push_back({glm::vec3(m * glm::vec4(a, 1)), {0, 0}, c});
            lines.push_back({glm::vec3(m * glm::vec4(b, 1)), {0, 0}, c});
            lineIdx.insert(lineIdx.end(), {base, base + 1});
        };
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        // Solid shapes first, lines over them.
        glUseProgram(mesh.id);
        glUniformMatrix4fv(mesh.U("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniform1i(mesh.U("uLit"), 0);
        glUniform1i(mesh.U("uShadowMode"), 0);
        glUniform1f(mesh.U("uCutoff"), -1.0f);
        glUniform4f(mesh.U("uUvST"), 1, 1, 0, 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, whiteTexture);
        for (const GizmoCommand& g : cmds) {
            if (g.shape == GizmoShape::Cube || g.shape == GizmoShape::Sphere) {
                const bool cube = g.shape == GizmoShape::Cube;
                Mesh* m = PrimitiveMeshes::Shared(engine, cube ? PrimitiveType::Cube : PrimitiveType::Sphere);
                const glm::vec3 scale = cube ? g.b : glm::vec3(g.b.x * 2.0f);
                const glm::mat4 model = glm::scale(glm::translate(g.matrix, g.a), scale);
                GpuMesh* gm = Upload(*m);
                glUniformMatrix4fv(mesh.U("uModel"), 1, GL_FALSE, glm::value_ptr(model));
                glUniform4f(mesh.U("uColor"), g.color.r, g.color.g, g.color.b, g.color.a);
                glBindVertexArray(gm->vao);
                glDrawElements(GL_TRIANGLES, gm->indexCount, GL_UNSIGNED_INT, nullptr);
                ++drawCalls;
            } else if (g.shape == GizmoShape::Line) {
                line(g.matrix, g.a, g.b, g.color);
            } else if (g.shape == GizmoShape::WireCube) {
                const glm::vec3 h = g.b * 0.5f;
                for (int axis = 0; axis < 3; ++axis)
                    for (int s = 0; s < 4; ++s) {
                        glm::vec3 a = -h, b;
                        const int o1 = (axis + 1) % 3, o2 = (axis + 2) % 3;
                        a[o1] = (s & 1) ? h[o1] : -h[o1];
                        a[o2] = (s & 2) ? h[o2] : -h[o2];
                        b = a;
                        b[axis] = h[axis];
                        line(g.matrix, g.a + a, g.a + b, g.color);
                    }
            } else if (g.shape == GizmoShape::WireSphere) {
                constexpr int seg = 32;
                for (int plane = 0; plane < 3; ++plane)
                    for (int i = 0; i < seg; ++i) {
                        auto at = [&](int k) {
                            const float t = glm::two_pi<float>() * static_cast<float>(k) / seg;
                            glm::vec3 p(0.0f);
                            p[plane] = std::cos(t) * g.b.x;
                            p[(plane + 1) % 3] = std::sin(t) * g.b.x;
                            return g.a + p;
                        };
                        line(g.matrix, at(i), at(i + 1), g.color);
                    }
            }
        }
        if (!lineIdx.empty()) {
            glUseProgram(sprite.id);
            glUniformMatrix4fv(sprite.U("uMvp"), 1, GL_FALSE, glm::value_ptr(viewProj));
            glUniform1i(sprite.U("uDisc"), 0);
            glBindTexture(GL_TEXTURE_2D, whiteTexture);
            DrawVertices(lines, lineIdx, GL_LINES, 0, static_cast<uint32_t>(lineIdx.size()));
        }
    }
};

// ---------------------------------------------------------------------------------------------

GlRenderer::GlRenderer(engine::Engine& engine, int width, int height)
    : impl_(std::make_unique<Impl>(engine)) {
    Impl& d = *impl_;
    d.width = width;
    d.height = height;
    d.es = NESTWORK_GL_IS_ES();
    d.header = d.es ? "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n"
                    : "#version 330 core\n";
    d.ok = d.Build(d.mesh, kMeshVs, kMeshFs, "mesh") && d.Build(d.depth, kDepthVs, kDepthFs, "depth") &&
           d.Build(d.outline, kOutlineVs, kColorFs, "outline") &&
           d.Build(d.sprite, kSpriteVs, kSpriteFs, "sprite");
    if (!d.ok) return;

    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &d.whiteTexture);
    glBindTexture(GL_TEXTURE_2D, d.whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // A 1 x 1 depth texture keeps the shadow sampler valid while no shadow map exists.
    const uint32_t far = 0xFFFFFFFFu;
    glGenTextures(1, &d.dummyShadow);
    glBindTexture(GL_TEXTURE_2D, d.dummyShadow);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 1, 1, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, &far);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);

    glGenVertexArrays(1, &d.dynVao);
    glGenBuffers(1, &d.dynVbo);
    glGenBuffers(1, &d.dynIbo);
    glBindVertexArray(d.dynVao);
    glBindBuffer(GL_ARRAY_BUFFER, d.dynVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, d.dynIbo);
    const GLsizei stride = sizeof(Vertex2D);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex2D, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex2D, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex2D, color)));
    glBindVertexArray(0);

    glUseProgram(d.mesh.id);
    glUniform1i(d.mesh.U("uTex"), 0);
    glUniform1i(d.mesh.U("uShadow"), 1);
    glUniform1f(d.mesh.U("uShadowTexel"), 1.0f / kShadowSize);
    glUseProgram(0);
    d.CheckErrors("start-up");
}

GlRenderer::~GlRenderer() {
    Impl& d = *impl_;
#if NESTWORK_HAS_IMGUI
    if (d.imgui) ImGui_ImplOpenGL3_Shutdown();
#endif
    for (auto& [k, g] : d.meshes) {
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(1, &g.vbo);
        glDeleteBuffers(1, &g.ibo);
    }
    for (auto& [k, t] : d.textures) glDeleteTextures(1, &t.id);
    const GLuint textures[] = {d.whiteTexture, d.dummyShadow, d.shadowTexture};
    glDeleteTextures(3, textures);
    if (d.shadowFbo) glDeleteFramebuffers(1, &d.shadowFbo);
    glDeleteVertexArrays(1, &d.dynVao);
    glDeleteBuffers(1, &d.dynVbo);
    glDeleteBuffers(1, &d.dynIbo);
    for (Program* p : {&d.mesh, &d.depth, &d.outline, &d.sprite})
        if (p->id) glDeleteProgram(p->id);
}

bool GlRenderer::Ok() const {
    return impl_->ok;
}
const char* GlRenderer::VersionString() const {
    return reinterpret_cast<const char*>(glGetString(GL_VERSION));
}

void GlRenderer::Resize(int width, int height) {
    impl_->width = width;
    impl_->height = height;
}
int GlRenderer::Width() const {
    return impl_->width;
}
int GlRenderer::Height() const {
    return impl_->height;
}
int GlRenderer::DrawCalls() const {
    return impl_->drawCalls;
}

void GlRenderer::EnableImGui(std::function<void()> newFrame) {
    Impl& d = *impl_;
#if NESTWORK_HAS_IMGUI
    if (d.imgui || !ImGui::GetCurrentContext()) return;
    d.imgui = ImGui_ImplOpenGL3_Init(d.es ? "#version 300 es" : "#version 330 core");
    d.imguiNewFrame = std::move(newFrame);
#else
    (void)d;
    (void)newFrame;
#endif
}

void GlRenderer::RenderScene(RenderSystem& system, Camera* camera) {
    Impl& d = *impl_;
    d.drawCalls = 0;
    if (!d.ok) return;
    d.Sweep();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, d.width, d.height);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    const Color bg = camera ? camera->backgroundColor : Color::Black();
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    d.haveCamera = camera != nullptr;
    if (!camera) return;

    const Transform* ct = camera->transform();
    d.viewProj = camera->ProjectionMatrix() * camera->ViewMatrix();
    d.cameraPos = ct->Position();
    d.cameraRight = ct->Right();
    d.cameraUp = ct->Up();
    d.cameraForward = ct->Forward();

    // What to draw, in order.
    std::vector<DrawItem>& items = d.drawItems;
    items.clear();
    for (MeshRenderer* r : system.Renderers()) {
        Mesh* m = r->GetMesh();
        if (!m || m->TriangleCount() == 0) continue;
        Material* mat = r->DrawnMaterial();
        const glm::mat4& model = r->transform()->LocalToWorldMatrix();
        const float dist = glm::dot(glm::vec3(model[3]) - d.cameraPos, d.cameraForward);
        items.push_back({r, m, mat, model, QueueOf(*mat), dist});
    }
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.queue > kTransparentQueue) return a.distance > b.distance;  // back to front
        return a.distance < b.distance;                                   // front to back
    });

    d.SetupLight(system, items);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, d.shadowMode > 0 ? d.shadowTexture : d.dummyShadow);
    glActiveTexture(GL_TEXTURE0);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // The camera's view matrix mirrors (see Camera.h): outward faces arrive clockwise.
    glFrontFace(GL_CW);
    glUseProgram(d.mesh.id);
    glUniformMatrix4fv(d.mesh.U("uViewProj"), 1, GL_FALSE, glm::value_ptr(d.viewProj));
    glUniformMatrix4fv(d.mesh.U("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(d.lightViewProj));
    glUniform1f(d.mesh.U("uShadowStrength"), system.MainLight() ? system.MainLight()->shadowStrength : 0.0f);

    size_t i = 0;
    for (; i < items.size() && items[i].queue <= kTransparentQueue; ++i) d.DrawMesh(items[i]);
    d.DrawOutlines(system);
    glUseProgram(d.mesh.id);
    for (; i < items.size(); ++i) d.DrawMesh(items[i]);
    d.DrawParticles(system);

    // World passes: labels and texts placed in the world.
    if (!system.WorldPasses().empty()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        DrawList2D& list = d.worldList;
        for (const RenderSystem::Pass& p : system.WorldPasses()) {
            list.Clear();
            p.list(list);
            d.DrawList(list, d.viewProj, false);
        }
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    d.CheckErrors("scene");
}

void GlRenderer::RenderOverlay(RenderSystem& system) {
    Impl& d = *impl_;
    if (!d.ok) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, d.width, d.height);
    const bool dev = d.engine.Options().developmentMode || d.engine.Application().isEditor;
    if (dev && d.haveCamera) d.DrawGizmos();

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const glm::mat4 screen =
        glm::ortho(0.0f, static_cast<float>(d.width), 0.0f, static_cast<float>(d.height), -1.0f, 1.0f);
    DrawList2D& list = d.overlayList;
    for (const RenderSystem::Pass& p : system.Passes2D()) {
        list.Clear();
        p.list(list);
        d.DrawList(list, screen, true);
    }
    d.CheckErrors("2D passes");

#if NESTWORK_HAS_IMGUI
    if (d.imgui && d.imguiNewFrame && !system.ImGuiPasses().empty()) {
        d.imguiNewFrame();
        ImGui_ImplOpenGL3_NewFrame();
        ImGui::NewFrame();
        for (const RenderSystem::Pass& p : system.ImGuiPasses()) p.imgui();
        ImGui::Render();
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
        // The GLES backend leaves an error behind (see DEPENDENCIES.md): drop what ImGui left.
        while (glGetError() != GL_NO_ERROR) {
        }
    }
#endif
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

bool GlRenderer::ReadPixels(int& width, int& height, std::vector<unsigned char>& rgba) {
    Impl& d = *impl_;
    width = d.width;
    height = d.height;
    rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    if (!d.ok || width <= 0 || height <= 0) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<unsigned char> raw(rgba.size());
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    // GL's first row is the bottom one.
    const size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y) std::memcpy(&rgba[y * row], &raw[(height - 1 - y) * row], row);
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    d.CheckErrors("read pixels");
    return true;
}

}  // namespace engine
