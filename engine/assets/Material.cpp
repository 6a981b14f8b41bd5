/*
 * Keeps a material's named properties in one map per value type, and sends the names "_Color" and
 * "_MainTex" to the public fields so that these two never get a map entry of their own. As the
 * maps are separate, a value set with SetInt is not found by GetFloat. The setters and keyword
 * calls raise version_, so a reader can notice a change by comparing numbers.
 */
#include "engine/assets/Material.h"

#include <algorithm>

namespace engine {
namespace {
const std::string kColor = "_Color";
const std::string kMainTex = "_MainTex";
}  // namespace

void Material::SetFloat(const std::string& name, float value) {
    floats_[name] = value;
    ++version_;
}

float Material::GetFloat(const std::string& name, float fallback) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? fallback : it->second;
}

void Material::SetInt(const std::string& name, int value) {
    ints_[name] = value;
    ++version_;
}

int Material::GetInt(const std::string& name, int fallback) const {
    auto it = ints_.find(name);
    return it == ints_.end() ? fallback : it->second;
}

void Material::SetColor(const std::string& name, const Color& value) {
    if (name == kColor)
        color = value;
    else
        colors_[name] = value;
    ++version_;
}

Color Material::GetColor(const std::string& name, const Color& fallback) const {
    // The main colour has a value at all times, so fallback plays no part for this name.
    if (name == kColor) return color;
    auto it = colors_.find(name);
    return it == colors_.end() ? fallback : it->second;
}

void Material::SetTexture(const std::string& name, Texture* texture) {
    if (name == kMainTex)
        mainTexture = texture;
    else
        textures_[name] = texture;
    ++version_;
}

Texture* Material::GetTexture(const std::string& name) const {
    if (name == kMainTex) return mainTexture.Get();
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second.Get();
}

bool Material::HasProperty(const std::string& name) const {
    // The two main names count as present even while mainTexture is null.
    return name == kColor || name == kMainTex || floats_.count(name) || ints_.count(name) ||
           colors_.count(name) || textures_.count(name);
}

void Material::EnableKeyword(const std::string& keyword) {
    // Keeps a keyword in the list once at most; version_ rises even if it was already on.
    if (!IsKeywordEnabled(keyword)) keywords_.push_back(keyword);
    ++version_;
}

void Material::DisableKeyword(const std::string& keyword) {
    std::erase(keywords_, keyword);
    ++version_;
}

bool Material::IsKeywordEnabled(const std::string& keyword) const {
    return std::find(keywords_.begin(), keywords_.end(), keyword) != keywords_.end();
}

// Copies member by member, so a newly added property must be added here as well. version_ is left
// out: the clone counts from 0, and its number says nothing about the source's.
std::unique_ptr<Material> Material::Clone() const {
    auto copy = std::make_unique<Material>(shader);
    copy->color = color;
    copy->mainTexture = mainTexture;
    copy->mainTextureScale = mainTextureScale;
    copy->mainTextureOffset = mainTextureOffset;
    copy->renderQueue = renderQueue;
    copy->floats_ = floats_;
    copy->ints_ = ints_;
    copy->colors_ = colors_;
    copy->textures_ = textures_;
    copy->keywords_ = keywords_;
    return copy;
}

}  // namespace engine
