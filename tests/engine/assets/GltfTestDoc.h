#pragma once
// glTF documents for the model tests, built in code: one buffer (a data URI), filled accessor by
// accessor, so a test states only the part of the file it is about.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace gltf_test {

using nlohmann::json;

inline std::string Base64(const std::string& bytes) {
    static const char* DIGITS = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const uint32_t n = (uint8_t(bytes[i]) << 16) | (uint8_t(bytes[i + 1]) << 8) | uint8_t(bytes[i + 2]);
        for (int k = 18; k >= 0; k -= 6) out += DIGITS[(n >> k) & 63];
    }
    if (i + 1 == bytes.size()) {
        const uint32_t n = uint8_t(bytes[i]) << 16;
        out += std::string{DIGITS[(n >> 18) & 63], DIGITS[(n >> 12) & 63], '=', '='};
    } else if (i + 2 == bytes.size()) {
        const uint32_t n = (uint8_t(bytes[i]) << 16) | (uint8_t(bytes[i + 1]) << 8);
        out += std::string{DIGITS[(n >> 18) & 63], DIGITS[(n >> 12) & 63], DIGITS[(n >> 6) & 63], '='};
    }
    return out;
}

// A glTF document with one buffer, built view by view.
struct Doc {
    json j = {{"asset", {{"version", "2.0"}}}, {"bufferViews", json::array()}, {"accessors", json::array()}};
    std::string blob;

    template <class T>
    int Accessor(const std::vector<T>& values, int componentType, const char* type) {
        while (blob.size() % 4) blob += '\0';
        j["bufferViews"].push_back(
            {{"buffer", 0}, {"byteOffset", blob.size()}, {"byteLength", values.size() * sizeof(T)}});
        blob.append(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T));
        const std::string t = type;
        const int components = t == "VEC4" ? 4 : t == "VEC3" ? 3 : t == "VEC2" ? 2 : t == "MAT4" ? 16 : 1;
        j["accessors"].push_back({{"bufferView", j["bufferViews"].size() - 1},
                                  {"componentType", componentType},
                                  {"count", values.size() / components},
                                  {"type", type}});
        return static_cast<int>(j["accessors"].size()) - 1;
    }
    // A primitive of one triangle in the x-y plane facing +z (counter-clockwise seen from +z).
    json Triangle(int material = -1, bool normals = true) {
        json attributes = {{"POSITION", Accessor<float>({0, 0, 0, 1, 0, 0, 0, 1, 0}, 5126, "VEC3")}};
        if (normals) attributes["NORMAL"] = Accessor<float>({0, 0, 1, 0, 0, 1, 0, 0, 1}, 5126, "VEC3");
        attributes["TEXCOORD_0"] = Accessor<float>({0, 1, 1, 1, 0, 0}, 5126, "VEC2");
        json p = {{"attributes", attributes}, {"indices", Accessor<uint16_t>({0, 1, 2}, 5123, "SCALAR")}};
        if (material >= 0) p["material"] = material;
        return p;
    }
    // A square of side 2 about the origin in the x-y plane, facing +z, whose texture coordinates
    // put the image's top row (glTF's v = 0) at the top (+y).
    json Quad(int material = -1) {
        json attributes = {
            {"POSITION", Accessor<float>({-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0}, 5126, "VEC3")},
            {"NORMAL", Accessor<float>({0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1}, 5126, "VEC3")},
            {"TEXCOORD_0", Accessor<float>({0, 1, 1, 1, 1, 0, 0, 0}, 5126, "VEC2")}};
        json p = {{"attributes", attributes}, {"indices", Accessor<uint16_t>({0, 1, 2, 0, 2, 3}, 5123, "SCALAR")}};
        if (material >= 0) p["material"] = material;
        return p;
    }
    std::string Text() {
        json out = j;
        out["buffers"] = json::array(
            {{{"byteLength", blob.size()}, {"uri", "data:application/octet-stream;base64," + Base64(blob)}}});
        return out.dump();
    }
};


}  // namespace gltf_test
