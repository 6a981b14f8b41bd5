#pragma once
// IWallet: what spends money one piece at a time (the player's money stack).
#include <glm/glm.hpp>

#include "template/ui/TamberCallback.h"

namespace ActionIdleMovement {

class IWallet {
public:
    virtual ~IWallet() = default;
    // Sends one piece of money to the world position movePosition and calls movementComplete
    // (when set) once it has arrived. A wallet that cannot send a piece now (empty, or a piece
    // already on its way) does nothing and never calls movementComplete.
    virtual void MoveMoney(const glm::vec3& movePosition,
                           TamberTemplate::UI::TamberCallback movementComplete) = 0;
};

}  // namespace ActionIdleMovement
