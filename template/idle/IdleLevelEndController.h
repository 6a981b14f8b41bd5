#pragma once
// IdleLevelEndController: the deposit areas of an idle level by their save identifiers, and the
// level's entry and exit points (a singleton: one per run, registered at creation).
//
// Before its first frame every area of `areas` goes into AreaMap under its SaveId, in array
// order; an empty entry is skipped, and a SaveId met a second time logs an error (the two areas
// would share one saved progress) and keeps the first area.
// SetPosition(aim) moves the controller's object by the vector from startPoint's world position
// to `aim`, so that a startPoint below it lands exactly on `aim`.
#include <glm/glm.hpp>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "template/managers/Singleton.h"

namespace engine {
class Transform;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace ActionIdleMovement {

class DepositMoneyArea;

class IdleLevelEndController : public TamberTemplate::Managers::Singleton<IdleLevelEndController> {
public:
    std::vector<engine::Ref<DepositMoneyArea>> areas;              // the deposit areas of the level
    std::map<std::string, engine::Ref<DepositMoneyArea>> AreaMap;  // by SaveId, filled before the first frame
    engine::Ref<engine::Transform> startPoint;                     // editor; entry point
    engine::Ref<engine::Transform> endPoint;                       // editor; exit point

    // World position of startPoint (the controller's own position when it has none).
    glm::vec3 EnterPosition() const;
    // World position of endPoint (the controller's own position when it has none).
    glm::vec3 ExistPosition() const;
    // Moves the controller so that startPoint lies on aimPosition (world).
    void SetPosition(const glm::vec3& aimPosition);
    // True when every area of AreaMap is at its last stage (false for a level without areas).
    bool AreAllAreasComplete() const;

    static void Describe(engine::TypeBuilder<IdleLevelEndController>& t);

protected:
    void Start() override;
};

}  // namespace ActionIdleMovement
