#include "engine/render/gl/MeshPass.h"

#include <cmath>
#include <glm/gtc/type_ptr.hpp>

#include "engine/assets/Material.h"
#include "engine/assets/Texture.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkinnedMesh.h"
#include "engine/render/gl/ShaderSources.h"
#include "engine/render/gl/ShadowPass.h"

namespace engine::gl {
namespace {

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

bool IsUnlit(const Material& m) {
    return m.shader.rfind("Unlit", 0) == 0 || m.shader.rfind("UI", 0) == 0 ||
           m.shader.rfind("Sprites", 0) == 0;
}

}  // namespace

bool MeshPass::Build(const std::string& header) {
    if (!_program.Build(header, shaders::kMeshVert, shaders::kMeshFrag, "mesh")) return false;
    _program.Use();
    glUniform1i(_program.U("uTex"), 0);
    glUniform1i(_program.U("uShadow"), 1);
    glUniform1i(_program.U("uEmissionMap"), 2);
    glUniform1f(_program.U("uShadowTexel"), 1.0f / ShadowPass::MAP_SIZE);
    glUseProgram(0);
    return true;
}

void MeshPass::SetLight(const RenderSystem& system, const FrameState& frame) {
    DirectionalLight* light = system.MainLight();
    _program.Use();
    const Color amb = system.ambientColor;
    glUniform3f(_program.U("uAmbient"), amb.r, amb.g, amb.b);
    if (!light) {
        // No light: surfaces show their colour as if lit head-on by white.
        glUniform3f(_program.U("uLightDir"), frame.cameraForward.x, frame.cameraForward.y,
                    frame.cameraForward.z);
        glUniform3f(_program.U("uLightColor"), 1.0f - amb.r, 1.0f - amb.g, 1.0f - amb.b);
        return;
    }
    const glm::vec3 dir = glm::normalize(light->Direction());
    const Color c = light->color;
    glUniform3f(_program.U("uLightDir"), dir.x, dir.y, dir.z);
    glUniform3f(_program.U("uLightColor"), c.r * light->intensity, c.g * light->intensity,
                c.b * light->intensity);
}

void MeshPass::Begin(const FrameState& frame, const ShadowPass& shadow, float shadowStrength) {
    _program.Use();
    glUniformMatrix4fv(_program.U("uViewProj"), 1, GL_FALSE, glm::value_ptr(frame.viewProj));
    glUniformMatrix4fv(_program.U("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(shadow.LightViewProj()));
    glUniform1f(_program.U("uShadowStrength"), shadowStrength);
    glVertexAttrib4f(COLOR_ATTRIBUTE, 1.0f, 1.0f, 1.0f, 1.0f);  // meshes without vertex colours
    glUniform1i(_program.U("uSkinned"), 0);
    _skinned = false;
}

void MeshPass::Draw(const DrawItem& it, int shadowMode, ResourceCache& resources, FrameState& frame) {
    GpuMesh* g = Prepare(it, shadowMode, resources);
    glUniform1i(_program.U("uInstanced"), 0);
    glUniformMatrix4fv(_program.U("uModel"), 1, GL_FALSE, glm::value_ptr(it.model));
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(it.model)));
    glUniformMatrix3fv(_program.U("uNormalMatrix"), 1, GL_FALSE, glm::value_ptr(normalMatrix));
    Skin(_program, it, _skinned, _joints);
    g->Draw(frame);
}

void MeshPass::Skin(ShaderProgram& program, const DrawItem& it, bool& skinnedNow, std::vector<glm::mat4>& joints) {
    const SkinnedMesh* skin = it.renderer->Skin();
    const bool skinned = skin && it.mesh->IsSkinned();
    if (skinned) {
        skin->JointMatrices(it.model, *it.mesh, joints);
        glUniformMatrix4fv(program.U("uJoints"), static_cast<GLsizei>(joints.size()), GL_FALSE,
                           glm::value_ptr(joints.front()));
    }
    // Rigid meshes leave the flag as it was: nothing is set for them while nothing is skinned.
    if (skinned != skinnedNow) {
        glUniform1i(program.U("uSkinned"), skinned ? 1 : 0);
        skinnedNow = skinned;
    }
}

void MeshPass::DrawBatch(const std::vector<DrawItem>& items, const InstanceBatches& batches,
                         const gl::DrawRun& run, int shadowMode, ResourceCache& resources,
                         FrameState& frame) {
    const DrawItem& first = items[batches.Order()[run.first]];
    if (!run.instanced) {
        Draw(first, shadowMode, resources, frame);
        return;
    }
    GpuMesh* g = Prepare(first, shadowMode, resources);
    if (_skinned) {  // instanced runs are never skinned
        glUniform1i(_program.U("uSkinned"), 0);
        _skinned = false;
    }
    glUniform1i(_program.U("uInstanced"), 1);
    batches.Bind(run, *g);
    InstanceBatches::DrawInstanced(*g, run.count, frame);
    batches.Unbind(*g);
    glUniform1i(_program.U("uInstanced"), 0);
}

GpuMesh* MeshPass::Prepare(const DrawItem& it, int shadowMode, ResourceCache& resources) {
    const Material& m = *it.material;
    const bool transparent = it.queue > DrawQueue::TRANSPARENT_QUEUE;
    const int src = IntProperty(m, "_SrcBlend", transparent ? 5 : 1);
    const int dst = IntProperty(m, "_DstBlend", transparent ? 10 : 0);
    const int zwrite = IntProperty(m, "_ZWrite", transparent ? 0 : 1);
    if (src == 1 && dst == 0) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        glBlendFunc(BlendFactor(src), BlendFactor(dst));
    }
    glDepthMask(zwrite != 0 ? GL_TRUE : GL_FALSE);
    ApplyCull(m);
    glUniform1i(_program.U("uTwoSided"), IntProperty(m, "_Cull", 2) == 0 ? 1 : 0);
    GpuMesh* g = resources.Upload(*it.mesh);
    glUniform4f(_program.U("uColor"), m.color.r, m.color.g, m.color.b, m.color.a);
    glUniform4f(_program.U("uUvST"), m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x,
                m.mainTextureOffset.y);
    glUniform1i(_program.U("uLit"), IsUnlit(m) ? 0 : 1);
    glUniform1i(_program.U("uShadowMode"), it.renderer->receiveShadows ? shadowMode : 0);
    glUniform1f(_program.U("uCutoff"),
                m.IsKeywordEnabled("_ALPHATEST_ON") ? m.GetFloat("_Cutoff", 0.5f) : -1.0f);
    // Emission: "_EMISSION" with "_EmissionColor" (black by default) x "_EmissionMap" (white).
    const bool emits = m.IsKeywordEnabled("_EMISSION");
    const Color emission = emits ? m.GetColor("_EmissionColor", Color::Black()) : Color::Black();
    glUniform3f(_program.U("uEmission"), emission.r, emission.g, emission.b);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, resources.TextureId(emits ? m.GetTexture("_EmissionMap") : nullptr));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, resources.TextureId(m.mainTexture.Get()));
    return g;
}

