#pragma once
// Photographer: takes a screenshot of the frame as the player sees it (scene and UI) when keyCode
// goes down, writing "<folderPath>/Photo NNNN.png" (or .jpg), the first number not yet taken;
// the folder is made when missing. With breakAfterShot the game pauses after the shot (time
// scale 0) and the next press of the key resumes it instead of shooting.
//
// TakeScreenShot() can also be called from code or a data-bound event: the picture is read at
// the end of the frame, after it has been drawn. A run without a window cannot take pictures;
// that, and a file that cannot be written, log one error each time.
#include <string>

#include "engine/core/Component.h"
#include "engine/input/KeyCode.h"
#include "engine/routine/Routine.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace TamberTemplate::Helper {

class Photographer : public engine::Component {
public:
    enum class Format { PNG = 0, JPEG = 1 };
    static constexpr int JPEG_QUALITY = 92;

    std::string folderPath = "Assets/Photos";      // editor; where pictures go
    bool breakAfterShot = true;                    // editor; pause the game after a shot
    engine::KeyCode keyCode = engine::KeyCode::S;  // editor; the key that shoots
    Format format = Format::PNG;                   // editor

    // Takes the picture at the end of this frame.
    void TakeScreenShot();
    // The file the last picture was written to (empty before the first).
    const std::string& LastPhotoPath() const { return _lastPhotoPath; }
    // Why the last shot failed (empty when it was written, or before the first).
    const std::string& LastError() const { return _lastError; }
    // Shots finished so far, written or failed (one more for each, so a watcher can tell).
    int ShotsFinished() const { return _shotsFinished; }
    // True while the game is paused after a shot.
    bool IsPausedAfterShot() const { return _paused; }

    static void Describe(engine::TypeBuilder<Photographer>& t);

protected:
    void Update() override;

private:
    engine::Routine Shoot();
    std::string NextPath() const;

    std::string _lastPhotoPath;
    std::string _lastError;
    int _shotsFinished = 0;
    bool _paused = false;
    float _timeScaleBeforePause = 1.0f;
};

}  // namespace TamberTemplate::Helper
