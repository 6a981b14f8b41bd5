/*
 * Turns JSON text into a document, or only checks it, and reports failure as false plus a message.
 * ParseJson and CheckJsonText both run CheckJsonDepth first, so text that nests too deeply never
 * reaches the nlohmann parser, and both cut the library's tag off its messages. ReadJsonFile loads
 * the text and hands it to ParseJson. The functions share no state, so they can be called in any
 * order.
 */
#include "engine/assets/JsonFile.h"

#include <fmt/format.h>

#include "engine/core/FileBytes.h"
#include "engine/core/LoadProfile.h"

namespace engine {

// Counts the brackets open outside strings and stops at the first one too many. With maxDepth 2,
// "[[1]]" passes, while "[[[1]]]" fails at its third bracket, when depth becomes 3. Whether a
// closing bracket matches the kind of the opening one is not looked at.
bool CheckJsonDepth(std::string_view text, std::string& error, int maxDepth) {
    int depth = 0, line = 1;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (c == '\n') ++line;
        // An escape covers just the next character: in "a\"[" the quote after the backslash does
        // not end the string, so the bracket after it is not counted.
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
    LoadTimer timer(LoadPhase::JsonParse);
    std::string deep;
    if (!CheckJsonDepth(text, deep)) {
        error = fmt::format("not a usable JSON document: {}", deep);
        return false;
    }
    try {
        // parse throws before the assignment happens, so out keeps its earlier value when the text
        // is refused.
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

namespace {

// Accepts every value and keeps the first fault's message.
struct CheckingSax {
    std::string error;
    using number_integer_t = nlohmann::ordered_json::number_integer_t;
    using number_unsigned_t = nlohmann::ordered_json::number_unsigned_t;
    using number_float_t = nlohmann::ordered_json::number_float_t;
    using string_t = nlohmann::ordered_json::string_t;
    using binary_t = nlohmann::ordered_json::binary_t;
    bool null() { return true; }
    bool boolean(bool) { return true; }
    bool number_integer(number_integer_t) { return true; }
    bool number_unsigned(number_unsigned_t) { return true; }
    bool number_float(number_float_t, const string_t&) { return true; }
    bool string(string_t&) { return true; }
    bool binary(binary_t&) { return true; }
    bool start_object(std::size_t) { return true; }
    bool key(string_t&) { return true; }
    bool end_object() { return true; }
    bool start_array(std::size_t) { return true; }
    bool end_array() { return true; }
    // Syntax errors and numbers too large for a double both arrive here. Returning false ends
    // sax_parse, which is why the first message is the one kept.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        error = e.what();
        return false;
    }
};

}  // namespace

bool CheckJsonText(const std::string& text, std::string& error) {
    std::string deep;
    if (!CheckJsonDepth(text, deep)) {
        error = fmt::format("not a usable JSON document: {}", deep);
        return false;
    }
    try {
        CheckingSax sax;
        // The handler stores nothing but the error text, so the values read are dropped as the
        // parse goes along.
        if (nlohmann::ordered_json::sax_parse(text, &sax)) return true;
        std::string what = sax.error;
        if (auto close = what.find("] "); close != std::string::npos) what = what.substr(close + 2);
        error = fmt::format("not valid JSON: {}", what);
    } catch (const std::exception& e) {
        error = fmt::format("not readable as JSON: {}", e.what());  // out of memory
    }
    return false;
}

bool ReadJsonFile(const std::string& absolutePath, nlohmann::ordered_json& out, std::string& error) {
    std::string text;
    // A failed read returns before ParseJson, leaving out untouched and the reader's message in
    // error.
    if (!ReadFileText(absolutePath, text, error, MAX_JSON_FILE_BYTES)) return false;
    return ParseJson(text, out, error);
}

}  // namespace engine
