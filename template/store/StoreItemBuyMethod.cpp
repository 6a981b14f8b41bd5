/*
 * Registers the enum's names with the numbers its declaration gives them.
 */
#include "template/store/StoreItemBuyMethod.h"

#include "engine/reflect/Registration.h"

NESTWORK_REGISTER(r.Enum<StoreItemBuyMethod>({{"Money", 0}, {"Rewarded", 1}}));
