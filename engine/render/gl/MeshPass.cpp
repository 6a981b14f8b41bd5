/*
 * Turns draw items into GL state, uniforms and draw calls, using up to four builds of one shader.
 * SetLight and Begin store the frame's values; Select sends them to a variant the first time it is
 * made current after Begin, since uniforms belong to each program. For an item, Prepare picks the
 * variant, applies the material and uploads the mesh, then Draw or DrawBatch adds the matrices and
 * issues the call. SetLight has to run before Begin, which passes the light to the plain variant
 * at once.
 */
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
    // A number outside 0 to 10 ends up as GL_ONE. The transparent defaults of Prepare, 5 and 10,
    // give source alpha and one minus source alpha.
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
    // Ints win over floats of the same name. A float is rounded, not truncated, so a stored 0.9999
    // reads as 1 and not as 0.
    auto i = m.Ints().find(name);
    if (i != m.Ints().end()) return i->second;
    auto f = m.Floats().find(name);
    if (f != m.Floats().end()) return static_cast<int>(std::lround(f->second));
    return fallback;
}

// rfind from position 0 can match only at the start, so these are case-sensitive prefix tests:
// "UI/Default" counts, "MyUI" does not.
bool IsUnlit(const Material& m) {
    return m.shader.rfind("Unlit", 0) == 0 || m.shader.rfind("UI", 0) == 0 ||
           m.shader.rfind("Sprites", 0) == 0;
}

}  // namespace

bool MeshPass::Build(const std::string& header) {
    _header = header;
    return BuildVariant(PLAIN);
}

bool MeshPass::BuildVariant(int variant) {
    Variant& v = _variants[variant];
    // Set before the build, so a variant that fails is not compiled again for each item that asks
    // for it.
    v.tried = true;
    std::string header = _header;
    if (variant & SKINNED) header += "#define SKINNED\n";
    if (variant & VERTEX_COLORS) header += "#define VERTEX_COLORS\n";
    static const char* const NAMES[VARIANT_COUNT] = {"mesh", "mesh (skinned)", "mesh (vertex colours)",
                                                     "mesh (skinned, vertex colours)"};
    v.ok = v.program.Build(header, shaders::MESH_VERT, shaders::MESH_FRAG, NAMES[variant]);
    if (!v.ok) return false;
    // glUniform writes to the program in use, so Use comes first. The sampler units stay the same
    // from frame to frame and are set just once.
    v.program.Use();
    glUniform1i(v.program.U("uTex"), 0);
    glUniform1i(v.program.U("uShadow"), 1);
    glUniform1i(v.program.U("uEmissionMap"), 2);
    glUniform1f(v.program.U("uShadowTexel"), 1.0f / ShadowPass::MAP_SIZE);
    return true;
}

int MeshPass::VariantOf(const DrawItem& it) {
    int variant = PLAIN;
    // Both halves are needed: a mesh with weights whose renderer has no skin is drawn rigid. The
    // bits combine, so a skinned mesh with colours gives 1 | 2 = 3.
    if (it.renderer->Skin() && it.mesh->IsSkinned()) variant |= SKINNED;
    if (!it.mesh->Colors().empty()) variant |= VERTEX_COLORS;
    return variant;
}

