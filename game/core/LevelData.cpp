/*
 * Binds the level's name, price, prefab and tutorial flag to the string names used by the
 * reflection system.
 */
#include "game/core/LevelData.h"

#include "engine/reflect/TypeBuilder.h"

namespace TamberTemplate::Data {

void LevelData::Describe(engine::TypeBuilder<LevelData>& t) {
    t.Field("levelName", &LevelData::levelName);
    t.Field("price", &LevelData::price);
    t.Field("levelPrefab", &LevelData::levelPrefab);
    t.Field("hasTutorial", &LevelData::hasTutorial);
}

}  // namespace TamberTemplate::Data
