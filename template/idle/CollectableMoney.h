#pragma once
// CollectableMoney: a piece of money lying in the level, taken by the player on contact.
//
// When a collider tagged "Player" enters the piece's trigger for the first time: the piece's own
// collider is switched off, the MoneyStack on the player (the collider's object or a parent)
// takes the piece onto its stack, and the level money (LevelMoneySource) rises by 1 (also when
// no stack was found). Anything else touching it, and every later touch, is ignored.
#include "engine/core/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace ActionIdleMovement {

class CollectableMoney : public engine::Component {
public:
    static constexpr const char* PLAYER_TAG = "Player";

    // True once the piece has been taken.
    bool IsCollected() const { return _isCollected; }

    void OnTriggerEnter(engine::Collider& other) override;

    static void Describe(engine::TypeBuilder<CollectableMoney>& t);

private:
    bool _isCollected = false;
};

}  // namespace ActionIdleMovement
