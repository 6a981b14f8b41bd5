/*
 * Stores a material's named values in one map per kind and sends the two reserved names to the
 * public fields instead. Setters and keyword calls raise the version even when the value stays the
 * same, so a changed number means a call was made, not that something differs. The kinds are not
 * converted into each other: a name set with SetInt is still unset for GetFloat.
 */
#include "engine/assets/Material.h"

#include <algorithm>

namespace engine {
namespace {
const std::string COLOR = "_Color";
const std::string MAIN_TEX = "_MainTex";
}  // namespace

void Material::SetFloat(const std::string& name, float value) {
    _floats[name] = value;
    ++_version;
}

float Material::GetFloat(const std::string& name, float fallback) const {
    auto it = _floats.find(name);
    return it == _floats.end() ? fallback : it->second;
}

void Material::SetInt(const std::string& name, int value) {
    _ints[name] = value;
    ++_version;
}

int Material::GetInt(const std::string& name, int fallback) const {
    auto it = _ints.find(name);
    return it == _ints.end() ? fallback : it->second;
}

void Material::SetColor(const std::string& name, const Color& value) {
    if (name == COLOR)
        color = value;
    else
        _colors[name] = value;
    ++_version;
}

Color Material::GetColor(const std::string& name, const Color& fallback) const {
    // The main colour has a value at all times, so the fallback plays no part for this name.
    if (name == COLOR) return color;
    auto it = _colors.find(name);
    return it == _colors.end() ? fallback : it->second;
}

void Material::SetTexture(const std::string& name, Texture* texture) {
    if (name == MAIN_TEX)
        mainTexture = texture;
    else
        _textures[name] = texture;
    // Setting a null texture still leaves the name in the map, so HasProperty goes on answering
    // true for it.
    ++_version;
}

Texture* Material::GetTexture(const std::string& name) const {
    if (name == MAIN_TEX) return mainTexture.Get();
    auto it = _textures.find(name);
    return it == _textures.end() ? nullptr : it->second.Get();
}

bool Material::HasProperty(const std::string& name) const {
    // The two reserved names count as set even when no main texture has been assigned.
    return name == COLOR || name == MAIN_TEX || _floats.count(name) || _ints.count(name) ||
           _colors.count(name) || _textures.count(name);
}

void Material::EnableKeyword(const std::string& keyword) {
    // Keeps the list free of duplicates and in the order of enabling; a keyword disabled and
    // enabled again moves to the end.
    if (!IsKeywordEnabled(keyword)) _keywords.push_back(keyword);
    ++_version;
}

void Material::DisableKeyword(const std::string& keyword) {
    std::erase(_keywords, keyword);
    ++_version;
}

bool Material::IsKeywordEnabled(const std::string& keyword) const {
    return std::find(_keywords.begin(), _keywords.end(), keyword) != _keywords.end();
}

// Fills the copy's members directly, so its version starts at 0 whatever this material's is. A new
// field must be added here by hand or clones will lose it.
std::unique_ptr<Material> Material::Clone() const {
    auto copy = std::make_unique<Material>(shader);
    copy->color = color;
    copy->mainTexture = mainTexture;
    copy->mainTextureScale = mainTextureScale;
    copy->mainTextureOffset = mainTextureOffset;
    copy->renderQueue = renderQueue;
    copy->_floats = _floats;
    copy->_ints = _ints;
    copy->_colors = _colors;
    copy->_textures = _textures;
    copy->_keywords = _keywords;
    return copy;
}

}  // namespace engine
