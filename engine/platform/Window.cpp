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
    : engine_(engine), options_(std::move(options)), impl_(std::make_unique<Impl>()) {
    // What needs no window is done first, while the opening (if any) finishes on its thread: the
    // UI's pass and its fonts, ImGui's context (its font file is read by its first frame).
    impl_->uiPass = std::make_unique<UIDrawPass>(engine_);
    if (opening) impl_->uiPass->Prepare();
    if (options_.imgui) {
        IMGUI_CHECKVERSION();
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;  // no imgui.ini in the working folder
    }
    WindowOpening::Result made = opening ? opening->Take() : WindowOpening::OpenNow(options_);
    opening.reset();
    for (const std::string& warning : made.warnings) Log::Warning(fmt::format("Window: {}", warning));
    impl_->videoInit = made.videoInit;
    impl_->window = static_cast<SDL_Window*>(made.window);
    impl_->context = made.context;
    if (!impl_->context) {
        error_ = made.error;
        Log::Warning(fmt::format("Window: {}", error_));
        impl_->uiPass.reset();
        if (ImGui::GetCurrentContext()) ImGui::DestroyContext();
        return;
    }
    SDL_GL_MakeCurrent(impl_->window, impl_->context);
    impl_->finishOnPresent = VideoDriver() == "offscreen";
    UpdateDrawableSize();

    auto renderer = std::make_unique<GlRenderer>(engine_, drawableWidth_, drawableHeight_);
    if (!renderer->Ok()) {
        error_ = "the renderer's shaders did not build (see the log)";
        return;
    }
    Log::Info(fmt::format("Window: {} x {} pixels, {} on {}", drawableWidth_, drawableHeight_,
                          renderer->VersionString(), VideoDriver()));
    if (options_.imgui) {
        impl_->imgui = ImGui_ImplSDL2_InitForOpenGL(impl_->window, impl_->context);
        if (impl_->imgui) renderer->EnableImGui([] { ImGui_ImplSDL2_NewFrame(); });
    }
    engine_.GetSystem<RenderSystem>().AttachRenderer(std::move(renderer));
    if (impl_->imgui) impl_->overlay = std::make_unique<GuiOverlay>(engine_);
    if (impl_->imgui && engine_.Options().developmentMode && !options_.hidden)
        impl_->inspector = std::make_unique<InspectorPanel>(engine_);
    if (options_.audio) engine_.GetSystem<AudioSystem>().OpenDevice(std::move(made.audio));
    open_ = true;
}

