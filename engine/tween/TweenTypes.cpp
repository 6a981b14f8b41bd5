/*
 * Registers the enums used by tweens, with their value names, and the TweenAnimation component
 * with the type registry.
 */
#include "engine/tween/TweenTypes.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/reflect/TypeRegistry.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenAnimation.h"

namespace engine {

void RegisterTweenTypes(TypeRegistry& r) {
    std::vector<std::pair<std::string, int>> eases;
    // Relies on Ease values running from 0 to EASE_COUNT - 1 without gaps, as each index is cast
    // straight to an Ease.
    for (int i = 0; i < EASE_COUNT; ++i) eases.emplace_back(EaseName(static_cast<Ease>(i)), i);
    r.Enum<Ease>("Ease", std::move(eases), "engine");
    r.Enum<LoopType>("LoopType", {{"Restart", 0}, {"Yoyo", 1}}, "engine");
    r.Enum<RotateMode>("RotateMode", {{"Shortest", 0}, {"Euler", 1}}, "engine");
    // The numbers repeat the declaration order of the enum, where Fade is ninth and so 8.
    // Inserting a kind before it shifts the later values, and this table must follow.
    r.Enum<TweenAnimationKind>("TweenAnimationKind",
                               {{"Move", 0},
                                {"LocalMove", 1},
                                {"Rotate", 2},
                                {"LocalRotate", 3},
                                {"Scale", 4},
                                {"PunchPosition", 5},
                                {"PunchScale", 6},
                                {"PunchRotation", 7},
                                {"Fade", 8},
                                {"Color", 9}},
                               "engine");
    r.Component<TweenAnimation>("TweenAnimation", "engine");
}

}  // namespace engine
