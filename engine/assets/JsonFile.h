#pragma once
// Reading JSON documents from files and text without exceptions escaping.
//
// Every reader of the engine's data files (scenes, templates, materials, data assets, font
// descriptions) parses through here, so a malformed file is a message and never a stopped
// process: any error the parser raises (bad syntax, a number too large for a double such as
// 1e400, invalid UTF-8) becomes the message. Documents nested deeper than MAX_JSON_DEPTH are
// refused before parsing: the readers, and copying or printing a value, walk nesting
// recursively, and no file we write comes near the limit.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

// Deepest nesting of arrays and objects a document may have (a scene object inside "children"
// takes two levels; our deepest files have under 20).
inline constexpr int MAX_JSON_DEPTH = 256;
// Largest JSON file read (bytes).
inline constexpr size_t MAX_JSON_FILE_BYTES = 64u << 20;

// Parses a whole file; false with a message naming line and column when it is not JSON.
bool ReadJsonFile(const std::string& absolutePath, nlohmann::ordered_json& out, std::string& error);
// Parses text; false with a message naming line and column when it is not JSON.
bool ParseJson(const std::string& text, nlohmann::ordered_json& out, std::string& error);
// Checks text as ParseJson would, with the same messages, without building the document (no
// allocation per value): for files whose reading is put off but whose faults are reported now.
bool CheckJsonText(const std::string& text, std::string& error);
// False with a message when text nests arrays and objects deeper than maxDepth (strings are
// skipped, so brackets inside them do not count). Cheap: one pass over the bytes.
bool CheckJsonDepth(std::string_view text, std::string& error, int maxDepth = MAX_JSON_DEPTH);

}  // namespace engine
