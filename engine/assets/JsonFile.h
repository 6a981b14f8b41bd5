#pragma once
// Reading JSON documents from files and text without exceptions escaping.
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

// Parses a whole file; false with a message naming line and column when it is not JSON.
bool ReadJsonFile(const std::string& absolutePath, nlohmann::ordered_json& out, std::string& error);
// Parses text; false with a message naming line and column when it is not JSON.
bool ParseJson(const std::string& text, nlohmann::ordered_json& out, std::string& error);

}  // namespace engine
