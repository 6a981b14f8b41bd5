#include "engine/assets/JsonFile.h"

#include <fmt/format.h>

#include <fstream>
#include <sstream>

namespace engine {

bool ParseJson(const std::string& text, nlohmann::ordered_json& out, std::string& error) {
    try {
        out = nlohmann::ordered_json::parse(text);
        return true;
    } catch (const nlohmann::ordered_json::parse_error& e) {
        // "[json.exception.parse_error.101] parse error at line 3, column 5: ..." without the tag.
        std::string what = e.what();
        if (auto close = what.find("] "); close != std::string::npos) what = what.substr(close + 2);
        error = fmt::format("not valid JSON: {}", what);
        return false;
    }
}

bool ReadJsonFile(const std::string& absolutePath, nlohmann::ordered_json& out, std::string& error) {
    std::ifstream in(absolutePath, std::ios::binary);
    if (!in) {
        error = fmt::format("cannot open file '{}'", absolutePath);
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return ParseJson(text.str(), out, error);
}

}  // namespace engine
