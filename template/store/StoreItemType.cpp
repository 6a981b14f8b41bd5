/*
 * Gives each item type its text name, in a switch for code and in the reflection table; both must
 * list the same pairs.
 */
#include "template/store/StoreItemType.h"

#include "engine/reflect/Registration.h"

const char* StoreItemTypeName(StoreItemType type) {
    switch (type) {
        case StoreItemType::Dogs:
            return "Dogs";
        case StoreItemType::Cats:
            return "Cats";
        case StoreItemType::Count:
            return "Count";
    }
    return "Count";
}

NESTWORK_REGISTER(r.Enum<StoreItemType>({{"Dogs", 0}, {"Cats", 1}, {"Count", 2}}));
