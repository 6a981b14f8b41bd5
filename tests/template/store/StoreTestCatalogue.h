#pragma once
// A small store catalogue made in code for the store tests: dog and cat items with their own
// textures and icons (1 x 1 pixel, a colour each), registered in the asset database, and a
// StoreController configured with them before it wakes.
//
//     dogs library: page "Money" dog_a (start, 0), dog_b (100), dog_c (250), dog_d (50)
//                   page "Rewarded" dog_r1 (2), dog_r2 (1)
//     cats library: page "Money" cat_a (start, 0), cat_b (100)
//                   page "Rewarded" cat_r1 (1)
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Texture.h"
#include "support/GameTestFixture.h"
#include "template/store/CatsData.h"
#include "template/store/DogsData.h"
#include "template/store/StoreController.h"

namespace nestwork_test {

struct CatalogueEntry {
    std::string key;
    StoreItemType type;
    int price;
    bool start = false;
};

class StoreTest : public GameTest {
protected:
    // The items above, made in the current engine's asset database (again after StartEngine).
    void MakeItems() {
        _items.clear();
        for (const CatalogueEntry& s : Entries()) _items[s.key] = MakeItem(s);
    }
    static std::vector<CatalogueEntry> Entries() {
        using T = StoreItemType;
        return {{"dog_a", T::Dogs, 0, true}, {"dog_b", T::Dogs, 100}, {"dog_c", T::Dogs, 250},
                {"dog_d", T::Dogs, 50},      {"dog_r1", T::Dogs, 2},  {"dog_r2", T::Dogs, 1},
                {"cat_a", T::Cats, 0, true}, {"cat_b", T::Cats, 100}, {"cat_r1", T::Cats, 1}};
    }
    // One item; `file` names its asset (default: the key).
    StoreItem* MakeItem(const CatalogueEntry& s, std::string file = {}) {
        if (file.empty()) file = s.key;
        auto& db = E().GetSystem<engine::AssetDatabase>();
        auto texture = [&](const std::string& path, uint8_t shade) {
            auto t = std::make_unique<engine::Texture>(1, 1, std::vector<uint8_t>{shade, 0, 0, 255});
            return static_cast<engine::Texture*>(db.Add(path, std::move(t)));
        };
        const uint8_t shade = static_cast<uint8_t>(_items.size() * 20 + 10);
        std::unique_ptr<StoreItem> item;
        if (s.type == StoreItemType::Dogs) {
            auto dog = std::make_unique<DogsData>();
            dog->DogTexture = texture("test/" + file + "_coat.png", shade);
            item = std::move(dog);
        } else {
            auto cat = std::make_unique<CatsData>();
            cat->CatTexture = texture("test/" + file + "_coat.png", shade);
            item = std::move(cat);
        }
        item->Key = s.key;
        item->Price = s.price;
        item->UnlockedAtStart = s.start;
        item->StoreIcon = texture("test/" + file + "_icon.png", static_cast<uint8_t>(shade + 5));
        return static_cast<StoreItem*>(db.Add("test/" + file + ".asset.json", std::move(item)));
    }
    StoreItem* Item(const std::string& key) { return _items.at(key); }

    StorePage Page(const std::string& name, StoreItemBuyMethod method, const std::vector<std::string>& keys) {
        StorePage page;
        page.Name = name;
        page.storeItemBuyMethod = method;
        for (const std::string& k : keys) page.PageItems.emplace_back(Item(k));
        return page;
    }
    std::vector<StoreItemLibrary> Catalogue() {
        StoreItemLibrary dogs, cats;
        dogs.Name = "Dogs";
        dogs.itemType = StoreItemType::Dogs;
        dogs.libraryPages = {Page("Money", StoreItemBuyMethod::Money, {"dog_a", "dog_b", "dog_c", "dog_d"}),
                             Page("Rewarded", StoreItemBuyMethod::Rewarded, {"dog_r1", "dog_r2"})};
        cats.Name = "Cats";
        cats.itemType = StoreItemType::Cats;
        cats.libraryPages = {Page("Money", StoreItemBuyMethod::Money, {"cat_a", "cat_b"}),
                             Page("Rewarded", StoreItemBuyMethod::Rewarded, {"cat_r1"})};
        return {dogs, cats};
    }
    static std::vector<StoreItemMetaData> MetaData() {
        StoreItemMetaData dogs, cats;
        dogs.ItemType = StoreItemType::Dogs;
        dogs.UniqueSaveKey = "active_dog";
        dogs.StartKey = "dog_a";
        cats.ItemType = StoreItemType::Cats;
        cats.UniqueSaveKey = "active_cat";
        cats.StartKey = "cat_a";
        return {dogs, cats};
    }

    // A store with the catalogue above (items made first when needed); `setup` may change it
    // before it wakes.
    TamberTemplate::Store::StoreController* MakeStore(
        const std::function<void(TamberTemplate::Store::StoreController&)>& setup = {}) {
        if (_items.empty() || !E().GetSystem<engine::AssetDatabase>().Find("test/dog_a.asset.json"))
            MakeItems();
        return Make<TamberTemplate::Store::StoreController>("Store",
                                                            [&](TamberTemplate::Store::StoreController& s) {
                                                                s.Libraries = Catalogue();
                                                                s.ItemMetaData = MetaData();
                                                                if (setup) setup(s);
                                                            });
    }
    // A new launch of the app on the same data folder.
    void Relaunch() {
        StartEngine();
        _items.clear();
    }

    std::map<std::string, StoreItem*> _items;
};

}  // namespace nestwork_test
