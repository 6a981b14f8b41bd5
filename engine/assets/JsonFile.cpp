#include "engine/assets/JsonFile.h"

#include <fmt/format.h>

#include "engine/assets/FileBytes.h"

namespace engine {

bool CheckJsonDepth(std::string_view text, std::string& error, int maxDepth) {
    int depth = 0, line = 1;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (c == '\n') ++line;
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) {
                error =
                    fmt::format("the document nests arrays and objects deeper than {} levels (at line {})",
                                maxDepth, line);
                return false;
            }
        } else if (c == ']' || c == '}') {
            --depth;  // unbalanced brackets are the parser's to report
        }
    }
    return true;
}

bool ParseJson(const std::string& text, nlohmann::ordered_json& out, std::string& error) {
    std::string deep;
    if (!CheckJsonDepth(text, deep)) {
        error = fmt::format("not a usable JSON document: {}", deep);
        return false;
    }
    try {
        out = nlohmann::ordered_json::parse(text);
        return true;
    } catch (const nlohmann::ordered_json::exception& e) {
        // Syntax errors (parse_error) and numbers past a double's range (out_of_range) alike:
        // "[json.exception.parse_error.101] parse error at line 3, column 5: ..." without the tag.
        std::string what = e.what();
        if (auto close = what.find("] "); close != std::string::npos) what = what.substr(close + 2);
        error = fmt::format("not valid JSON: {}", what);
    } catch (const std::exception& e) {
        error = fmt::format("not readable as JSON: {}", e.what());  // out of memory
    }
    return false;
}

bool ReadJsonFile(const std::string& absolutePath, nlohmann::ordered_json& out, std::string& error) {
    std::string text;
    if (!ReadFileText(absolutePath, text, error, kMaxJsonFileBytes)) return false;
    return ParseJson(text, out, error);
}

}  // namespace engine