Window::~Window() {
    SavePlacement();
    if (impl_->context) {
        SDL_GL_MakeCurrent(impl_->window, impl_->context);
        impl_->inspector.reset();
        impl_->overlay.reset();
        impl_->uiPass.reset();
        // The renderer's GL objects go while their context is current.
        if (auto* rs = engine_.FindSystem<RenderSystem>()) rs->DetachRenderer().reset();
        if (impl_->imgui) ImGui_ImplSDL2_Shutdown();
        if (ImGui::GetCurrentContext()) ImGui::DestroyContext();
        SDL_GL_DeleteContext(impl_->context);
    }
    if (impl_->window) SDL_DestroyWindow(impl_->window);
    if (options_.audio && open_)
        if (auto* audio = engine_.FindSystem<AudioSystem>()) audio->CloseDevice();
    if (impl_->videoInit) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::SavePlacement() {
    if (!open_ || options_.hidden || options_.placementFile.empty() || !impl_->window) return;
    const Uint32 state = SDL_GetWindowFlags(impl_->window);
    if (state & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) return;
    WindowPlacement placement;
    SDL_GetWindowPosition(impl_->window, &placement.x, &placement.y);
    SDL_GetWindowSize(impl_->window, &placement.width, &placement.height);
    std::string why;
    if (!placement.Save(options_.placementFile, why))
        Log::Warning(fmt::format("Window: the size and position are not remembered ({})", why));
}

std::string Window::VideoDriver() const {
    const char* d = impl_->videoInit ? SDL_GetCurrentVideoDriver() : nullptr;
    return d ? d : "";
}

void Window::UpdateDrawableSize() {
    SDL_GL_GetDrawableSize(impl_->window, &drawableWidth_, &drawableHeight_);
    engine_.Screen().width = drawableWidth_;
    engine_.Screen().height = drawableHeight_;
    if (auto* rs = engine_.FindSystem<RenderSystem>())
        if (GlRenderer* r = rs->Renderer()) r->Resize(drawableWidth_, drawableHeight_);
}

void Window::PollEvents() {
    if (!open_) return;
    InputSystem& input = engine_.GetSystem<InputSystem>();
    PointerMapping map;
    SDL_GetWindowSize(impl_->window, &map.windowWidth, &map.windowHeight);
    map.drawableWidth = drawableWidth_;
    map.drawableHeight = drawableHeight_;
    auto pixels = [&](int x, int y) {
        return map.FromWindowPoint(static_cast<float>(x), static_cast<float>(y));
    };
    auto touch = [&](const SDL_TouchFingerEvent& t) { return map.FromNormalised(t.x, t.y); };
    const bool imguiMouse = impl_->imgui && ImGui::GetCurrentContext() && ImGui::GetIO().WantCaptureMouse;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (impl_->imgui) ImGui_ImplSDL2_ProcessEvent(&e);
        switch (e.type) {
            case SDL_QUIT:
                engine_.Application().quitRequested = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) engine_.Application().quitRequested = true;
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
                const bool overPanel = impl_->inspector &&
                                       impl_->inspector->Covers(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                // With the inspector, its panel is the only ImGui window: its rectangle decides.
                const bool overOverlay = impl_->inspector ? overPanel : imguiMouse;
                if (down && overOverlay) {
                    impl_->overlayPress = true;
                    break;
                }
                if (!down && e.button.button == SDL_BUTTON_LEFT && impl_->overlayPress) {
                    impl_->overlayPress = false;
                    break;
                }
                if (e.button.button == SDL_BUTTON_LEFT && impl_->inspector) {
                    // Picking in the view: the press selects, and neither it nor its release plays.
                    if (down && impl_->inspector->TakesClick(pixels(e.button.x, e.button.y))) {
                        impl_->pickPress = true;
                        break;
                    }
                    if (!down && impl_->pickPress) {
                        impl_->pickPress = false;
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
                if (down && button == 0 && impl_->overlay) {
                    const glm::vec2 p = pixels(e.button.x, e.button.y);
                    impl_->overlay->Click(p.x, static_cast<float>(drawableHeight_) - p.y);
                }
                break;
            }
            case SDL_FINGERDOWN: {
                int index = 1;
                for (bool taken = true; taken;) {
                    taken = false;
                    for (auto& [id, i] : impl_->fingers)
                        if (i == index) taken = true;
                    if (taken) ++index;
                }
                impl_->fingers[e.tfinger.fingerId] = index;
                input.InjectPress(index, touch(e.tfinger));
                break;
            }
            case SDL_FINGERMOTION: {
                auto it = impl_->fingers.find(e.tfinger.fingerId);
                if (it != impl_->fingers.end()) input.InjectMove(it->second, touch(e.tfinger));
                break;
            }
            case SDL_FINGERUP: {
                auto it = impl_->fingers.find(e.tfinger.fingerId);
                if (it != impl_->fingers.end()) {
                    input.InjectRelease(it->second, touch(e.tfinger));
                    impl_->fingers.erase(it);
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
                    if (!back || !BackNavigation::Back()) engine_.Application().quitRequested = true;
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
    if (!open_) return;
    const int wanted = engine_.Application().vSyncCount > 0 ? 1 : 0;
    if (wanted != impl_->swapInterval) {
        // Offscreen surfaces may refuse a swap interval; that is fine.
        SDL_GL_SetSwapInterval(wanted);
        impl_->swapInterval = wanted;
    }
    if (impl_->finishOnPresent) glFinish();
    SDL_GL_SwapWindow(impl_->window);
}

bool Window::ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) {
    if (!open_) return false;
    GlRenderer* r = engine_.GetSystem<RenderSystem>().Renderer();
    return r && r->ReadPixels(width, height, rgba);
}

}  // namespace engine::platform
