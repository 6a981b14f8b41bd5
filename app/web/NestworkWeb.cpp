// The game in a browser page (the WebAssembly build; scripts/web builds and serves it).
//
// The page (app/web/index.html) holds a full-window <canvas id="canvas">. At start the saved
// data of an earlier visit is loaded from the browser's storage (IndexedDB) into /save, then the
// main scene loads and the page's frame callback runs the game. Touches and the mouse are the
// player's fingers. The page's address may add:
//     ?dev           development mode (the debug panel)
//     ?seed=S        a fixed random seed
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/web/PageAdvisor.h"
#include "engine/assets/SceneFiles.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/web/BrowserMainLoop.h"
#include "game/GameTypes.h"

namespace {

engine::Engine* running = nullptr;  // the page's engine, once started (it lives as long as the page)

constexpr const char* SAVE_FOLDER = "/save";
constexpr const char* SCENE = "scenes/main.scene.json";

// The value of ?name=value in the page's address; "" when absent, "1" for a bare ?name.
std::string PageParameter(const char* name) {
    char* value = reinterpret_cast<char*>(EM_ASM_INT(
        {
            var p = new URLSearchParams(window.location.search);
            var n = UTF8ToString($0);
            if (!p.has(n)) return 0;
            var v = p.get(n) || '1';
            var size = lengthBytesUTF8(v) + 1;
            var out = _malloc(size);
            stringToUTF8(v, out, size);
            return out;
        },
        name));
    if (!value) return {};
    std::string text(value);
    std::free(value);
    return text;
}

void Start() {
    engine::EngineOptions options;
    options.dataFolder = SAVE_FOLDER;
    options.developmentMode = !PageParameter("dev").empty();
    const std::string seed = PageParameter("seed");
    options.seed = seed.empty() ? 0u : static_cast<uint32_t>(std::strtoul(seed.c_str(), nullptr, 10));
    auto engine = std::make_unique<engine::Engine>(options);
    engine->Application().platform = "WebGL";
    std::string error;
    if (!engine::LoadStartScene(*engine, SCENE, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return;
    }
    running = engine.get();
    engine::platform::RunInBrowser(std::move(engine));
}

}  // namespace

// For the browser test: what the game shows and the gesture that plays it on (app/web/
// PageAdvisor.h), as JSON; "{}" before the game has started. The text lives until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* nestwork_advice() {
    static std::string advice;
    if (!running) return "{}";
    double width = 0, height = 0;
    emscripten_get_element_css_size("#canvas", &width, &height);
    advice = Nestwork::Web::Advice(*running, width, height);
    return advice.c_str();
}

int main() {
    RegisterGameTypes();
    // main returns to the browser; the game starts once the saved data is loaded.
    engine::platform::MountSavedData(SAVE_FOLDER, Start);
    return 0;
}
