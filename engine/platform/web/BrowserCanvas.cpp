/*
 * Connects one canvas element to the engine through Emscripten's HTML5 API. The constructor builds
 * in a fixed order: context, size, renderer, UI pass, audio device, then the event callbacks, and
 * _open turns true at the end. From then on the browser calls the static functions of Events with
 * the canvas as user data, and these convert input events and inject them into InputSystem.
 * UpdateSize keeps the sizes that the parts share: the CSS size in Impl for mapping pointer
 * positions, and the pixel size for the renderer and the engine's screen.
 */
#include "engine/platform/web/BrowserCanvas.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cctype>
#include <cstring>
#include <unordered_map>
#include <fmt/format.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyCode.h"
#include "engine/platform/PointerMapping.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/UIDrawPass.h"

namespace engine::platform {
namespace {

constexpr const char* CANVAS = "#canvas";

// Browsers keep an audio context suspended until the page gets a user gesture; resume it then.
void ResumeAudio() {
    // AL is the global of Emscripten's OpenAL library; the typeof test keeps this from throwing in
    // a page where that library is not linked in. Contexts that already run are left alone.
    EM_ASM({
        if (typeof AL != 'undefined' && AL.contexts) {
            for (var id in AL.contexts) {
                var c = AL.contexts[id];
                if (c && c.audioCtx && c.audioCtx.state != 'running') c.audioCtx.resume();
            }
        }
    });
}

// Compares the DOM key name with the named keys first, then falls back to single characters. A
// name the engine has no code for gives None, which the Key callback leaves to the browser.
KeyCode MapKey(const EmscriptenKeyboardEvent& e) {
    const char* key = e.key;
    if (!std::strcmp(key, "ArrowUp")) return KeyCode::UpArrow;
    if (!std::strcmp(key, "ArrowDown")) return KeyCode::DownArrow;
    if (!std::strcmp(key, "ArrowLeft")) return KeyCode::LeftArrow;
    if (!std::strcmp(key, "ArrowRight")) return KeyCode::RightArrow;
    if (!std::strcmp(key, "Escape")) return KeyCode::Escape;
    if (!std::strcmp(key, "Enter")) return KeyCode::Return;
    if (!std::strcmp(key, "Backspace")) return KeyCode::Backspace;
    if (!std::strcmp(key, "Tab")) return KeyCode::Tab;
    if (!std::strcmp(key, " ")) return KeyCode::Space;
    // Printable keys share their values with lower-case ASCII.
    if (key[0] && !key[1]) {
        // Lower-casing makes Shift+A and A the same key: "A" (65) becomes 97. A character outside
        // ASCII takes several bytes in UTF-8, so the length test above has already turned it away.
        const int c = std::tolower(static_cast<unsigned char>(key[0]));
        if (c > 32 && c < 127) {
            const KeyCode k = static_cast<KeyCode>(c);
            // Not each value in the range is a key of the engine; one that KeyCodeName calls
            // "None" is dropped.
            if (KeyCodeName(k) != "None") return k;
        }
    }
    return KeyCode::None;
}

// The page's safe-area insets in CSS pixels, side 0 left, 1 right, 2 bottom, 3 top: the
// browser's env(safe-area-inset-*) (non-zero with viewport-fit=cover on a phone with a notch or a
// home indicator), read through a hidden probe element. A page may set --nestwork-inset-left
// (and -right, -bottom, -top) on its root to stand in for them (the browser test does).
EM_JS(double, SafeAreaInsetCss, (int side), {
    var probe = document.getElementById('nestwork-safe-area');
    if (!probe) {
        // The first call creates the probe and later calls find it by its id, so the page gets a
        // single one.
        probe = document.createElement('div');
        probe.id = 'nestwork-safe-area';
        var pad = function(name) {
            return 'padding-' + name + ':var(--nestwork-inset-' + name + ',env(safe-area-inset-' + name + ',0px));';
        };
        // Script cannot read env() directly, but the computed padding holds its value in pixels.
        // The var() comes first with env() as its fallback, so a property set by the page wins.
        probe.style.cssText = 'position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;pointer-events:none;' +
                              pad('left') + pad('right') + pad('bottom') + pad('top');
        document.body.appendChild(probe);
    }
    var style = getComputedStyle(probe);
    var value = [ style.paddingLeft, style.paddingRight, style.paddingBottom, style.paddingTop ][side];
    var px = parseFloat(value);
    return isFinite(px) && px > 0 ? px : 0;
});

}  // namespace

struct BrowserCanvas::Impl {
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    // An entry lives from touchstart to touchend or touchcancel, or until the page is hidden, so a
    // finger keeps its index while it is down.
    std::unordered_map<long, int> fingers;  // touch identifier -> engine finger index (>= 1)
    std::unique_ptr<UIDrawPass> uiPass;
    bool audioResumed = false;
    // The values UpdateSize last applied, kept to detect a change. They start at zero, which no
    // real device-pixel ratio equals, so the first call goes through.
    double cssWidth = 0, cssHeight = 0, ratio = 0;
};

// The page's events, as C callbacks into the canvas.
struct BrowserCanvas::Events {
    // Pairs the canvas's CSS size, the unit of event positions, with its size in pixels. At a
    // ratio of 2, a canvas of 400 x 800 CSS pixels gives a window of 400 x 800 and a drawable of
    // 800 x 1600. It is built anew for each event, so it follows a resize.
    static PointerMapping Mapping(const BrowserCanvas& c) {
        PointerMapping map;
        map.windowWidth = static_cast<int>(c._impl->cssWidth + 0.5);
        map.windowHeight = static_cast<int>(c._impl->cssHeight + 0.5);
        map.drawableWidth = c._width;
        map.drawableHeight = c._height;
        return map;
    }
    // Called on each touch end, mouse button release and mapped key release; the flag lets the
    // first one through and makes the rest cheap.
    static void Gesture(BrowserCanvas& c) {
        if (c._impl->audioResumed) return;
        c._impl->audioResumed = true;
        ResumeAudio();
    }
    // Returns the lowest index from 1 up that no held finger uses; 0 belongs to the mouse. With 1
    // and 3 held, the first pass finds 1 taken and the second finds 2 free. The map has no order,
    // so the whole of it is scanned again after each step.
    static int FreeFinger(const BrowserCanvas& c) {
        int index = 1;
        for (bool taken = true; taken;) {
            taken = false;
            for (const auto& [id, i] : c._impl->fingers)
                if (i == index) taken = true;
            if (taken) ++index;
        }
        return index;
    }

