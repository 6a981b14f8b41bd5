#include "engine/platform/Window.h"

#include <SDL.h>
#include <backends/imgui_impl_sdl.h>
#include <epoxy/gl.h>
#include <imgui.h>

#include <algorithm>
#include <cstdlib>
#include <unordered_map>
#include <utility>
#include <fmt/format.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyCode.h"
#include "engine/input/BackNavigation.h"
#include "engine/platform/DesktopShortcuts.h"
#include "engine/platform/GuiOverlay.h"
#include "engine/platform/InspectorPanel.h"
#include "engine/platform/PointerMapping.h"
#include "engine/platform/WindowOpening.h"
#include "engine/platform/WindowPlacement.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/UIDrawPass.h"

namespace engine::platform {
namespace {

KeyCode MapKey(SDL_Keycode sym) {
    switch (sym) {
        case SDLK_AC_BACK:  // a phone's back button is the back key, as Escape is
            return KeyCode::Escape;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_INSERT:
            return KeyCode::Insert;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        case SDLK_PAGEUP:
            return KeyCode::PageUp;
        case SDLK_PAGEDOWN:
            return KeyCode::PageDown;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        default:
            break;
    }
    if (sym >= SDLK_F1 && sym <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sym - SDLK_F1));
    // Printable keys and a few controls share their values with SDL's key codes.
    if (sym > 0 && sym < 128) {
        const KeyCode k = static_cast<KeyCode>(sym);
        if (KeyCodeName(k) != "None") return k;
    }
    return KeyCode::None;
}

}  // namespace

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool imgui = false;
    bool videoInit = false;
    int swapInterval = -2;
    // SDL's offscreen surfaces swap nothing, so nothing would make the driver finish a frame: a
    // software driver (Mesa's llvmpipe) would keep queueing frames without shadows (tens of MB)
    // and time only the queueing. Present finishes the frame there, as a window's swap waits
    // for it.
    bool finishOnPresent = false;
    std::unordered_map<SDL_FingerID, int> fingers;  // SDL finger -> engine finger index (>= 1)
    std::unique_ptr<GuiOverlay> overlay;
    std::unique_ptr<InspectorPanel> inspector;  // development mode
    bool pickPress = false;                     // the left press the inspector took (its release too)
    bool overlayPress = false;                  // a press ImGui took (its release is not a touch either)
    std::unique_ptr<UIDrawPass> uiPass;  // the UI and world texts of every windowed run
};

Window::Window(engine::Engine& engine, WindowOptions options) : Window(engine, std::move(options), nullptr) {}

Window::Window(engine::Engine& engine, WindowOptions options, std::unique_ptr<WindowOpening> opening)
    : _engine(engine), _options(std::move(options)), _impl(std::make_unique<Impl>()) {
    // What needs no window is done first, while the opening (if any) finishes on its thread: the
    // UI's pass and its fonts, ImGui's context (its font file is read by its first frame).
    _impl->uiPass = std::make_unique<UIDrawPass>(_engine);
    if (opening) _impl->uiPass->Prepare();
    if (_options.imgui) {
        IMGUI_CHECKVERSION();
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;  // no imgui.ini in the working folder
    }
    WindowOpening::Result made = opening ? opening->Take() : WindowOpening::OpenNow(_options);
    opening.reset();
    for (const std::string& warning : made.warnings) Log::Warning(fmt::format("Window: {}", warning));
    _impl->videoInit = made.videoInit;
    _impl->window = static_cast<SDL_Window*>(made.window);
    _impl->context = made.context;
    if (!_impl->context) {
        _error = made.error;
        Log::Warning(fmt::format("Window: {}", _error));
        _impl->uiPass.reset();
        if (ImGui::GetCurrentContext()) ImGui::DestroyContext();
        return;
    }
    SDL_GL_MakeCurrent(_impl->window, _impl->context);
    _impl->finishOnPresent = VideoDriver() == "offscreen";
    UpdateDrawableSize();

    auto renderer = std::make_unique<GlRenderer>(_engine, _drawableWidth, _drawableHeight);
    if (!renderer->Ok()) {
        _error = "the renderer's shaders did not build (see the log)";
        return;
    }
    Log::Info(fmt::format("Window: {} x {} pixels, {} on {}", _drawableWidth, _drawableHeight,
                          renderer->VersionString(), VideoDriver()));
    if (_options.imgui) {
        _impl->imgui = ImGui_ImplSDL2_InitForOpenGL(_impl->window, _impl->context);
        if (_impl->imgui) renderer->EnableImGui([] { ImGui_ImplSDL2_NewFrame(); });
    }
    _engine.GetSystem<RenderSystem>().AttachRenderer(std::move(renderer));
    if (_impl->imgui) _impl->overlay = std::make_unique<GuiOverlay>(_engine);
    if (_impl->imgui && _engine.Options().developmentMode && !_options.hidden)
        _impl->inspector = std::make_unique<InspectorPanel>(_engine);
    if (_options.audio) _engine.GetSystem<AudioSystem>().OpenDevice(std::move(made.audio));
    _open = true;
}

