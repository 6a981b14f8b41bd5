#pragma once
// ButtonClickRelay: raises `clicked` whenever any button of the run is clicked (just before that
// button's own onClick), so one data binding can answer every click alike, e.g. with a tap sound.
// It listens while enabled.
#include "engine/core/Component.h"
#include "engine/events/BindableEvent.h"

namespace engine {
template <class T>
class TypeBuilder;
namespace ui {
class Button;
}
}  // namespace engine

namespace TamberTemplate::Helper {

class ButtonClickRelay : public engine::Component {
public:
    engine::BindableEvent<> clicked;  // editor; raised at each click of any button

    static void Describe(engine::TypeBuilder<ButtonClickRelay>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnAnyClicked(engine::ui::Button* button);
};

}  // namespace TamberTemplate::Helper
