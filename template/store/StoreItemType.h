#pragma once
// StoreItemType: the kinds of store items, one per pet of the game scene. Count is the number of
// kinds and also the answer for a key that names no item.
enum class StoreItemType { Dogs = 0, Cats = 1, Count = 2 };

// "Dogs", "Cats" or "Count" (the value's name in files and messages).
const char* StoreItemTypeName(StoreItemType type);
