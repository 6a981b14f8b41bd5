// The layering of the tree, read off the sources: which headers each layer may include.
//
//   engine  <-  sdk  <-  template  <-  game, samples  <-  app
//
// - A layer includes project headers of its own layer and the layers below it only.
// - template/, game/ and samples/ include no third-party header but glm (the engine's and the
//   SDK's headers are their way to outside libraries: engine/core/Format.h, ComponentText.h ...).
// - SDL and OpenGL headers appear in engine/platform, engine/render and engine/audio only.
// The link of each layer alone (cmake/NestworkLayer.cmake) catches what slips past includes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Include {
    std::string file;  // relative to the source root
    int line = 0;
    std::string header;
    bool angled = false;
};

// The folders of the tree that hold layered code, lowest first.
const std::vector<std::string> LAYERS = {"engine", "sdk", "template", "game", "samples", "app"};

// Which project layers each layer may include.
const std::map<std::string, std::set<std::string>> MAY_INCLUDE = {
    {"engine", {"engine"}},
    {"sdk", {"engine", "sdk"}},
    {"template", {"engine", "sdk", "template"}},
    {"game", {"engine", "sdk", "template", "game"}},
    {"samples", {"engine", "sdk", "template", "samples"}},
    {"app", {"engine", "sdk", "template", "game", "samples", "app"}},
};

std::string TopFolder(const std::string& path) {
    return path.substr(0, path.find('/'));
}

std::vector<Include> ReadIncludes(const fs::path& root) {
    static const std::regex INCLUDE_LINE(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<Include> all;
    for (const std::string& layer : LAYERS) {
        if (!fs::exists(root / layer)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / layer)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp" && ext != ".hpp")) continue;
            std::ifstream in(entry.path());
            std::string text;
            int number = 0;
            while (std::getline(in, text)) {
                ++number;
                std::smatch m;
                if (!std::regex_search(text, m, INCLUDE_LINE)) continue;
                all.push_back(
                    {fs::relative(entry.path(), root).generic_string(), number, m[2].str(), m[1] == "<"});
            }
        }
    }
    return all;
}

// Angle-bracket headers that are the C++ standard library or the C/POSIX system's.
bool IsSystemHeader(const std::string& header) {
    if (header.find('/') == std::string::npos && header.find('.') == std::string::npos)
        return true;  // <vector>
    static const std::regex SYSTEM_HEADER(
        R"(^(sys/.*|assert|ctype|errno|fcntl|float|inttypes|limits|locale|math|signal|stdarg|stddef|)"
        R"(stdint|stdio|stdlib|string|strings|time|unistd|dirent|poll|pthread|sched)\.h$)");
    return std::regex_match(header, SYSTEM_HEADER);
}

bool IsGlm(const std::string& header) {
    return header.rfind("glm/", 0) == 0;
}

bool IsWindowOrGraphics(const std::string& header) {
    static const std::regex GRAPHICS_HEADER(R"(^(SDL2?/.*|SDL.*\.h|GL/.*|GLES\d?/.*|EGL/.*|epoxy/.*|KHR/.*)$)");
    return std::regex_match(header, GRAPHICS_HEADER);
}

std::string Where(const Include& inc) {
    return inc.file + ":" + std::to_string(inc.line) + " includes " + (inc.angled ? "<" : "\"") + inc.header +
           (inc.angled ? ">" : "\"");
}

class Layering : public ::testing::Test {
protected:
    void SetUp() override {
        _includes = ReadIncludes(NESTWORK_SOURCE_DIR);
        ASSERT_FALSE(_includes.empty()) << "no sources found under " << NESTWORK_SOURCE_DIR;
    }
    std::vector<Include> _includes;
};

TEST_F(Layering, EachLayerIncludesOnlyItselfAndTheLayersBelow) {
    for (const Include& inc : _includes) {
        if (inc.angled) continue;
        const std::string target = TopFolder(inc.header);
        if (!MAY_INCLUDE.count(target)) continue;  // a header next to the file, or a generated one
        const std::string layer = TopFolder(inc.file);
        EXPECT_TRUE(MAY_INCLUDE.at(layer).count(target))
            << Where(inc) << ": the " << layer << " layer may not include " << target
            << "/ headers (dependencies run engine <- sdk <- template <- game, samples <- app); move the "
               "shared part down a layer or reach it through a seam of the lower layer";
    }
}

TEST_F(Layering, TemplateGameAndSamplesIncludeNoThirdPartyHeaderButGlm) {
    for (const Include& inc : _includes) {
        const std::string layer = TopFolder(inc.file);
        if (layer != "template" && layer != "game" && layer != "samples") continue;
        if (!inc.angled || IsSystemHeader(inc.header) || IsGlm(inc.header)) continue;
        ADD_FAILURE() << Where(inc) << ": " << layer
                      << "/ includes no third-party header but glm; use the engine's or the SDK's API "
                         "(e.g. engine/core/Format.h for formatting, engine/assets/ComponentText.h for JSON)";
    }
}

TEST_F(Layering, WindowAndGraphicsHeadersStayInPlatformRenderAndAudio) {
    for (const Include& inc : _includes) {
        if (!inc.angled || !IsWindowOrGraphics(inc.header)) continue;
        const bool allowed = inc.file.rfind("engine/platform/", 0) == 0 ||
                             inc.file.rfind("engine/render/", 0) == 0 ||
                             inc.file.rfind("engine/audio/", 0) == 0;
        EXPECT_TRUE(allowed) << Where(inc)
                             << ": SDL and OpenGL headers belong in engine/platform, engine/render and "
                                "engine/audio only; expose what you need through their API";
    }
}

TEST_F(Layering, AModulesDetailHeadersAreIncludedOnlyByItsOwnSources) {
    for (const Include& inc : _includes) {
        const size_t at = inc.angled ? std::string::npos : inc.header.find("/detail/");
        if (at == std::string::npos) continue;
        const std::string module = inc.header.substr(0, at + 1);  // "engine/tween/"
        const bool ownSource = inc.file.rfind(module, 0) == 0 && inc.file.ends_with(".cpp");
        const bool ownDetail = inc.file.rfind(module + "detail/", 0) == 0;
        EXPECT_TRUE(ownSource || ownDetail)
            << Where(inc) << ": " << module << "detail/ holds that module's internals, for " << module
            << "*.cpp only (its headers are public); use the module's public headers instead";
    }
}

}  // namespace
