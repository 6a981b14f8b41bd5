#pragma once
// Material: how a surface is drawn: shader name, main colour and texture, named int / float /
// colour / texture properties, shader keywords and render queue. Data only; the renderer reads it.
//
// A *.material.json file:
//     { "shader": "Standard", "color": [1, 0.8, 0.6, 1], "mainTexture": "textures/wood.png",
//       "mainTextureScale": [2, 2], "mainTextureOffset": [0, 0], "renderQueue": 2000,
//       "keywords": ["_EMISSION"], "floats": {"_Glossiness": 0.4}, "ints": {"_Mode": 0},
//       "colors": {"_EmissionColor": "#FF8800"}, "textures": {"_BumpMap": "textures/wood_n.png"} }
// Every key is optional. "_Color" and "_MainTex" name the main colour and texture in the
// property calls too, so SetColor("_Color", c) and color = c are the same thing.
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/Texture.h"
#include "engine/core/Color.h"

namespace engine {

class Material : public Asset {
public:
    // Render queues: lower draws first.
    static constexpr int QUEUE_BACKGROUND = 1000;
    static constexpr int QUEUE_GEOMETRY = 2000;
    static constexpr int QUEUE_ALPHA_TEST = 2450;
    static constexpr int QUEUE_TRANSPARENT = 3000;
    static constexpr int QUEUE_OVERLAY = 4000;

    Material() = default;
    explicit Material(std::string shaderName) : shader(std::move(shaderName)) {}

    std::string shader = "Standard";
    Color color = Color::White();
    Ref<Texture> mainTexture;
    glm::vec2 mainTextureScale{1.0f, 1.0f};
    glm::vec2 mainTextureOffset{0.0f, 0.0f};
    int renderQueue = QUEUE_GEOMETRY;

    // Named properties. Getters return the fallback when the property is not set.
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name, float fallback = 0.0f) const;
    void SetInt(const std::string& name, int value);
    int GetInt(const std::string& name, int fallback = 0) const;
    void SetColor(const std::string& name, const Color& value);
    Color GetColor(const std::string& name, const Color& fallback = Color::White()) const;
    void SetTexture(const std::string& name, Texture* texture);
    Texture* GetTexture(const std::string& name) const;
    // True when a float, int, colour or texture property of that name is set.
    bool HasProperty(const std::string& name) const;

    const std::map<std::string, float>& Floats() const { return _floats; }
    const std::map<std::string, int>& Ints() const { return _ints; }
    const std::map<std::string, Color>& Colors() const { return _colors; }
    const std::map<std::string, Ref<Texture>>& Textures() const { return _textures; }

    // Shader keywords.
    void EnableKeyword(const std::string& keyword);
    void DisableKeyword(const std::string& keyword);
    bool IsKeywordEnabled(const std::string& keyword) const;
    const std::vector<std::string>& Keywords() const { return _keywords; }

    // A copy with the same values and no path (per-renderer instances, runtime tints).
    std::unique_ptr<Material> Clone() const;
    // Grows by one on every change through the calls above (public fields excepted).
    uint64_t Version() const { return _version; }

private:
    std::map<std::string, float> _floats;
    std::map<std::string, int> _ints;
    std::map<std::string, Color> _colors;
    std::map<std::string, Ref<Texture>> _textures;
    std::vector<std::string> _keywords;
    uint64_t _version = 0;
};

}  // namespace engine
