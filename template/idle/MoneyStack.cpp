#include "template/idle/MoneyStack.h"

#include <algorithm>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tween/Tweens.h"
#include "template/helper/Grid3D.h"
#include "template/managers/GameController.h"

namespace ActionIdleMovement {

using TamberTemplate::Managers::GameController;

void MoneyStack::Start() {
    _gameController = GameController::Request();
    if (GameController* game = _gameController.Get())
        game->OnNewLevelLoaded.Add(this, &MoneyStack::ClearStack);
}

void MoneyStack::OnDestroy() {
    if (GameController* game = _gameController.Get())
        game->OnNewLevelLoaded.Remove(this, &MoneyStack::ClearStack);
    // The piece in flight is no child of the stack: stop its jump (whose callback names this
    // stack) and take it away with the stack.
    if (engine::GameObject* flying = _spentMoney.Get()) {
        engine::Tweens::Kill(flying->transform());
        engine::Destroy(flying);
    }
    _spentMoney = nullptr;
    _onSpent = nullptr;
}

void MoneyStack::CollectMoney(engine::GameObject* money) {
    if (!money) return;
    engine::Transform* piece = money->transform();
    piece->SetParent(transform(), true);
    TamberTemplate::Helper::Grid3D* grid = Grid.Get();
    if (!grid && !_reportedNoGrid) {
        _reportedNoGrid = true;
        engine::Log::Error("MoneyStack on '" + gameObject()->Name() +
                           "' has no Grid: set its Grid to a Grid3D to stack the money collected");
    }
    ForgetDestroyedPieces();
    const int cell = grid ? grid->NextFreeIndex() : -1;
    const std::optional<glm::vec3> slot = grid ? grid->RequestNextPosition() : std::nullopt;
    if (!slot) return;
    const glm::vec3 local = transform()->InverseTransformPoint(*slot);
    engine::Tweens::LocalJump(piece, local, 1.0f, 1, jumpMoneyDuration);
    engine::Tweens::Scale(piece, piece->LocalScale() * scaleFactor, jumpMoneyDuration);
    engine::Tweens::LocalRotate(piece, glm::vec3(0.0f), jumpMoneyDuration);
    _collectedMoneys.emplace_back(money);
    _cells.push_back(cell);
}

void MoneyStack::FreeCell(int cell) {
    if (cell < 0) return;
    if (TamberTemplate::Helper::Grid3D* grid = Grid.Get()) grid->ClearCell(cell);
}

void MoneyStack::ForgetDestroyedPieces() {
    for (size_t i = _collectedMoneys.size(); i-- > 0;) {
        if (_collectedMoneys[i]) continue;
        FreeCell(_cells[i]);
        _collectedMoneys.erase(_collectedMoneys.begin() + static_cast<std::ptrdiff_t>(i));
        _cells.erase(_cells.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void MoneyStack::MoveMoney(const glm::vec3& movePosition,
                           TamberTemplate::UI::TamberCallback onMovementComplete) {
    // A piece in flight that was destroyed by someone else ends its spend, so the stack never
    // stays blocked.
    if (_isSpending && !_spentMoney) _isSpending = false;
    // Dead pieces (destroyed elsewhere) are no money to spend, and their cells are free.
    ForgetDestroyedPieces();
    if (_isSpending || _collectedMoneys.empty()) return;
    _isSpending = true;
    engine::GameObject* money = _collectedMoneys.back().Get();
    engine::Transform* piece = money->transform();
    // A piece still jumping onto the stack lands first, so only the flight moves it.
    engine::Tweens::Kill(piece, true);
    piece->SetParent(nullptr, true);
    _spentMoney = money;
    _onSpent = std::move(onMovementComplete);
    engine::Tweens::Jump(piece, movePosition, 3.0f, 1, jumpMoneyDuration).OnComplete([this] {
        FinishSpend();
    });
    FreeCell(std::exchange(_cells.back(), -1));
}

void MoneyStack::FinishSpend() {
    // The piece that flew is the one destroyed, also when a piece was collected meanwhile (that
    // one is last in the list now and stays on the stack).
    engine::GameObject* spent = _spentMoney.Get();
    auto it = std::find_if(_collectedMoneys.begin(), _collectedMoneys.end(),
                           [spent](const engine::Ref<engine::GameObject>& m) { return m.Get() == spent; });
    if (it != _collectedMoneys.end()) {
        FreeCell(_cells[static_cast<size_t>(it - _collectedMoneys.begin())]);  // -1: freed at take-off
        _cells.erase(_cells.begin() + (it - _collectedMoneys.begin()));
        _collectedMoneys.erase(it);
    }
    if (spent) engine::Destroy(spent);
    _spentMoney = nullptr;
    _isSpending = false;
    TamberTemplate::UI::TamberCallback done = std::move(_onSpent);
    _onSpent = nullptr;
    if (done) done();
}

void MoneyStack::DestroyStackMoney() {
    if (_collectedMoneys.empty()) return;
    engine::GameObject* last = _collectedMoneys.back().Get();
    _collectedMoneys.pop_back();
    FreeCell(_cells.back());
    _cells.pop_back();
    if (last) engine::Destroy(last);
}

void MoneyStack::ClearStack() {
    for (const engine::Ref<engine::GameObject>& money : _collectedMoneys)
        if (engine::GameObject* m = money.Get()) engine::Destroy(m);
    _collectedMoneys.clear();
    _cells.clear();
    if (TamberTemplate::Helper::Grid3D* grid = Grid.Get()) grid->ClearFilledPositions();
    if (engine::GameObject* flying = _spentMoney.Get()) engine::Tweens::Kill(flying->transform());
    _spentMoney = nullptr;
    _onSpent = nullptr;
    _isSpending = false;
}

void MoneyStack::Describe(engine::TypeBuilder<MoneyStack>& t) {
    t.Field("scaleFactor", &MoneyStack::scaleFactor);
    t.Field("jumpMoneyDuration", &MoneyStack::jumpMoneyDuration);
    t.Field("Grid", &MoneyStack::Grid);
    t.Method("ClearStack", &MoneyStack::ClearStack);
}

NESTWORK_REGISTER(r.Component<MoneyStack>());

}  // namespace ActionIdleMovement
