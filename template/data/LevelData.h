#pragma once
// LevelData: data asset describing one level (*.asset.json with "type": "LevelData").
#include <string>

#include "engine/assets/Asset.h"
#include "engine/assets/Template.h"
#include "engine/core/Object.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace TamberTemplate::Data {

class LevelData : public engine::Asset {
public:
    std::string levelName;  // key by which a remote funnel names the level (unique, non-empty)
    int price = 100;        // money credited for a win by the test controller
    engine::Ref<engine::Template> levelPrefab;  // the level's content; its root carries a LevelController
    bool hasTutorial = false;                   // the swipe tutorial is shown in this level

    static void Describe(engine::TypeBuilder<LevelData>& t);
};

}  // namespace TamberTemplate::Data
