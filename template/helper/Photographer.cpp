/*
 * Polls a key each frame and turns a press into either a resume or a screenshot. The shot runs as
 * a coroutine: it waits for the end of the frame, reads the pixels back from the renderer, picks a
 * free file name and writes the picture. Both outcomes are left in the last-path and last-error
 * strings and the shot counter, and a written shot can also freeze the time scale until the next
 * key press.
 */
#include "template/helper/Photographer.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Screenshot.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderSystem.h"

namespace TamberTemplate::Helper {

void Photographer::Update() {
    if (!engine::Input::GetKeyDown(keyCode)) return;
    // Resuming depends on _paused alone, so a pause still ends if breakAfterShot was switched off
    // meanwhile.
    if (_paused) {
        Engine().Time().timeScale = _timeScaleBeforePause;
        _paused = false;
        return;
    }
    TakeScreenShot();
}

void Photographer::TakeScreenShot() {
    StartRoutine(Shoot());
}

std::string Photographer::NextPath() const {
    const char* extension = format == Format::JPEG ? "jpg" : "png";
    const std::filesystem::path folder =
        folderPath.empty() ? std::filesystem::path(".") : std::filesystem::path(folderPath);
    std::error_code ec;
    // Numbers below 1000 are padded: 7 gives "Photo 0007.png". The extension is part of the name
    // tested, so PNG and JPEG files are numbered separately. If the existence test itself fails it
    // returns false, which ends the loop and leaves the write to report the problem.
    for (int n = 1;; ++n) {
        const std::filesystem::path path = folder / engine::Format("Photo {:04}.{}", n, extension);
        if (!std::filesystem::exists(path, ec)) return path.string();
    }
}

engine::Routine Photographer::Shoot() {
    co_await engine::WaitForEndOfFrame();
    engine::GlRenderer* renderer = Engine().GetSystem<engine::RenderSystem>().Renderer();
    int width = 0, height = 0;
    std::vector<unsigned char> pixels;
    if (!renderer || !renderer->ReadPixels(width, height, pixels)) {
        _lastError = "this run has no window, so there is no picture to take";
        ++_shotsFinished;
        engine::Log::Error("Photographer: " + _lastError);
        co_return;
    }
    std::error_code ec;
    // A failure here does not end the shot; ec is kept so that its reason can be added if the
    // write fails too.
    if (!folderPath.empty()) std::filesystem::create_directories(folderPath, ec);
    const std::string path = NextPath();
    std::string error;
    const bool written = format == Format::JPEG
                             ? engine::platform::WriteJpeg(path, width, height, pixels, JPEG_QUALITY, error)
                             : engine::platform::WritePng(path, width, height, pixels, error);
    if (!written) {
        _lastError = engine::Format("{}{}", error,
                                    ec ? engine::Format(" (the folder '{}': {})", folderPath, ec.message()) : "");
        ++_shotsFinished;
        engine::Log::Error("Photographer: " + _lastError);
        co_return;
    }
    _lastPhotoPath = path;
    _lastError.clear();
    ++_shotsFinished;
    engine::Log::Info(engine::Format("Photographer: {} ({} x {})", path, width, height));
    // A shot requested from code while already paused must not save the scale again: it would
    // store 0, and the resume would leave the game frozen.
    if (breakAfterShot && !_paused) {
        _timeScaleBeforePause = Engine().Time().timeScale;
        Engine().Time().timeScale = 0.0f;
        _paused = true;
    }
}

void Photographer::Describe(engine::TypeBuilder<Photographer>& t) {
    t.Field("folderPath", &Photographer::folderPath);
    t.Field("breakAfterShot", &Photographer::breakAfterShot);
    t.Field("keyCode", &Photographer::keyCode);
    t.Field("format", &Photographer::format);
    t.Method("TakeScreenShot", &Photographer::TakeScreenShot);
}

// These numbers must match the values of the Format enum in the header.
NESTWORK_REGISTER(r.Enum<Photographer::Format>({{"PNG", 0}, {"JPEG", 1}}, "Photographer.Format"));
NESTWORK_REGISTER(r.Component<Photographer>());

}  // namespace TamberTemplate::Helper