    static EM_BOOL Touch(int type, const EmscriptenTouchEvent* e, void* data) {
        auto& c = *static_cast<BrowserCanvas*>(data);
        InputSystem& input = c._engine.GetSystem<InputSystem>();
        const PointerMapping map = Mapping(c);
        for (int k = 0; k < e->numTouches; ++k) {
            const EmscriptenTouchPoint& t = e->touches[k];
            // The list also holds fingers that did nothing in this event. Without this test,
            // lifting one finger would release the others still held.
            if (!t.isChanged) continue;
            const glm::vec2 p =
                map.FromWindowPoint(static_cast<float>(t.targetX), static_cast<float>(t.targetY));
            auto it = c._impl->fingers.find(t.identifier);
            if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
                // A second start for an identifier already in the map is ignored; it would
                // otherwise take a new index and leave the old one pressed.
                if (it != c._impl->fingers.end()) continue;
                const int index = FreeFinger(c);
                c._impl->fingers[t.identifier] = index;
                input.InjectPress(index, p);
            } else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
                if (it != c._impl->fingers.end()) input.InjectMove(it->second, p);
            } else if (it != c._impl->fingers.end()) {  // touchend, touchcancel
                // The index is read from the entry, so the release has to come before the erase.
                // An end for an unknown identifier, such as one dropped when the page was hidden,
                // does nothing.
                input.InjectRelease(it->second, p);
                c._impl->fingers.erase(it);
            }
        }
        // Browsers count the end of a touch as a user gesture, not its start, so audio is resumed
        // here.
        if (type == EMSCRIPTEN_EVENT_TOUCHEND) Gesture(c);
        return EM_TRUE;  // no emulated mouse events after the touch
    }

    static EM_BOOL Mouse(int type, const EmscriptenMouseEvent* e, void* data) {
        auto& c = *static_cast<BrowserCanvas*>(data);
        InputSystem& input = c._engine.GetSystem<InputSystem>();
        const glm::vec2 p =
            Mapping(c).FromWindowPoint(static_cast<float>(e->targetX), static_cast<float>(e->targetY));
        // The position goes in before the button, so that a press or release takes effect where
        // the event happened and not at the last known point.
        input.InjectMouseMove(p);
        if (type == EMSCRIPTEN_EVENT_MOUSEDOWN || type == EMSCRIPTEN_EVENT_MOUSEUP) {
            // The DOM numbers the buttons left 0, middle 1, right 2, while the engine is given
            // left 0, right 1, middle 2. Other buttons become -1 and only move the pointer.
            const int button = e->button == 0 ? 0 : e->button == 2 ? 1 : e->button == 1 ? 2 : -1;
            if (button >= 0) input.InjectMouseButton(button, type == EMSCRIPTEN_EVENT_MOUSEDOWN);
            if (type == EMSCRIPTEN_EVENT_MOUSEUP) Gesture(c);
        }
        return EM_TRUE;
    }

    static EM_BOOL Key(int type, const EmscriptenKeyboardEvent* e, void* data) {
        auto& c = *static_cast<BrowserCanvas*>(data);
        // The browser repeats keydown while a key is held; one press is injected for the whole
        // hold.
        if (e->repeat) return EM_FALSE;
        const KeyCode k = MapKey(*e);
        if (k == KeyCode::None) return EM_FALSE;
        c._engine.GetSystem<InputSystem>().InjectKey(k, type == EMSCRIPTEN_EVENT_KEYDOWN);
        if (type == EMSCRIPTEN_EVENT_KEYUP) Gesture(c);
        // A true result makes Emscripten cancel the browser's default action, so that Tab does not
        // move the focus or an arrow scroll the page. Keys without a mapping return false above
        // and keep their browser function.
        return EM_TRUE;
    }

    static EM_BOOL Resize(int, const EmscriptenUiEvent*, void* data) {
        static_cast<BrowserCanvas*>(data)->UpdateSize();
        return EM_FALSE;
    }

    static EM_BOOL Visibility(int, const EmscriptenVisibilityChangeEvent* e, void* data) {
        auto& c = *static_cast<BrowserCanvas*>(data);
        c._hidden = e->hidden;
        // Fingers held when the page went away never get their release: let them go now.
        if (c._hidden) {
            InputSystem& input = c._engine.GetSystem<InputSystem>();
            for (const auto& [id, index] : c._impl->fingers) input.InjectRelease(index);
            // With the map empty, a late touchend for one of these fingers finds no entry and
            // injects no second release.
            c._impl->fingers.clear();
        }
        return EM_FALSE;
    }
};

