#pragma once
// The idle-economy tests' fixture: a headless engine with a game controller, a level-money
// source, a player (tagged "Player", kinematic body, money stack on a one-column grid on its
// back) and helpers to make money pieces and deposit areas from scene documents.
#include <fmt/format.h>

#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/ui/WorldText.h"
#include "support/UITestFixture.h"
#include "template/helper/Grid3D.h"
#include "template/idle/CollectableMoney.h"
#include "template/idle/DepositMoneyArea.h"
#include "template/idle/MoneyStack.h"
#include "template/managers/GameController.h"
#include "template/managers/LevelMoneySource.h"

namespace nestwork_test {

// The level money of the tests: a plain counter.
class TestLevelMoney : public TamberTemplate::Managers::LevelMoneySource {
public:
    int value = 0;
    int LevelMoney() const override { return value; }
    void SetLevelMoney(int v) override {
        value = v;
        levelMoneyChanged.Raise(v);
    }
};

struct AreaSpec {
    std::string name = "Area";
    std::string saveId = "area_a";
    std::vector<int> prices = {10, 20, 5};
    glm::vec3 position{10.0f, 0.0f, 0.0f};
};

class IdleTest : public UITest {
protected:
    static constexpr float JUMP = 0.05f;  // seconds of the stack's tweens in these tests

    // Game controller, level money, player. Call again after StartEngine() for a relaunch.
    void BuildWorld(int gridLimit = 81) {
        _wallet = Make<TestLevelMoney>("Wallet");
        Load(fmt::format(R"({{"objects": [
  {{"name": "Game", "components": [{{"type": "GameController", "fields": {{"autoStart": false}}}}, {{"type": "TouchInput"}}]}},
  {{"name": "Player", "tag": "Player", "transform": {{"position": [0, 0.5, 0]}}, "components": [
      {{"type": "BoxCollider", "fields": {{"size": [1, 1, 1]}}}},
      {{"type": "Rigidbody", "fields": {{"isKinematic": true, "useGravity": false}}}},
      {{"type": "MoneyStack", "fields": {{"jumpMoneyDuration": {}, "Grid": {{"ref": "back", "component": "Grid3D"}}}}}}],
   "children": [{{"id": "back", "name": "Back", "transform": {{"position": [-0.5, 0.5, -1]}}, "components": [
      {{"type": "Grid3D", "fields": {{"numberOfRow": 1, "numberOfColumn": 1, "numberOfLayer": 1, "rowGap": 0.2,
                                     "MaximumAvailablePosition": {}}}}}]}}]}}]}})",
                         JUMP, gridLimit));
        _player = Find("Player");
        _stack = _player->GetComponent<ActionIdleMovement::MoneyStack>();
        _grid = Find("Back")->GetComponent<TamberTemplate::Helper::Grid3D>();
        _game = TamberTemplate::Managers::GameController::Instance();
        Frames(1);
    }

    // A money piece lying at `at` with a trigger, like the pieces of a level.
    engine::GameObject* MakeMoney(glm::vec3 at) {
        const std::string name = "Money" + std::to_string(_moneyMade++);
        Load(fmt::format(
            R"({{"objects": [{{"name": "{}", "transform": {{"position": [{}, {}, {}]}}, "components": [
            {{"type": "BoxCollider", "fields": {{"isTrigger": true, "size": [0.6, 0.2, 0.4]}}}},
            {{"type": "CollectableMoney"}}]}}]}})",
            name, at.x, at.y, at.z));
        return Find(name);
    }
    // n pieces taken onto the stack at once, with as much level money.
    void GiveMoney(int n) {
        for (int i = 0; i < n; ++i) {
            engine::GameObject* money = MakeMoney({-20.0f, 0.0f, 0.0f});
            money->GetComponent<engine::Collider>()->SetEnabled(false);  // as a pick-up does
            _stack->CollectMoney(money);
        }
        _wallet->SetLevelMoney(_wallet->value + n);
    }

    // A deposit area with one visual per stage ("<name>Stage<k>") and a label ("<name>Label").
    ActionIdleMovement::DepositMoneyArea* MakeArea(const AreaSpec& a) {
        std::string levels, visuals;
        for (size_t i = 0; i < a.prices.size(); ++i) {
            levels += fmt::format(R"({}{{"priceToNextLevel": {}, "levelVisual": {{"ref": "v{}"}}}})",
                                  i ? "," : "", a.prices[i], i);
            visuals += fmt::format(R"(,{{"id": "v{}", "name": "{}Stage{}"}})", i, a.name, i);
        }
        Load(fmt::format(
            R"({{"objects": [{{"name": "{}", "transform": {{"position": [{}, {}, {}]}}, "components": [
            {{"type": "BoxCollider", "fields": {{"isTrigger": true, "size": [2, 1, 2]}}}},
            {{"type": "DepositMoneyArea", "fields": {{"SaveId": "{}", "levels": [{}],
               "moneyField": {{"ref": "label", "component": "TextController"}}, "origin": {{"ref": "origin"}}}}}}],
           "children": [{{"id": "origin", "name": "{}Origin", "transform": {{"position": [0, 0.2, 0]}}}},
             {{"id": "label", "name": "{}Label", "components": [{{"type": "WorldText"}}, {{"type": "TextController"}}]}}{}]}}]}})",
            a.name, a.position.x, a.position.y, a.position.z, a.saveId, levels, a.name, a.name, visuals));
        return Get<ActionIdleMovement::DepositMoneyArea>(a.name);
    }
    std::string LabelOf(const std::string& area) {
        engine::ui::WorldText* text = Get<engine::ui::WorldText>(area + "Label");
        return text ? text->text : "<no label>";
    }
    // Shown stage visuals of an area, as their indices.
    std::vector<int> ShownStages(const std::string& area, int stages) {
        std::vector<int> out;
        for (int i = 0; i < stages; ++i)
            if (Shown(area + "Stage" + std::to_string(i))) out.push_back(i);
        return out;
    }
    void MovePlayer(glm::vec3 to) { _player->transform()->SetPosition(to); }

    TestLevelMoney* _wallet = nullptr;
    engine::GameObject* _player = nullptr;
    ActionIdleMovement::MoneyStack* _stack = nullptr;
    TamberTemplate::Helper::Grid3D* _grid = nullptr;
    TamberTemplate::Managers::GameController* _game = nullptr;
    int _moneyMade = 0;
};

}  // namespace nestwork_test
