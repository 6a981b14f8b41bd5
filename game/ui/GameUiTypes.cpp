/*
 * Enters the UI enums and components into the type registry, all under one namespace name. The
 * enums come first, then the components, with a base ahead of the types derived from it.
 */
#include "game/ui/GameUiTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/ui/CurtainController.h"
#include "game/ui/DebugPanelController.h"
#include "game/ui/DevelopmentOnly.h"
#include "game/ui/InGameUIController.h"
#include "game/ui/LevelEndUIController.h"
#include "game/ui/LevelStartUIController.h"
#include "game/ui/LevelText.h"
#include "game/ui/LoadingScreen.h"
#include "game/ui/MoneyText.h"
#include "game/ui/SwipeDirections.h"
#include "game/ui/TextController.h"
#include "game/ui/TextSwipeController.h"
#include "game/ui/TutorialUIController.h"
#include "game/ui/UIElement.h"
#include "game/ui/UIManager.h"
#include "game/ui/VersionUI.h"

namespace TamberTemplate::UI {

void RegisterGameUiTypes(engine::TypeRegistry& r) {
    constexpr const char* ns = "TamberTemplate::UI";
    // The numbers are written by hand and must agree with the values of the C++ enumerators, so a
    // changed or added enumerator has to be entered here too.
    r.Enum<SwipeDirections>("SwipeDirections", {{"Left", 0}, {"Right", 1}, {"Up", 2}, {"Down", 3}}, ns);
    // The nested MoneyText::Types is registered under a flat name of its own.
    r.Enum<MoneyText::Types>("MoneyTextTypes", {{"TotalMoney", 0}, {"LevelMoney", 1}}, ns);
    // Bases first, so that their fields are known when the derived types describe themselves.
    r.Component<UIElement>("UIElement", ns);
    r.Component<LevelStartUIController>("LevelStartUIController", ns);
    r.Component<InGameUIController>("InGameUIController", ns);
    r.Component<TutorialUIController>("TutorialUIController", ns);
    r.Component<LevelEndUIController>("LevelEndUIController", ns);
    r.Component<UIManager>("UIManager", ns);
    r.Component<CurtainController>("CurtainController", ns);
    r.Component<LoadingScreen>("LoadingScreen", ns);
    // MoneyText names TextController as its base when it describes itself, so this line has to
    // stay above it.
    r.Component<TextController>("TextController", ns);
    r.Component<LevelText>("LevelText", ns);
    r.Component<MoneyText>("MoneyText", ns);
    r.Component<VersionUI>("VersionUI", ns);
    r.Component<TextSwipeController>("TextSwipeController", ns);
    r.Component<DebugPanelController>("DebugPanelController", ns);
    r.Component<DevelopmentOnly>("DevelopmentOnly", ns);
}

}  // namespace TamberTemplate::UI
