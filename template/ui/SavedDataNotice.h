#pragma once
// SavedDataNotice: tells the player, once, on the UI text label of its object, that saved data
// was found damaged and recovered ("Some progress may have been reset."), for `showSeconds` of
// unscaled time; the label is empty otherwise. It asks the engine each frame for resets
// (engine/prefs/SavedDataResets.h: the preferences are recovered before the scene starts, the
// analytics outbox when the services start) and shows the first; later ones in the same run say
// nothing more.
#include "engine/core/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace TamberTemplate::UI {

class SavedDataNotice : public engine::Component {
public:
    static constexpr const char* MESSAGE = "Some progress may have been reset.";

    float showSeconds = 6.0f;  // how long the notice stays, seconds

    // True while the notice is on screen.
    bool IsShowing() const { return _left > 0.0f; }

    static void Describe(engine::TypeBuilder<SavedDataNotice>& t);

protected:
    void Start() override;
    void Update() override;

private:
    void SetLabel(const char* text);

    bool _shown = false;
    float _left = 0.0f;
};

}  // namespace TamberTemplate::UI