void MeshPass::ApplyCull(const Material& material) {
    const int cull = IntProperty(material, "_Cull", 2);
    if (cull == 0) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(cull == 1 ? GL_FRONT : GL_BACK);
    }
}

void MeshPass::BeginFlat(const glm::mat4& viewProj, GLuint whiteTexture) {
    _program.Use();
    glUniform1i(_program.U("uInstanced"), 0);
    glUniformMatrix4fv(_program.U("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform1i(_program.U("uLit"), 0);
    glUniform1i(_program.U("uShadowMode"), 0);
    glUniform1f(_program.U("uCutoff"), -1.0f);
    glUniform4f(_program.U("uUvST"), 1, 1, 0, 0);
    glUniform3f(_program.U("uEmission"), 0, 0, 0);
    glUniform1i(_program.U("uTwoSided"), 0);
    glUniform1i(_program.U("uSkinned"), 0);
    _skinned = false;
    glVertexAttrib4f(COLOR_ATTRIBUTE, 1.0f, 1.0f, 1.0f, 1.0f);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, whiteTexture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, whiteTexture);
}

void MeshPass::DrawFlat(const GpuMesh& mesh, const glm::mat4& model, const Color& color, FrameState& frame) {
    glUniformMatrix4fv(_program.U("uModel"), 1, GL_FALSE, glm::value_ptr(model));
    glUniform4f(_program.U("uColor"), color.r, color.g, color.b, color.a);
    mesh.Draw(frame);
}

}  // namespace engine::gl
