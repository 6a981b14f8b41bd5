/*
 * Records the view of a camera as numbered PNG files with a transparent background. Awake makes
 * two copies of the camera, one clearing to black and one to white, creates an output folder and
 * sets a fixed capture rate. While the capture is running, LateUpdate starts one CaptureFrame
 * routine per frame, which renders both copies at the end of the frame and derives colour and
 * alpha from their difference. When the frame count is reached or something fails, done is set and
 * the next LateUpdate calls Finish.
 */
#include "template/helper/TransparentBackgroundShooter.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screenshot.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/reflect/ValueCopy.h"
#include "engine/render/RenderSystem.h"

namespace TamberTemplate::Helper {

bool TransparentBackgroundShooter::ComposeTransparent(const std::vector<uint8_t>& overBlack,
                                                      const std::vector<uint8_t>& overWhite,
                                                      std::vector<uint8_t>& out) {
    // Both buffers must hold whole four-byte pixels and be equally long; otherwise out is left
    // untouched.
    if (overBlack.size() != overWhite.size() || overBlack.size() % 4 != 0) return false;
    out.resize(overBlack.size());
    for (size_t i = 0; i < overBlack.size(); i += 4) {
        const float black = overBlack[i] / 255.0f;
        const float white = overWhite[i] / 255.0f;
        // Over black a pixel shows colour x alpha, and over white it shows that plus (1 - alpha),
        // so the difference between the two is 1 - alpha. Only the red channel is used for this.
        // Example: 100 over black and 227 over white differ by 127, which gives an alpha byte of
        // 128.
        const float alpha = std::clamp(1.0f - (white - black), 0.0f, 1.0f);
        for (int c = 0; c < 3; ++c) {
            // Dividing by alpha undoes the blend with black: 100 at alpha 128/255 becomes 199. A
            // fully transparent pixel would divide by zero and is stored as black; the cap keeps
            // the result within a byte.
            const float colour = alpha != 0.0f ? std::min(overBlack[i + c] / 255.0f / alpha, 1.0f) : 0.0f;
            out[i + c] = static_cast<uint8_t>(colour * 255.0f + 0.5f);
        }
        out[i + 3] = static_cast<uint8_t>(alpha * 255.0f + 0.5f);
    }
    return true;
}

std::string TransparentBackgroundShooter::FramePath(const std::string& folder, int frame) {
    return engine::Format("{}/{:04} shot.png", folder, frame);
}

engine::Camera* TransparentBackgroundShooter::WhiteCamera() const {
    return whiteCam.Get();
}
engine::Camera* TransparentBackgroundShooter::BlackCamera() const {
    return blackCam.Get();
}

engine::Camera* TransparentBackgroundShooter::MakeBackgroundCamera(const char* name,
                                                                   const engine::Color& background,
                                                                   engine::Ref<engine::GameObject>& object) {
    engine::GameObject* go = gameObject()->Scene()->CreateObject(name);
    go->transform()->SetPosition(transform()->Position());
    go->transform()->SetRotation(transform()->Rotation());
    // As a child, the copy follows this object, so it keeps the same viewpoint for the whole
    // capture.
    go->transform()->SetParent(transform(), /*worldPositionStays=*/true);
    auto* camera = go->AddComponent<engine::Camera>();
    if (const engine::TypeInfo* type = engine::TypeRegistry::Global().Find(typeid(engine::Camera)))
        engine::CopyFields(*type, camera, mainCam.Get(), nullptr);
    // Background and enabled state are set after the field copy, so copied values cannot replace
    // them. The copy happens once; later changes to the main camera's fields do not reach this
    // one.
    camera->backgroundColor = background;
    camera->SetEnabled(false);  // on only while it renders
    object = go;
    return camera;
}

void TransparentBackgroundShooter::Awake() {
    mainCam = GetComponent<engine::Camera>();
    if (!mainCam) {
        Fail(engine::Format(
            "TransparentBackgroundShooter on '{}' needs a Camera on its object; nothing is captured",
            gameObject()->Name()));
        return;
    }
    whiteCam = MakeBackgroundCamera("White Background Camera", engine::Color::White(), whiteCamObject);
    blackCam = MakeBackgroundCamera("Black Background Camera", engine::Color(0.0f, 0.0f, 0.0f, 1.0f),
                                    blackCamObject);

    std::error_code ec;
    std::string candidate = folderBaseName;
    // Each run gets a folder of its own: with "Shots" and "Shots1" on disk, the base name "Shots"
    // leads to "Shots2".
    for (int n = 1; std::filesystem::exists(candidate, ec); ++n)
        candidate = folderBaseName + std::to_string(n);
    // create_directories also returns false when the folder already exists, so only false together
    // with an error code counts as a failure.
    if (!std::filesystem::create_directories(candidate, ec) && ec) {
        Fail(engine::Format(
            "TransparentBackgroundShooter: cannot create the folder '{}' ({}); nothing is captured",
            candidate, ec.message()));
        return;
    }
    folderName = candidate;

    engine::Engine& e = Engine();
    originalTimescaleTime = e.Time().timeScale;
    screenWidth = e.Screen().width;
    screenHeight = e.Screen().height;
    const size_t bytes = static_cast<size_t>(std::max(screenWidth, 0)) * std::max(screenHeight, 0) * 4;
    textureBlack.assign(bytes, 0);
    textureWhite.assign(bytes, 0);
    textureTransparentBackground.assign(bytes, 0);
    // At least 1, because 0 is the value that Finish and Fail write to end the fixed rate.
    e.Time().captureFramerate = std::max(frameRate, 1);
}

// Each routine handles a single frame. With framesToCapture at 3, three routines write files, a
// fourth sets done, and the LateUpdate after that finishes.
void TransparentBackgroundShooter::LateUpdate() {
    if (!done) {
        StartRoutine(CaptureFrame());
        return;
    }
    Finish();
}

void TransparentBackgroundShooter::Finish() {
    // LateUpdate keeps calling this once done is set; the flag makes the summary and the time
    // reset happen once.
    if (_finished) return;
    _finished = true;
    // After a failure there is nothing to restore: Fail has dealt with the capture rate, and the
    // saved time scale may never have been filled in.
    if (_failed) return;
    engine::Log::Info(
        engine::Format("Complete! {} videoframes rendered. File names are 0 indexed)", videoFrame));
    engine::Time& time = Engine().Time();
    time.captureFramerate = 0;
    // There is no editor to pause and resume here: the scene goes on at the speed it had.
    time.timeScale = originalTimescaleTime;
}

void TransparentBackgroundShooter::Fail(const std::string& message) {
    engine::Log::Error(message);
    _failed = true;
    done = true;
    // The comparison leaves a different rate, set by other code, in place.
    if (Engine().Time().captureFramerate == std::max(frameRate, 1)) Engine().Time().captureFramerate = 0;
}

bool TransparentBackgroundShooter::RenderInto(engine::Camera* camera, std::vector<uint8_t>& pixels,
                                              int& width, int& height) {
    camera->SetEnabled(true);
    const bool ok =
        Engine().GetSystem<engine::RenderSystem>().RenderCameraToPixels(camera, width, height, pixels);
    // The result is held in ok so that the camera is switched off again whether or not the render
    // worked.
    camera->SetEnabled(false);
    return ok;
}

engine::Routine TransparentBackgroundShooter::CaptureFrame() {
    co_await engine::WaitForEndOfFrame();
    // done may have been set while this routine was waiting.
    if (done) co_return;
    if (videoFrame >= framesToCapture) {
        done = true;
        co_return;
    }
    engine::Camera* black = blackCam.Get();
    engine::Camera* white = whiteCam.Get();
    if (!black || !white) {
        Fail("TransparentBackgroundShooter: its background cameras were removed; the capture stops");
        co_return;
    }
    int bw = 0, bh = 0, ww = 0, wh = 0;
    // There is no wait between the two renders, so the scene does not advance and the pictures
    // differ only by what shows of the background. If the black render fails, the white one is not
    // tried.
    if (!RenderInto(black, textureBlack, bw, bh) || !RenderInto(white, textureWhite, ww, wh)) {
        Fail(
            "TransparentBackgroundShooter: this run has no window, so nothing can be rendered; capture with "
            "`nestwork --capture DIR`");
        co_return;
    }
    // The dimensions are compared as well as the byte counts, because 200 x 100 and 100 x 200 both
    // take 80,000 bytes.
    if (bw != ww || bh != wh ||
        !ComposeTransparent(textureBlack, textureWhite, textureTransparentBackground)) {
        Fail(
            "TransparentBackgroundShooter: the screen changed size between the two renders; the capture "
            "stops");
        co_return;
    }
    const std::string path = FramePath(folderName, videoFrame);
    std::string error;
    if (!engine::platform::WritePng(path, bw, bh, textureTransparentBackground, error)) {
        Fail(engine::Format("TransparentBackgroundShooter: {}; the capture stops", error));
        co_return;
    }
    // Counted only after a successful write, and logged after counting: the file "0000 shot.png"
    // is reported as frame 1.
    ++videoFrame;
    engine::Log::Info(engine::Format("Rendered frame {}", videoFrame));
}

// Awake assigns the camera references and the folder name itself, so only the settings are
// described here.
void TransparentBackgroundShooter::Describe(engine::TypeBuilder<TransparentBackgroundShooter>& t) {
    t.Field("folderBaseName", &TransparentBackgroundShooter::folderBaseName);
    t.Field("frameRate", &TransparentBackgroundShooter::frameRate);
    t.Field("framesToCapture", &TransparentBackgroundShooter::framesToCapture);
}

NESTWORK_REGISTER(r.Component<TransparentBackgroundShooter>());

}  // namespace TamberTemplate::Helper
