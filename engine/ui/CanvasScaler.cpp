/*
 * Turns a screen size and the scaler's settings into one scale factor. The scaler links itself to
 * the canvas on its object, which then asks it for the factor; the last answer is kept with all
 * its inputs and computed again when one of them differs.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

void CanvasScaler::Awake() {
    if (auto* canvas = GetComponent<engine::ui::Canvas>()) canvas->_scaler = this;
}

void CanvasScaler::OnDestroy() {
    // Leaves the link alone if the canvas already uses another scaler.
    if (auto* canvas = GetComponent<engine::ui::Canvas>(); canvas && canvas->_scaler == this)
        canvas->_scaler = nullptr;
}

float CanvasScaler::ComputeScaleFactor(glm::vec2 screen) const {
    Memo& m = _memo;
    // A new setting that Compute reads must join this comparison and Memo, or changes to it go
    // unnoticed. scaleToSafeArea is absent because the caller has already chosen the size passed
    // in.
    if (m.screen == screen && m.mode == uiScaleMode && m.scaleFactor == scaleFactor &&
        m.reference == referenceResolution && m.match == screenMatchMode &&
        m.matchWidthOrHeight == matchWidthOrHeight)
        return m.result;
    const float result = Compute(screen);
    m = Memo{screen,          uiScaleMode,        scaleFactor, referenceResolution,
             screenMatchMode, matchWidthOrHeight, result};
    return result;
}

float CanvasScaler::Compute(glm::vec2 screen) const {
    auto bad = [&](const char* what) {
        // The flag is never reset, so later bad settings on this scaler stay silent too.
        if (!_reportedBadSettings)
            Log::Error(
                fmt::format("CanvasScaler on '{}': {}; using scale factor 1", gameObject()->Name(), what));
        _reportedBadSettings = true;
        return 1.0f;
    };
    if (uiScaleMode == ScaleMode::ConstantPixelSize) {
        // Written as a negated test so that NaN is rejected along with zero and negatives.
        if (!(scaleFactor > 0.0f)) return bad("scaleFactor must be above 0");
        return scaleFactor;
    }
    if (!(referenceResolution.x > 0.0f && referenceResolution.y > 0.0f))
        return bad("referenceResolution must be above 0 on both axes");
    // An empty screen is not a settings error: it gives 1 without a log entry, and keeps zero out
    // of the logarithms.
    if (!(screen.x > 0.0f && screen.y > 0.0f)) return 1.0f;
    const float a = screen.x / referenceResolution.x;
    const float b = screen.y / referenceResolution.y;
    // For a 1080 x 2400 screen and a 1080 x 1920 reference, a is 1 and b is 1.25: Expand gives 1,
    // Shrink 1.25, and a match of 0.5 about 1.118.
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand:
            return std::min(a, b);
        case ScreenMatchMode::Shrink:
            return std::max(a, b);
        case ScreenMatchMode::MatchWidthOrHeight:
        default: {
            const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
            // Blending in log space keeps the factor symmetric: doubling the width and halving
            // the height at match 0.5 leaves it at 1.
            const float logScale = std::log2(a) + (std::log2(b) - std::log2(a)) * m;
            return std::exp2(logScale);
        }
    }
}

void CanvasScaler::Describe(TypeBuilder<CanvasScaler>& t) {
    t.Field("uiScaleMode", &CanvasScaler::uiScaleMode);
    t.Field("scaleFactor", &CanvasScaler::scaleFactor);
    t.Field("referenceResolution", &CanvasScaler::referenceResolution);
    t.Field("screenMatchMode", &CanvasScaler::screenMatchMode);
    t.Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
    t.Field("scaleToSafeArea", &CanvasScaler::scaleToSafeArea);
}

}  // namespace engine::ui
