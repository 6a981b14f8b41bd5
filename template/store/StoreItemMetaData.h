#pragma once
// StoreItemMetaData: the per-type settings of the store (one record per StoreItemType, authored
// on the StoreController) and the run-time active item key of that type.
//
// HashMap is class-wide (per run, in the engine's storage): the StoreController rebuilds it from
// its ItemMetaData at creation, and everything reads the active keys from it. Writing ActiveKey
// saves it at once as a plain string under UniqueSaveKey (not at all when UniqueSaveKey is empty).
#include <map>
#include <string>

#include "template/store/StoreItemType.h"

namespace engine {
template <class T>
class TypeBuilder;
}

struct StoreItemMetaData {
    StoreItemType ItemType = StoreItemType::Dogs;  // editor; the type described
    std::string UniqueSaveKey;                     // editor; preferences key of the active key
    std::string StartKey;                          // editor; key active when nothing is saved

    // The active item key of this type.
    const std::string& ActiveKey() const { return _activeKey; }
    // Sets the active key and saves it under UniqueSaveKey (false when that write failed).
    bool SetActiveKey(const std::string& key);
    // Sets the active key for this run only, leaving the saved value as it is.
    void SetActiveKeyUnsaved(const std::string& key) { _activeKey = key; }

    // The records of this run by type (rebuilt by each StoreController at creation).
    static std::map<StoreItemType, StoreItemMetaData>& HashMap();

    static void Describe(engine::TypeBuilder<StoreItemMetaData>& t);

private:
    std::string _activeKey;
};
