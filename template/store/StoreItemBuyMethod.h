#pragma once
// StoreItemBuyMethod: how the items of a store page are bought: for money, or by watching a
// rewarded advertisement.
enum class StoreItemBuyMethod { Money = 0, Rewarded = 1 };
