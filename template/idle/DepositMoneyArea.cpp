/*
 * Moves money in two halves: Update asks the stack for a piece while the player is inside, and
 * DepositMoney counts it only once the stack reports the landing. Between the two the stack
 * ignores further requests, so asking again every frame sends nothing extra. Awake has to load the
 * stage and paid amount first, because the label, the visuals and the price check are all worked
 * out from that pair. Every change to the pair is saved before listeners are told.
 */
#include "template/idle/DepositMoneyArea.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/Preferences.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "template/idle/CollectableMoney.h"
#include "template/idle/MoneyStack.h"
#include "template/managers/LevelMoneySource.h"
#include "template/ui/TextController.h"

namespace ActionIdleMovement {

bool DepositMoneyArea::IsMaxLevel() const {
    // With three stages this turns true at index 2, so the last stage's price is never charged. An
    // empty list gives 0 >= -1, which is also true.
    return level >= static_cast<int>(levels.size()) - 1;
}

int DepositMoneyArea::requiredMoneyToNextLevel() const {
    if (!HasValidLevel() || IsMaxLevel()) return 0;
    // With a price of 10 and 7 paid, 3 is left. A loaded amount above the price makes this
    // negative, which DepositMoney takes as reached and the label shows as 0.
    return levels[level].priceToNextLevel - _currentDepositedMoney;
}

void DepositMoneyArea::Awake() {
    engine::Preferences& prefs = Engine().Prefs();
    level = prefs.GetInt(LevelKey(), 0);
    _currentDepositedMoney = prefs.GetInt(MoneyKey(), 0);
    if (level < 0) {
        engine::Log::Error("No level: " + std::to_string(level) + " (the stage saved under '" + LevelKey() +
                           "' is damaged; the area starts again from its first stage)");
        level = 0;
        // The amount was paid into a stage that cannot be identified, so it is dropped along with
        // the stage.
        _currentDepositedMoney = 0;
    }
    if (_currentDepositedMoney < 0) {
        engine::Log::Error("The money saved under '" + MoneyKey() + "' is damaged (" +
                           std::to_string(_currentDepositedMoney) + "); the stage starts again from 0");
        _currentDepositedMoney = 0;
    }
    // A stage past the end of the list is kept as loaded, not clamped. DepositMoney returns before
    // saving in that case, so the stored value stays until ResetProgress.
    if (!HasValidLevel()) {
        engine::Log::Error("No level: " + std::to_string(level));
        return;
    }
    UpdateLevelVisual();
    onLevelChanged.Raise(level);
}

void DepositMoneyArea::Start() {
    _moneyStack = MoneyStack::Request();
    UpdateMoneyLabel();
}

void DepositMoneyArea::Update() {
    if (!_isInside || IsMaxLevel() || !HasValidLevel()) return;
    _timer += Engine().Time().deltaTime;
    if (_timer > depositPeriod) TryToRetrieveMoney();
}

void DepositMoneyArea::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject()->CompareTag(CollectableMoney::PLAYER_TAG)) _isInside = true;
}

void DepositMoneyArea::OnTriggerExit(engine::Collider& other) {
    if (other.gameObject()->CompareTag(CollectableMoney::PLAYER_TAG)) _isInside = false;
}

void DepositMoneyArea::TryToRetrieveMoney() {
    MoneyStack* stack = _moneyStack.Get();
    if (!stack || stack->NumberOfMoney() < 1) return;
    // Read once per piece at launch, so moving origin later does not redirect a piece already in
    // flight.
    const glm::vec3 target = origin ? origin->Position() : transform()->Position();
    // The area may be gone by the time the piece lands (a level unloaded mid-flight).
    engine::Ref<DepositMoneyArea> self = this;
    stack->MoveMoney(target, [self] {
        if (DepositMoneyArea* area = self.Get()) area->DepositMoney();
    });
}

void DepositMoneyArea::DepositMoney() {
    auto* money = TamberTemplate::Managers::LevelMoneySource::Request();
    // FinishSpend has already removed the piece when this runs; returning here leaves the level
    // money and the paid amount as they were.
    if (!money || money->LevelMoney() <= 0) return;
    if (!HasValidLevel()) return;
    money->SetLevelMoney(money->LevelMoney() - 1);
    ++_currentDepositedMoney;
    // Must come after the increment and before level changes, since both calls read the current
    // stage: 9 paid of 10 becomes 10, 0 is left, and the area steps up. The IsMaxLevel test is
    // needed because the last stage also reports 0 required.
    const bool stepUp = requiredMoneyToNextLevel() <= 0 && !IsMaxLevel();
    if (stepUp) {
        ++level;
        _currentDepositedMoney = 0;
    }
    // Stage and amount together, before anyone hears of the step: a kill at any point keeps a
    // pair that belongs together.
    Save();
    if (stepUp) {
        // Listeners see the new stage and a paid amount of 0, but the old visual is still showing;
        // in Awake the visual is switched first.
        onLevelChanged.Raise(level);
        UpdateLevelVisual();
    }
    UpdateMoneyLabel();
}

void DepositMoneyArea::ResetProgress() {
    if (levels.empty()) {
        engine::Log::Error("No level: 0 (the deposit area '" + SaveId + "' has no stages to start over)");
        return;
    }
    // A piece in flight is not cancelled: it lands later and counts towards stage 0.
    level = 0;
    _currentDepositedMoney = 0;
    Save();
    onLevelChanged.Raise(level);
    UpdateLevelVisual();
    UpdateMoneyLabel();
}

bool DepositMoneyArea::Save() {
    return Engine().Prefs().SetInts({{LevelKey(), level}, {MoneyKey(), _currentDepositedMoney}});
}

void DepositMoneyArea::UpdateLevelVisual() {
    // Hiding all of them before showing one lets several stages share the same visual object,
    // which then ends up shown.
    for (const Level& stage : levels)
        if (engine::GameObject* visual = stage.levelVisual.Get()) visual->SetActive(false);
    if (!HasValidLevel()) return;
    if (engine::GameObject* visual = levels[level].levelVisual.Get()) visual->SetActive(true);
}

void DepositMoneyArea::UpdateMoneyLabel() {
    TamberTemplate::UI::TextController* label = moneyField.Get();
    if (!label) return;
    const int required = requiredMoneyToNextLevel();
    label->UpdateText(std::to_string(required > 0 ? required : 0));
}

void DepositMoneyArea::Level::Describe(engine::TypeBuilder<Level>& t) {
    t.Field("priceToNextLevel", &Level::priceToNextLevel);
    t.Field("levelVisual", &Level::levelVisual);
}

void DepositMoneyArea::Describe(engine::TypeBuilder<DepositMoneyArea>& t) {
    t.Field("SaveId", &DepositMoneyArea::SaveId);
    t.Field("levels", &DepositMoneyArea::levels);
    t.Field("moneyField", &DepositMoneyArea::moneyField);
    t.Field("origin", &DepositMoneyArea::origin);
    t.Field("depositPeriod", &DepositMoneyArea::depositPeriod);
    t.Method("ResetProgress", &DepositMoneyArea::ResetProgress);
}

NESTWORK_REGISTER(r.Record<DepositMoneyArea::Level>("DepositMoneyArea.Level"));
NESTWORK_REGISTER(r.Component<DepositMoneyArea>());

}  // namespace ActionIdleMovement
