/*
 * Registers the level asset type and binds its fields to the names reflection knows them by; these
 * strings must match the names data uses.
 */
#include "template/data/LevelData.h"

#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"

namespace TamberTemplate::Data {

void LevelData::Describe(engine::TypeBuilder<LevelData>& t) {
    t.Field("levelName", &LevelData::levelName);
    t.Field("price", &LevelData::price);
    t.Field("levelPrefab", &LevelData::levelPrefab);
    t.Field("hasTutorial", &LevelData::hasTutorial);
}

NESTWORK_REGISTER(r.Asset<LevelData>());

}  // namespace TamberTemplate::Data
