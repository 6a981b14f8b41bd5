#pragma once
// TransparentBackgroundShooter: records framesToCapture frames of the scene, seen by the camera on
// its object, as PNG files with a transparent background (store and marketing pictures).
//
// Every frame is rendered twice, over black (by the child camera "Black Background Camera") and
// over white ("White Background Camera"), both copies of the camera's settings, placed where it
// is. A pixel's opacity is 1 - (white red - black red) and its colour the black render's divided
// by that opacity (ComposeTransparent), so a pixel covered by half is written half transparent
// in its own colour. The scene only is captured: no UI, no overlay.
//
// At creation it picks the first of folderBaseName, folderBaseName1, folderBaseName2, ... that
// does not exist, creates it, and sets the engine's capture frame rate to frameRate (game time
// advances 1 / frameRate seconds per frame). After every frame's late update, while frames are
// left, a routine renders and writes "<folder>/NNNN shot.png" (0000, 0001, ...) at the end of
// the frame and logs "Rendered frame N". Once all are written it logs "Complete! N videoframes
// rendered. File names are 0 indexed)" and gives the frame rate and the time scale it found at
// creation back (an editor would pause here; a game that keeps running must not stay frozen).
//
// Failures: no camera on its object, a folder that cannot be created, or a run without a window
// (headless: nothing can be rendered) log one error and capture nothing; a file that cannot be
// written logs one error and ends the capture.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace engine {
class Camera;
class GameObject;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace TamberTemplate::Helper {

class TransparentBackgroundShooter : public engine::Component {
public:
    std::string folderBaseName = "Screenshots";  // editor; base name of the output folder
    int frameRate = 24;                          // editor; capture frame rate (frames per game second)
    int framesToCapture = 24;                    // editor; frames written

    // The folder used (empty until chosen, or when none could be made).
    const std::string& FolderName() const { return folderName; }
    // Index of the next frame to write (= frames written so far).
    int VideoFrame() const { return videoFrame; }
    // True once every frame is written, or the capture has failed.
    bool Done() const { return done; }
    // True when the capture stopped on an error.
    bool Failed() const { return _failed; }
    engine::Camera* WhiteCamera() const;
    engine::Camera* BlackCamera() const;

    // The transparent picture from a render over black and one over white (RGBA8, same size,
    // the renders' alpha ignored); false when the sizes do not match.
    static bool ComposeTransparent(const std::vector<uint8_t>& overBlack,
                                   const std::vector<uint8_t>& overWhite, std::vector<uint8_t>& out);
    // The file of frame `frame` in `folder`: "<folder>/0007 shot.png".
    static std::string FramePath(const std::string& folder, int frame);

    static void Describe(engine::TypeBuilder<TransparentBackgroundShooter>& t);

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    engine::Routine CaptureFrame();
    engine::Camera* MakeBackgroundCamera(const char* name, const engine::Color& background,
                                         engine::Ref<engine::GameObject>& object);
    bool RenderInto(engine::Camera* camera, std::vector<uint8_t>& pixels, int& width, int& height);
    void Fail(const std::string& message);
    void Finish();

    std::string folderName;
    engine::Ref<engine::GameObject> whiteCamObject;
    engine::Ref<engine::Camera> whiteCam;
    engine::Ref<engine::GameObject> blackCamObject;
    engine::Ref<engine::Camera> blackCam;
    engine::Ref<engine::Camera> mainCam;
    int videoFrame = 0;
    float originalTimescaleTime = 1.0f;
    bool done = false;
    int screenWidth = 0;
    int screenHeight = 0;
    std::vector<uint8_t> textureBlack;
    std::vector<uint8_t> textureWhite;
    std::vector<uint8_t> textureTransparentBackground;
    bool _failed = false;
    bool _finished = false;
};

}  // namespace TamberTemplate::Helper
