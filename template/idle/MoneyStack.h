#pragma once
// MoneyStack: the money the player carries, as a visible stack on the player (a singleton, on
// the player's object). Pieces are arranged in the slots of a Grid3D and spent one at a time.
//
// CollectMoney(piece): the piece becomes a child of the stack (keeping its world placement),
// takes the grid's next slot and, over jumpMoneyDuration, jumps there (height 1, one jump),
// shrinks to scaleFactor x its local scale and turns to no rotation. A full grid (or none)
// refuses it: the piece stays where it is, as a child of the stack, and is not counted.
//
// MoveMoney(position, done), the IWallet operation: unless a piece is already on its way or the
// stack is empty, the last piece collected leaves the stack (its pick-up tweens completed first),
// its slot is freed at once, and it jumps (height 3, one jump) to `position` over
// jumpMoneyDuration; on arrival that very piece is removed from the list and destroyed, the stack
// is idle again, and `done` is called. Pick-ups go on while a piece is in flight (a new piece
// may take the freed slot); NumberOfMoney() still counts the piece in flight.
//
// Each carried piece remembers its cell: a piece destroyed by something else frees its cell when
// the stack next collects or spends (the next piece fills that cell, so no gap stays on the
// back), and DestroyStackMoney frees the cell of the piece it removes.
//
// ClearStack() destroys every piece (the one in flight too), empties the grid and ends a spend;
// it runs at every OnNewLevelLoaded of the GameController, listened to from before the first
// frame until the stack is destroyed.
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Object.h"
#include "template/idle/IWallet.h"
#include "template/managers/Singleton.h"

namespace engine {
class GameObject;
template <class T>
class TypeBuilder;
}  // namespace engine
namespace TamberTemplate::Helper {
class Grid3D;
}
namespace TamberTemplate::Managers {
class GameController;
}

namespace ActionIdleMovement {

class MoneyStack : public TamberTemplate::Managers::Singleton<MoneyStack>, public IWallet {
public:
    float scaleFactor = 0.5f;        // editor; a collected piece's local scale is multiplied by this
    float jumpMoneyDuration = 0.5f;  // editor; seconds of every jump, scale and rotation tween
    engine::Ref<TamberTemplate::Helper::Grid3D> Grid;  // editor; the slots of the pieces

    // Pieces carried (the one in flight included).
    int NumberOfMoney() const { return static_cast<int>(_collectedMoneys.size()); }
    // True while a piece is on its way to a deposit point.
    bool IsSpending() const { return _isSpending; }
    // The carried pieces in the order collected (dead references skipped by the callers).
    const std::vector<engine::Ref<engine::GameObject>>& CollectedMoneys() const { return _collectedMoneys; }

    // Takes a money object onto the stack (see the header comment). A null object is ignored.
    void CollectMoney(engine::GameObject* money);
    // Sends the last piece to movePosition (world) and calls onMovementComplete on arrival.
    void MoveMoney(const glm::vec3& movePosition,
                   TamberTemplate::UI::TamberCallback onMovementComplete) override;
    // Destroys every carried piece, empties the grid and ends a spend.
    void ClearStack();
    // Removes the last piece of the list, frees its cell and destroys it (nothing on an empty
    // stack).
    void DestroyStackMoney();

    static void Describe(engine::TypeBuilder<MoneyStack>& t);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void FinishSpend();
    // Drops the pieces destroyed elsewhere from the list and frees their cells.
    void ForgetDestroyedPieces();
    void FreeCell(int cell);

    std::vector<engine::Ref<engine::GameObject>> _collectedMoneys;
    std::vector<int> _cells;  // the grid cell of each carried piece; -1 once it left its cell
    bool _isSpending = false;
    engine::Ref<engine::GameObject> _spentMoney;  // the piece in flight
    TamberTemplate::UI::TamberCallback _onSpent;  // its completion callback
    engine::Ref<TamberTemplate::Managers::GameController> _gameController;
    bool _reportedNoGrid = false;
};

}  // namespace ActionIdleMovement