BrowserCanvas::BrowserCanvas(engine::Engine& engine) : _engine(engine), _impl(std::make_unique<Impl>()) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_TRUE;
    // The buffer's content is not kept once the browser has shown it, so a frame cannot build on
    // the pixels of the one before.
    attributes.preserveDrawingBuffer = EM_FALSE;
    _impl->context = emscripten_webgl_create_context(CANVAS, &attributes);
    // Emscripten reports failure as zero or a negative handle. Returning here leaves _open false
    // and no callback registered.
    if (_impl->context <= 0) {
        _error = "this browser has no WebGL 2";
        Log::Error("BrowserCanvas: " + _error);
        return;
    }
    // GL calls act on the current context, so this must come before the renderer is built.
    // UpdateSize comes in between because the renderer takes the pixel size.
    emscripten_webgl_make_context_current(_impl->context);
    UpdateSize();

    auto renderer = std::make_unique<GlRenderer>(_engine, _width, _height);
    if (!renderer->Ok()) {
        _error = "the renderer's shaders did not build (see the log)";
        Log::Error("BrowserCanvas: " + _error);
        return;
    }
    Log::Info(fmt::format("BrowserCanvas: {} x {} pixels, {}", _width, _height, renderer->VersionString()));
    _engine.GetSystem<RenderSystem>().AttachRenderer(std::move(renderer));
    _impl->uiPass = std::make_unique<UIDrawPass>(_engine);
    _engine.GetSystem<AudioSystem>().OpenDevice();

    // Registered after everything the callbacks use exists. They keep the raw this pointer, so the
    // object must stay at its address until the destructor removes them.
    emscripten_set_touchstart_callback(CANVAS, this, EM_TRUE, &Events::Touch);
    emscripten_set_touchmove_callback(CANVAS, this, EM_TRUE, &Events::Touch);
    emscripten_set_touchend_callback(CANVAS, this, EM_TRUE, &Events::Touch);
    emscripten_set_touchcancel_callback(CANVAS, this, EM_TRUE, &Events::Touch);
    emscripten_set_mousedown_callback(CANVAS, this, EM_TRUE, &Events::Mouse);
    emscripten_set_mousemove_callback(CANVAS, this, EM_TRUE, &Events::Mouse);
    emscripten_set_mouseup_callback(CANVAS, this, EM_TRUE, &Events::Mouse);
    // Key events go to the focused element and bubble up, and a canvas does not normally hold the
    // focus, so they are caught at the document.
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, &Events::Key);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, &Events::Key);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &Events::Resize);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, &Events::Visibility);
    // The callback reports changes only; a page opened in a background tab needs its starting
    // state read once.
    EmscriptenVisibilityChangeEvent visibility;
    if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS)
        _hidden = visibility.hidden;
    _open = true;
}

