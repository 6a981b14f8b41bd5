#pragma once
// JsonTextEditor: changes values inside the text of a JSON file written by hand, leaving every
// other byte as it was, so a diff of the file shows only the values that changed.
//
//     JsonTextEditor file;
//     file.Load(text, error);
//     file.Set({"root", "children", 2, "transform", "position"}, json::array({1, 0, 2}), error);
//     file.Append({"root", "children", 2, "overrides"}, override, error);
//     write(file.Text());
//
// Set replaces the value at a path; a missing member on the way is added at the end of its
// object, in the object's layout: on its own line with the indentation of the members above
// it when the object spans lines, after ", " when the object is written on one line. Append
// adds an element to an array the same way. New values are written on one line in the files'
// own style ({"a": 1, "b": [0.5, 2]}); a float keeps its shortest form (0.1, not
// 0.10000000149011612). Text() is the document after every change; the document is parsed
// again after each one (files are small: a level is a few kilobytes).
#include <nlohmann/json.hpp>
#include <string>
#include <variant>
#include <vector>

namespace engine {

// One step of a path into a document: an object member's key or an array index.
using JsonStep = std::variant<std::string, size_t>;

class JsonTextEditor {
public:
    // Takes the file's text; false with a message (naming line and column) when it is not JSON.
    bool Load(std::string text, std::string& error);
    const std::string& Text() const { return _text; }

    // Replaces the value at path, adding missing object members on the way; false (text
    // unchanged) with a message when a step leads through a value of another kind or past the
    // end of an array.
    bool Set(const std::vector<JsonStep>& path, const nlohmann::ordered_json& value, std::string& error);
    // Appends value to the array at path (made when the member is missing).
    bool Append(const std::vector<JsonStep>& path, const nlohmann::ordered_json& value, std::string& error);
    // The value at path, or null when there is none.
    nlohmann::ordered_json Get(const std::vector<JsonStep>& path) const;

    // A value on one line in the style of our files: ", " between elements, ": " after keys.
    static std::string Inline(const nlohmann::ordered_json& value);

    // "root/children/2/overrides", for messages.
    static std::string PathText(const std::vector<JsonStep>& path);

private:
    struct Node;
    bool Parse(std::string& error);
    bool Insert(const std::vector<JsonStep>& path, size_t depth, const nlohmann::ordered_json& value,
                bool append, std::string& error);

    std::string _text;
    nlohmann::ordered_json _doc;
};

}  // namespace engine
