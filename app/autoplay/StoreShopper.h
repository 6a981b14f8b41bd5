#pragma once
// StoreShopper: the automatic player's visits to the store, through injected fingers only. On
// the level-start screen, when the money affords the next item of a money page (or while the
// run has not taken its one rewarded item yet), it taps the store button, picks the tab and
// swipes to the page, taps the buy button (watching the advertisement on a rewarded page), taps
// the bought item's cell to select it, checks that the pet wears the item's texture, and taps
// the close button. A tap that opens or uses the store must not start the run.
//
// It reads the scene to decide and to find where to touch (rect transforms of the buttons and
// cells) and changes nothing itself.
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {
class Engine;
namespace ui {
class Button;
class RectTransform;
}  // namespace ui
}  // namespace engine

class StoreItem;

namespace TamberTemplate::Store {
class StorePageController;
class StoreTabController;
class StoreUIController;
}  // namespace TamberTemplate::Store

namespace Nestwork::Autoplay {

class FingerDriver;

class StoreShopper {
public:
    // What the shopper needs of the player: waiting for a condition (false when the level's time
    // ran out), recording a failure (returns false), the pause before a gesture.
    struct Hooks {
        std::function<bool(const std::function<bool()>&, const std::string&)> waitUntil;
        std::function<bool(const std::string&)> fail;
        std::function<bool()> pause;
    };

    StoreShopper(engine::Engine& engine, FingerDriver& finger, Hooks hooks);

    // One visit at the level-start screen, when there is something to buy (see above); appends
    // "<key> (<price>)" or "<key> (ad)" to `bought` for each purchase. True when the visit went
    // as planned or none was needed; false when a step failed (recorded through the hooks).
    bool Shop(std::vector<std::string>& bought);

    // Whether a rewarded item was taken in this run of the player.
    bool TookRewarded() const { return _tookRewarded; }

private:
    struct Plan {
        TamberTemplate::Store::StoreTabController* tab = nullptr;
        int pageIndex = 0;
        TamberTemplate::Store::StorePageController* page = nullptr;
    };
    // The cheapest affordable next item of a money page, or a rewarded page with a next item.
    bool NextMoneyPurchase(Plan& plan) const;
    bool NextRewardedPurchase(Plan& plan) const;
    bool Buy(const Plan& plan, std::vector<std::string>& bought);
    bool ShowPage(const Plan& plan);
    bool CheckWorn(const StoreItem& item);
    // After a tap on a watch-an-ad button: waits through the advert screen (when the run has
    // one) and closes it; fails when the item was unlocked before the advertisement ended.
    bool WatchAdvert(const StoreItem& item);
    bool Tap(engine::ui::RectTransform* rect, const std::string& what);
    bool TapButton(engine::ui::Button* button, const std::string& what);
    // The interactable button whose click calls `method`, or nullptr.
    engine::ui::Button* FindButton(const std::string& method) const;
    TamberTemplate::Store::StoreUIController* Screen() const;

    engine::Engine& _engine;
    FingerDriver& _finger;
    Hooks _hooks;
    bool _tookRewarded = false;
    mutable engine::Ref<TamberTemplate::Store::StoreUIController> _screen;
};

}  // namespace Nestwork::Autoplay