BrowserCanvas::~BrowserCanvas() {
    // Goes first, so that no event arrives with a pointer to a half-destroyed canvas. It removes
    // each listener registered through Emscripten's HTML5 API, not just those of this object.
    emscripten_html5_remove_all_event_listeners();
    _impl->uiPass.reset();
    if (_impl->context > 0) {
        // The renderer has to be destroyed while its context still exists and is current, since GL
        // deletions act on the current context. FindSystem covers an engine that has no
        // RenderSystem.
        emscripten_webgl_make_context_current(_impl->context);
        if (auto* rs = _engine.FindSystem<RenderSystem>()) rs->DetachRenderer().reset();
        emscripten_webgl_destroy_context(_impl->context);
    }
}

void BrowserCanvas::UpdateSize() {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(CANVAS, &cssWidth, &cssHeight);
    const double ratio = emscripten_get_device_pixel_ratio();
    if (cssWidth == _impl->cssWidth && cssHeight == _impl->cssHeight && ratio == _impl->ratio) return;
    _impl->cssWidth = cssWidth;
    _impl->cssHeight = cssHeight;
    _impl->ratio = ratio;
    // Rounds to the nearest pixel: 390 x 844 CSS pixels at a ratio of 3 give 1170 x 2532. The
    // minimum of 1 keeps the size valid when the canvas is not laid out and its CSS size is 0.
    _width = std::max(1, static_cast<int>(cssWidth * ratio + 0.5));
    _height = std::max(1, static_cast<int>(cssHeight * ratio + 0.5));
    emscripten_set_canvas_element_size(CANVAS, _width, _height);
    _engine.Screen().width = _width;
    _engine.Screen().height = _height;
    // CSS defines 96 pixels to the inch, so a ratio of 3 reports 288 dpi.
    _engine.Screen().dpi = static_cast<float>(96.0 * ratio);
    // Insets change with the orientation, which changes the size: read them with it.
    SafeAreaInsets& insets = _engine.Screen().safeAreaInsets;
    // The probe answers in CSS pixels and the engine's screen is in canvas pixels: an inset of 47
    // at a ratio of 3 becomes 141.
    insets.left = static_cast<float>(SafeAreaInsetCss(0) * ratio);
    insets.right = static_cast<float>(SafeAreaInsetCss(1) * ratio);
    insets.bottom = static_cast<float>(SafeAreaInsetCss(2) * ratio);
    insets.top = static_cast<float>(SafeAreaInsetCss(3) * ratio);
    // The constructor's first call comes before it attaches a renderer, so having none here is
    // normal.
    if (auto* rs = _engine.FindSystem<RenderSystem>())
        if (GlRenderer* r = rs->Renderer()) r->Resize(_width, _height);
}

}  // namespace engine::platform
