#pragma once
// AdvertScreen: the simulated advertisement a player watches for a reward. This build has no
// real advertisement network: the stand-in network (SDK::ScreenAdNetwork) records each rewarded
// request as the recording network does and, when the run has an advert screen, shows it and
// reports the advertisement completed only once the player has waited through it and closed it.
//
// Show() covers the whole screen (its own object fills its parent canvas) with an advertisement
// and a countdown of `seconds` (real time, "Reward in N"); only when the countdown is over does
// the close button appear ("Reward earned" above it); a tap on it hides the screen and calls the
// callback given to Show. The pieces are made in code on first use, under the own object, so the
// scene needs only this component on a full-screen object drawn above the other screens.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
template <class T>
class TypeBuilder;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

namespace TamberTemplate::UI {

class AdvertScreen : public engine::Component {
public:
    float seconds = 5.0f;                                    // editor; real seconds to wait through
    std::string advertTitle = "Nestwork Deluxe";             // editor; the advertised game's name
    std::string advertLine = "Build the house of your dreams!";  // editor; its line

    // The run's advert screen (the first one in the scene), or nullptr.
    static AdvertScreen* Find();

    // Shows the advertisement; `finished` is called once, when the player closes it. A Show while
    // one is showing replaces the waiting callback's turn: the first is finished first.
    void Show(std::function<void()> finished);
    // The screen is up.
    bool IsShowing() const { return _showing; }
    // The countdown is over and the close button shows.
    bool CanClose() const;
    // Real seconds left of the countdown (0 once it is over or when not showing).
    float SecondsLeft() const;
    // The close button (made on first use), for fingers and tests.
    engine::ui::Button* CloseButton() const;
    // Hides the screen and calls the callback; ignored before the countdown is over.
    void Close();

    static void Describe(engine::TypeBuilder<AdvertScreen>& t);

protected:
    void Update() override;

private:
    void Build();
    void SetShown(bool shown);

    engine::Ref<engine::GameObject> _panel;
    engine::Ref<engine::ui::Text> _countdown;
    engine::Ref<engine::ui::Button> _close;
    std::function<void()> _finished;
    bool _showing = false;
    double _shownAt = 0.0;
    int _shownSeconds = -1;
    int _backHandler = 0;  // holds the back key while the advertisement shows
};

}  // namespace TamberTemplate::UI
