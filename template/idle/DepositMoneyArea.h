#pragma once
// DepositMoneyArea: a spot on the ground that rises through stages as the player pays money into
// it. While the player (a collider tagged "Player") stands in its trigger, pieces jump one at a
// time from the player's MoneyStack to `origin`; each arrived piece moves one unit of the level
// money (LevelMoneySource) into the area. When the paid amount reaches the current stage's
// priceToNextLevel the area steps up: the paid amount starts again at 0, onLevelChanged is
// raised with the new stage and the stages' visuals switch (only the current stage's
// levelVisual is shown). At the last stage the area takes no more money and its label reads "0";
// before it, moneyField shows the money still needed.
//
// Timing: the time spent inside adds up over the area's whole life (it is never reset), and
// money starts to move once it exceeds depositPeriod, so only the first visit waits; after that
// a piece is asked for every frame the player is inside and the stack's one-piece-at-a-time rule
// sets the pace.
//
// Saved state (integers in the preferences store): the stage under SaveId and the paid amount
// under SaveId + "_money", read when the area is created and written together in one durable
// transaction after every counted piece, so a kill at any moment leaves a stage and an amount
// that belong together. SaveId must differ between areas.
//
// Bad data: a saved stage that is not an index of `levels` (an area with no stages has none)
// logs "No level: <stage>" and leaves the visuals as they are; the area then takes no money and
// shows "0", and counts as complete when the stage lies past its last one (or it has no stages).
// A negative saved stage or amount is damaged: logged, and the area starts from stage 0 / an
// amount of 0 (written back at the next counted piece).
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/events/Notification.h"

namespace engine {
class GameObject;
class Transform;
template <class T>
class TypeBuilder;
}  // namespace engine
namespace TamberTemplate::UI {
class TextController;
}

namespace ActionIdleMovement {

class MoneyStack;

class DepositMoneyArea : public engine::Component {
public:
    static constexpr const char* MONEY_KEY_SUFFIX = "_money";

    // One stage of the area.
    struct Level {
        int priceToNextLevel = 10;                    // money needed to leave this stage
        engine::Ref<engine::GameObject> levelVisual;  // shown while this stage is current

        static void Describe(engine::TypeBuilder<Level>& t);
    };

    std::string SaveId =
        "deposit_area_1";       // key of the saved stage; the paid amount is under SaveId + "_money"
    std::vector<Level> levels;  // the stages, from the first
    engine::Ref<TamberTemplate::UI::TextController> moneyField;  // editor; shows the money still needed
    engine::Ref<engine::Transform>
        origin;                  // editor; where the pieces jump to (none: the area's own position)
    float depositPeriod = 0.3f;  // editor; seconds inside before the first piece moves
    engine::Notification<int> onLevelChanged;  // the stage index, at creation and at every step up

    // Index of the current stage in `levels`.
    int CurrentLevel() const { return level; }
    // Money paid into the current stage.
    int CurrentDepositedMoney() const { return _currentDepositedMoney; }
    // True at the last stage (and for an area whose stage lies past its stages; see Bad data).
    bool IsMaxLevel() const;
    // Money still needed to leave the current stage; 0 at the last stage or without a valid stage.
    int RequiredMoneyToNextLevel() const { return requiredMoneyToNextLevel(); }
    // True while a player is inside the trigger.
    bool IsInside() const { return _isInside; }
    // The saved-state keys of this area.
    std::string LevelKey() const { return SaveId; }
    std::string MoneyKey() const { return SaveId + MONEY_KEY_SUFFIX; }

    // Starts the area over: stage 0 and nothing paid, saved together, visuals and label updated,
    // onLevelChanged(0) raised. Nothing (logged) for an area with no stages.
    void ResetProgress();

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    static void Describe(engine::TypeBuilder<DepositMoneyArea>& t);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    bool HasValidLevel() const { return level >= 0 && level < static_cast<int>(levels.size()); }
    int requiredMoneyToNextLevel() const;
    void UpdateLevelVisual();
    void UpdateMoneyLabel();
    void TryToRetrieveMoney();
    // A piece sent by the stack has arrived: count it (see the header comment).
    void DepositMoney();
    bool Save();

    int _currentDepositedMoney = 0;
    int level = 0;
    engine::Ref<MoneyStack> _moneyStack;
    bool _isInside = false;
    float _timer = 0.0f;
};

}  // namespace ActionIdleMovement
