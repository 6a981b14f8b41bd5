// Data files name keys by KeyCode names; the registered enum must know every key.
#include <gtest/gtest.h>

#include "engine/input/InputTypes.h"
#include "engine/input/KeyCode.h"
#include "engine/reflect/TypeRegistry.h"

using namespace engine;

// Fills the global type registry, then looks types up by plain name: each listed key must have the
// value KeyCodeFromName gives it, an unlisted name must yield no value, and the input components
// must be found too.
TEST(InputTypes, KeyCodeEnumKnowsEveryNamedKey) {
    TypeRegistry& r = TypeRegistry::Global();
    RegisterInputTypes(r);
    const TypeInfo* keys = r.Find("KeyCode");
    // Ends the test on a failed lookup, because the loop below dereferences keys.
    ASSERT_NE(keys, nullptr);
    for (const char* name :
         {"None", "A", "S", "Alpha3", "F1", "LeftShift", "LeftControl", "Escape", "Mouse0"})
        EXPECT_EQ(keys->EnumValue(name), static_cast<int>(KeyCodeFromName(name))) << name;
    EXPECT_FALSE(keys->EnumValue("NoSuchKey").has_value());
    for (const char* component :
         {"TouchInput", "FingerDownDetector", "Selectable", "SelectByFinger", "DragTranslateAlongPlane"})
        EXPECT_NE(r.Find(component), nullptr) << component;
}
