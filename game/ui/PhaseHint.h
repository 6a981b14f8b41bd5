#pragma once
// PhaseHint: a hint text that says what to do in the current phase of the level. Every frame it
// shows vehicleHint while the phase manager (GameManager) is in the vehicle phase and houseHint
// in the house phase until every product is in place (the continue button then says what to do,
// and the hint goes blank), on the UI text label of its own object. The tutorial screen that
// holds it stays up for the whole run; only its words follow the phase.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
template <class T>
class TypeBuilder;
namespace ui {
class Text;
}
}  // namespace engine

namespace Nestwork {

class PhaseHint : public engine::Component {
public:
    std::string vehicleHint;  // editor; shown in the vehicle phase (and when there is no GameManager)
    std::string houseHint;    // editor; shown in the house phase

    // The text for a phase (0 vehicle, 1 house, 2 house complete or boxes being carried in: none).
    const std::string& HintFor(int phase) const {
        static const std::string none;
        return phase == 2 ? none : phase == 1 ? houseHint : vehicleHint;
    }

    static void Describe(engine::TypeBuilder<PhaseHint>& t);

protected:
    void Awake() override;
    void Update() override;

private:
    void Show(int phase);

    engine::Ref<engine::ui::Text> _text;
    int _shownPhase = -1;
};

}  // namespace Nestwork