ShaderProgram& MeshPass::Select(int variant) {
    Variant* v = &_variants[variant];
    if (!v->tried) BuildVariant(variant);
    // variant is reset along with v, so that _current names the program really in use; Draw tests
    // it before sending joints.
    if (!v->ok) v = &_variants[PLAIN], variant = PLAIN;  // drawn unbent and uncoloured (logged)
    _current = variant;
    _program = &v->program;
    v->program.Use();
    if (!v->frameSet) {
        v->frameSet = true;
        ShaderProgram& p = v->program;
        glUniform3f(p.U("uAmbient"), _ambient.r, _ambient.g, _ambient.b);
        glUniform3f(p.U("uLightDir"), _lightDir.x, _lightDir.y, _lightDir.z);
        glUniform3f(p.U("uLightColor"), _lightColor.r, _lightColor.g, _lightColor.b);
        glUniformMatrix4fv(p.U("uViewProj"), 1, GL_FALSE, glm::value_ptr(_viewProj));
        glUniformMatrix4fv(p.U("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(_lightViewProj));
        glUniform1f(p.U("uShadowStrength"), _shadowStrength);
        glUniform3f(p.U("uCameraPos"), _cameraPos.x, _cameraPos.y, _cameraPos.z);
        glUniform3f(p.U("uHazeColor"), _hazeColor.x, _hazeColor.y, _hazeColor.z);
        glUniform2f(p.U("uHaze"), _haze.x, _haze.y);
    }
    return v->program;
}

void MeshPass::SetLight(const RenderSystem& system, const FrameState& frame) {
    DirectionalLight* light = system.MainLight();
    const Color amb = system.ambientColor;
    _ambient = {amb.r, amb.g, amb.b};
    if (!light) {
        // No light: surfaces show their colour as if lit head-on by white.
        _lightDir = frame.cameraForward;
        // Ambient and light add up to 1 in each channel: an ambient red of 0.3 leaves 0.7 for the
        // light.
        _lightColor = {1.0f - amb.r, 1.0f - amb.g, 1.0f - amb.b};
        return;
    }
    const Color c = light->color;
    _lightDir = glm::normalize(light->Direction());
    _lightColor = glm::vec3(c.r, c.g, c.b) * light->intensity;
}

void MeshPass::Begin(const FrameState& frame, const ShadowPass& shadow, float shadowStrength) {
    _viewProj = frame.viewProj;
    _lightViewProj = shadow.LightViewProj();
    _shadowStrength = shadowStrength;
    _cameraPos = frame.cameraPos;
    _hazeColor = frame.hazeColor;
    _haze = {frame.hazeStart, frame.hazeEnd};
    // Marks the values held by each program as stale. Select(PLAIN) refreshes the plain one now,
    // the others when an item needs them.
    for (Variant& v : _variants) v.frameSet = false;
    Select(PLAIN);
}

void MeshPass::Resume() {
    _program->Use();
}

void MeshPass::Draw(const DrawItem& it, int shadowMode, ResourceCache& resources, FrameState& frame) {
    GpuMesh* g = Prepare(it, shadowMode, resources);
    ShaderProgram& p = *_program;
    glUniform1i(p.U("uInstanced"), 0);
    glUniformMatrix4fv(p.U("uModel"), 1, GL_FALSE, glm::value_ptr(it.model));
    // The inverse transpose keeps normals perpendicular to the surface under uneven scale: a model
    // scale of (2, 1, 1) becomes (0.5, 1, 1) for normals.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(it.model)));
    glUniformMatrix3fv(p.U("uNormalMatrix"), 1, GL_FALSE, glm::value_ptr(normalMatrix));
    // Tests the variant in use, not the item: a skinned variant that did not build has been
    // replaced by the plain one.
    if (_current & SKINNED) Skin(p, it, _joints);
    g->Draw(frame);
}

void MeshPass::Skin(ShaderProgram& program, const DrawItem& it, std::vector<glm::mat4>& joints) {
    const SkinnedMesh* skin = it.renderer->Skin();
    if (!skin || !it.mesh->IsSkinned()) return;
    skin->JointMatrices(it.model, *it.mesh, joints);
    // front() needs an element, so an empty result sends nothing. joints is the caller's scratch
    // storage, refilled for each skinned item.
    if (joints.empty()) return;
    glUniformMatrix4fv(program.U("uJoints"), static_cast<GLsizei>(joints.size()), GL_FALSE,
                       glm::value_ptr(joints.front()));
}

void MeshPass::DrawBatch(const std::vector<DrawItem>& items, const InstanceBatches& batches,
                         const gl::DrawRun& run, int shadowMode, ResourceCache& resources,
                         FrameState& frame) {
    // The first item stands for the whole run: the others share its mesh, material and shadow
    // flags, so state is set once.
    const DrawItem& first = items[batches.Order()[run.first]];
    if (!run.instanced) {
        Draw(first, shadowMode, resources, frame);
        return;
    }
    GpuMesh* g = Prepare(first, shadowMode, resources);  // instanced runs are never skinned
    glUniform1i(_program->U("uInstanced"), 1);
    batches.Bind(run, *g);
    InstanceBatches::DrawInstanced(*g, run.count, frame);
    // The per-instance attributes live in the mesh's vertex array, which ordinary draws of the
    // same mesh use too, so they are switched off right after the draw.
    batches.Unbind(*g);
    glUniform1i(_program->U("uInstanced"), 0);
}

GpuMesh* MeshPass::Prepare(const DrawItem& it, int shadowMode, ResourceCache& resources) {
    // Nothing is made current when the variant already matches, so the program must still be in
    // use: after another pass has drawn, call Resume first.
    if (const int variant = VariantOf(it); variant != _current) Select(variant);
    ShaderProgram& p = *_program;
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
    glUniform1i(p.U("uTwoSided"), IntProperty(m, "_Cull", 2) == 0 ? 1 : 0);
    GpuMesh* g = resources.Upload(*it.mesh);
    glUniform4f(p.U("uColor"), m.color.r, m.color.g, m.color.b, m.color.a);
    glUniform4f(p.U("uUvST"), m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x,
                m.mainTextureOffset.y);
    glUniform1i(p.U("uLit"), IsUnlit(m) ? 0 : 1);
    glUniform1i(p.U("uShadowMode"), it.renderer->receiveShadows ? shadowMode : 0);
    glUniform1f(p.U("uCutoff"),
                m.IsKeywordEnabled("_ALPHATEST_ON") ? m.GetFloat("_Cutoff", 0.5f) : -1.0f);
    // Emission: "_EMISSION" with "_EmissionColor" (black by default) x "_EmissionMap" (white).
    const bool emits = m.IsKeywordEnabled("_EMISSION");
    const Color emission = emits ? m.GetColor("_EmissionColor", Color::Black()) : Color::Black();
    glUniform3f(p.U("uEmission"), emission.r, emission.g, emission.b);
    // The unit is chosen before TextureId runs, because an upload in there binds its texture to
    // the active unit and could displace the shadow map on unit 1. Unit 0 is left active.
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
    ShaderProgram& p = Select(PLAIN);
    // The cleared flag is read by the next Select. Prepare skips Select while PLAIN is current, so
    // drawing items after flat shapes needs a new Begin.
    _variants[PLAIN].frameSet = false;  // its camera is the one given here now
    glUniform1i(p.U("uInstanced"), 0);
    glUniformMatrix4fv(p.U("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform1i(p.U("uLit"), 0);
    glUniform1i(p.U("uShadowMode"), 0);
    glUniform1f(p.U("uCutoff"), -1.0f);
    glUniform4f(p.U("uUvST"), 1, 1, 0, 0);
    glUniform3f(p.U("uEmission"), 0, 0, 0);
    glUniform2f(p.U("uHaze"), 0, 0);
    glUniform1i(p.U("uTwoSided"), 0);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, whiteTexture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, whiteTexture);
}

void MeshPass::DrawFlat(const GpuMesh& mesh, const glm::mat4& model, const Color& color, FrameState& frame) {
    // Just the matrix and the colour change from shape to shape; the rest stays as BeginFlat set
    // it.
    ShaderProgram& p = *_program;
    glUniformMatrix4fv(p.U("uModel"), 1, GL_FALSE, glm::value_ptr(model));
    glUniform4f(p.U("uColor"), color.r, color.g, color.b, color.a);
    mesh.Draw(frame);
}

}  // namespace engine::gl
