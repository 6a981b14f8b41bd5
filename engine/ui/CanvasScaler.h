#pragma once
// CanvasScaler: picks the scale factor of the canvas on its object from the screen size.
//
// ScaleWithScreenSize + MatchWidthOrHeight (the default): with a = screen width / reference
// width and b = screen height / reference height, the factor is 2^lerp(log2 a, log2 b, match),
// so match 0 scales with the width, 1 with the height, 0.5 with the geometric mean. Expand takes
// min(a, b) (the whole reference area stays visible), Shrink max(a, b). ConstantPixelSize uses
// scaleFactor as given. The reference resolution is 1080 x 1920 (portrait) unless set.
// scaleToSafeArea measures the screen less its safe-area insets (the notch, the rounded corners,
// the home indicator) instead of the whole screen, so that with Expand the whole reference fits
// inside the part of the screen the device leaves free (with SafeArea on the screens' objects).
#include <glm/glm.hpp>
#include <string>

#include "engine/core/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace engine::ui {

class CanvasScaler : public Component {
public:
    static void Describe(TypeBuilder<CanvasScaler>& t);
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
    enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

    std::string TypeName() const override { return "CanvasScaler"; }

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;                 // editor
    float scaleFactor = 1.0f;                                               // editor; ConstantPixelSize
    glm::vec2 referenceResolution{1080.0f, 1920.0f};                        // editor; canvas units
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;  // editor
    float matchWidthOrHeight = 0.0f;                                        // editor; 0 width .. 1 height
    bool scaleToSafeArea = false;                                           // editor; see above

    // The factor for a screen of this size in pixels. Bad settings (a reference or factor
    // not above 0) log an error once and give 1.
    float ComputeScaleFactor(glm::vec2 screenPixels) const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    float Compute(glm::vec2 screenPixels) const;

    mutable bool _reportedBadSettings = false;
    // The last answer and what it was computed from (the factor is asked for at every rect read).
    struct Memo {
        glm::vec2 screen{-1.0f};
        ScaleMode mode = ScaleMode::ConstantPixelSize;
        float scaleFactor = 0.0f;
        glm::vec2 reference{0.0f};
        ScreenMatchMode match = ScreenMatchMode::MatchWidthOrHeight;
        float matchWidthOrHeight = -1.0f;
        float result = 1.0f;
    };
    mutable Memo _memo;
};

}  // namespace engine::ui
