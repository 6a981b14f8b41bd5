#pragma once
// MoneySpawner: keeps money lying scattered over a yard. Before its first frame it places
// `count` pieces (moneyPrefab, each with a CollectableMoney) at random spots of its volume found
// by a VolumeFiller (pieces never overlap one another, nor the boxes of keepClear, e.g. the
// deposit areas and the player's entry point); every piece that is picked up frees its spot and
// is replaced by a new one at a new random spot respawnDelay seconds later.
//
// The volume is a flat box around the spawner's world position: volumeCenter is its offset, areaSize
// its full size along world x and z; the pieces lie at its centre's height. When no spot is found in
// trialCount trials (a volume too small or too full) the filler logs its error, the piece is not placed, and
// the spawner tries again respawnDelay seconds later (only then, so it never logs every frame).
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class BoxCollider;
class GameObject;
class Template;
template <class T>
class TypeBuilder;
}  // namespace engine
namespace TamberTemplate::Helper {
class VolumeFiller;
}
namespace ActionIdleMovement {
class CollectableMoney;
}

namespace Samples::Idle {

class MoneySpawner : public engine::Component {
public:
    engine::Ref<engine::Template> moneyPrefab;  // editor; a money piece (with a CollectableMoney)
    int count = 12;                             // editor; pieces lying in the yard at once
    glm::vec3 volumeCenter{0.0f};               // editor; offset of the volume from the spawner
    glm::vec2 areaSize{14.0f, 12.0f};           // editor; full size of the volume along world x and z
    glm::vec3 pieceSize{1.0f, 0.1f, 1.0f};  // editor; room one piece takes (full size, its turns included)
    int trialCount = 40;                    // editor; random trials per spot
    float respawnDelay = 1.5f;              // editor; seconds before a picked-up piece comes back
    std::vector<engine::Ref<engine::BoxCollider>> keepClear;  // editor; boxes no piece may lie on

    ~MoneySpawner() override;

    // Pieces lying in the yard now (not picked up).
    int LyingCount() const;
    // The pieces lying in the yard now.
    std::vector<ActionIdleMovement::CollectableMoney*> LyingMoney() const;

    static void Describe(engine::TypeBuilder<MoneySpawner>& t);

protected:
    void Start() override;
    void Update() override;

private:
    struct Piece {
        engine::Ref<ActionIdleMovement::CollectableMoney> money;
        glm::vec3 spot{0.0f};
    };
    glm::vec3 PieceHalfExtents() const;
    // Places one piece; false when no spot was found.
    bool Spawn();

    std::unique_ptr<TamberTemplate::Helper::VolumeFiller> _filler;
    std::vector<Piece> _lying;
    std::vector<float> _due;  // game times at which pieces come back
};

}  // namespace Samples::Idle