Window::~Window() {
    SavePlacement();
    if (_impl->context) {
        SDL_GL_MakeCurrent(_impl->window, _impl->context);
        _impl->inspector.reset();
        _impl->overlay.reset();
        _impl->uiPass.reset();
        // The renderer's GL objects go while their context is current.
        if (auto* rs = _engine.FindSystem<RenderSystem>()) rs->DetachRenderer().reset();
        if (_impl->imgui) ImGui_ImplSDL2_Shutdown();
        if (ImGui::GetCurrentContext()) ImGui::DestroyContext();
        SDL_GL_DeleteContext(_impl->context);
    }
    if (_impl->window) SDL_DestroyWindow(_impl->window);
    if (_options.audio && _open)
        if (auto* audio = _engine.FindSystem<AudioSystem>()) audio->CloseDevice();
    if (_impl->videoInit) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::SavePlacement() {
    if (!_open || _options.hidden || _options.placementFile.empty() || !_impl->window) return;
    const Uint32 state = SDL_GetWindowFlags(_impl->window);
    if (state & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) return;
    WindowPlacement placement;
    SDL_GetWindowPosition(_impl->window, &placement.x, &placement.y);
    SDL_GetWindowSize(_impl->window, &placement.width, &placement.height);
    std::string why;
    if (!placement.Save(_options.placementFile, why))
        Log::Warning(fmt::format("Window: the size and position are not remembered ({})", why));
}

std::string Window::VideoDriver() const {
    const char* d = _impl->videoInit ? SDL_GetCurrentVideoDriver() : nullptr;
    return d ? d : "";
}

void Window::UpdateDrawableSize() {
    SDL_GL_GetDrawableSize(_impl->window, &_drawableWidth, &_drawableHeight);
    _engine.Screen().width = _drawableWidth;
    _engine.Screen().height = _drawableHeight;
    if (auto* rs = _engine.FindSystem<RenderSystem>())
        if (GlRenderer* r = rs->Renderer()) r->Resize(_drawableWidth, _drawableHeight);
}

void Window::PollEvents() {
    if (!_open) return;
    InputSystem& input = _engine.GetSystem<InputSystem>();
    PointerMapping map;
    SDL_GetWindowSize(_impl->window, &map.windowWidth, &map.windowHeight);
    map.drawableWidth = _drawableWidth;
    map.drawableHeight = _drawableHeight;
    auto pixels = [&](int x, int y) {
        return map.FromWindowPoint(static_cast<float>(x), static_cast<float>(y));
    };
    auto touch = [&](const SDL_TouchFingerEvent& t) { return map.FromNormalised(t.x, t.y); };
    const bool imguiMouse = _impl->imgui && ImGui::GetCurrentContext() && ImGui::GetIO().WantCaptureMouse;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (_impl->imgui) ImGui_ImplSDL2_ProcessEvent(&e);
        switch (e.type) {
            case SDL_QUIT:
                _engine.Application().quitRequested = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) _engine.Application().quitRequested = true;
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateDrawableSize();
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    input.InjectMouseMove(pixels(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                const bool down = e.type == SDL_MOUSEBUTTONDOWN;
                // A click on the overlay is not a touch: neither its press nor its release plays.
                // The inspector's panel is tested by its rectangle: ImGui learns where the mouse is
                // one frame late (and, without keyboard focus, not at all until a button goes down).
                const bool overPanel = _impl->inspector &&
                                       _impl->inspector->Covers(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                // With the inspector, its panel is the only ImGui window: its rectangle decides.
                const bool overOverlay = _impl->inspector ? overPanel : imguiMouse;
                if (down && overOverlay) {
                    _impl->overlayPress = true;
                    break;
                }
                if (!down && e.button.button == SDL_BUTTON_LEFT && _impl->overlayPress) {
                    _impl->overlayPress = false;
                    break;
                }
                if (e.button.button == SDL_BUTTON_LEFT && _impl->inspector) {
                    // Picking in the view: the press selects, and neither it nor its release plays.
                    if (down && _impl->inspector->TakesClick(pixels(e.button.x, e.button.y))) {
                        _impl->pickPress = true;
                        break;
                    }
                    if (!down && _impl->pickPress) {
                        _impl->pickPress = false;
                        break;
                    }
                }
                const int button = e.button.button == SDL_BUTTON_LEFT     ? 0
                                   : e.button.button == SDL_BUTTON_RIGHT  ? 1
                                   : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                          : -1;
                if (button < 0) break;
                input.InjectMouseMove(pixels(e.button.x, e.button.y));
                input.InjectMouseButton(button, down);
                if (down && button == 0 && _impl->overlay) {
                    const glm::vec2 p = pixels(e.button.x, e.button.y);
                    _impl->overlay->Click(p.x, static_cast<float>(_drawableHeight) - p.y);
                }
                break;
            }
            case SDL_FINGERDOWN: {
                int index = 1;
                for (bool taken = true; taken;) {
                    taken = false;
                    for (auto& [id, i] : _impl->fingers)
                        if (i == index) taken = true;
                    if (taken) ++index;
                }
                _impl->fingers[e.tfinger.fingerId] = index;
                input.InjectPress(index, touch(e.tfinger));
                break;
            }
            case SDL_FINGERMOTION: {
                auto it = _impl->fingers.find(e.tfinger.fingerId);
                if (it != _impl->fingers.end()) input.InjectMove(it->second, touch(e.tfinger));
                break;
            }
            case SDL_FINGERUP: {
                auto it = _impl->fingers.find(e.tfinger.fingerId);
                if (it != _impl->fingers.end()) {
                    input.InjectRelease(it->second, touch(e.tfinger));
                    _impl->fingers.erase(it);
                }
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                if (e.key.repeat) break;
                const KeyCode k = MapKey(e.key.keysym.sym);
                const bool control = (e.key.keysym.mod & KMOD_CTRL) != 0;
                if (e.type == SDL_KEYDOWN && DesktopShortcuts::IsQuit(k, control)) {
                    // Escape is also the back key: it closes the topmost open panel first and
                    // quits only when none is open. Ctrl+Q always quits.
                    const bool back = k == KeyCode::Escape && !control;
                    if (!back || !BackNavigation::Back()) _engine.Application().quitRequested = true;
                }
                if (k != KeyCode::None) input.InjectKey(k, e.type == SDL_KEYDOWN);
                break;
            }
            default:
                break;
        }
    }
}

void Window::Present() {
    if (!_open) return;
    const int wanted = _engine.Application().vSyncCount > 0 ? 1 : 0;
    if (wanted != _impl->swapInterval) {
        // Offscreen surfaces may refuse a swap interval; that is fine.
        SDL_GL_SetSwapInterval(wanted);
        _impl->swapInterval = wanted;
    }
    if (_impl->finishOnPresent) glFinish();
    SDL_GL_SwapWindow(_impl->window);
}

bool Window::ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) {
    if (!_open) return false;
    GlRenderer* r = _engine.GetSystem<RenderSystem>().Renderer();
    return r && r->ReadPixels(width, height, rgba);
}

}  // namespace engine::platform
