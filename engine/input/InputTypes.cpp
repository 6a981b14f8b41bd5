/*
 * Describes the input layer to the type registry. RegisterInputTypes adds the key enum and the
 * components, while each Describe lists members as a string paired with a member pointer. The
 * string is independent of the C++ identifier, so renaming a member leaves its exposed name alone
 * until the string is edited too.
 */
#include "engine/input/InputTypes.h"

#include "engine/camera/Camera.h"
#include "engine/input/DragTranslateAlongPlane.h"
#include "engine/input/FingerDownDetector.h"
#include "engine/input/KeyCode.h"
#include "engine/input/SelectByFinger.h"
#include "engine/input/Selectable.h"
#include "engine/input/TouchInput.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace {

// Builds the enum's name and value list by asking KeyCodeName about each integer from 0 to Mouse2
// (325). Gaps between keys come back as "None" and are dropped: 8 yields Backspace, 10 yields no
// entry. A key missing from the name table is dropped the same way, and one numbered above Mouse2
// is not reached.
std::vector<std::pair<std::string, int>> KeyCodeValues() {
    std::vector<std::pair<std::string, int>> values;
    for (int k = 0; k <= static_cast<int>(KeyCode::Mouse2); ++k) {
        const std::string_view name = KeyCodeName(static_cast<KeyCode>(k));
        // Zero is let through explicitly, because its real name is the same "None" that marks a
        // gap.
        if (k == 0 || name != "None") values.emplace_back(std::string(name), k);
    }
    return values;
}

}  // namespace

void TouchInput::Describe(TypeBuilder<TouchInput>&) {}

void FingerDownDetector::Describe(TypeBuilder<FingerDownDetector>& t) {
    t.Field("ignoreStartedOverGui", &FingerDownDetector::ignoreStartedOverGui);
    t.Field("OnFinger", &FingerDownDetector::OnFinger);
}

void Selectable::Describe(TypeBuilder<Selectable>& t) {
    t.Field("deselectOnUp", &Selectable::deselectOnUp);
    t.Field("OnSelected", &Selectable::OnSelected);
    t.Field("OnSelectUp", &Selectable::OnSelectUp);
    t.Field("OnDeselected", &Selectable::OnDeselected);
    t.Method("Deselect", &Selectable::Deselect);
}

void SelectByFinger::Describe(TypeBuilder<SelectByFinger>& t) {
    t.Field("camera", &SelectByFinger::camera);
    t.Field("layerMask", &SelectByFinger::layerMask);
    t.Field("maxDistance", &SelectByFinger::maxDistance);
    t.Field("ignoreStartedOverGui", &SelectByFinger::ignoreStartedOverGui);
    t.Field("deselectOthersOnSelect", &SelectByFinger::deselectOthersOnSelect);
    t.Field("deselectWithNothing", &SelectByFinger::deselectWithNothing);
    t.Method("DeselectAll", &SelectByFinger::DeselectAll);
}

void DragTranslateAlongPlane::Describe(TypeBuilder<DragTranslateAlongPlane>& t) {
    t.Field("camera", &DragTranslateAlongPlane::camera);
    t.Field("selectable", &DragTranslateAlongPlane::selectable);
    t.Field("planePoint", &DragTranslateAlongPlane::planePoint);
    t.Field("planeNormal", &DragTranslateAlongPlane::planeNormal);
}

void RegisterInputTypes(TypeRegistry& r) {
    r.Enum<KeyCode>("KeyCode", KeyCodeValues(), "engine");
    r.Component<TouchInput>("TouchInput", "engine");
    r.Component<FingerDownDetector>("FingerDownDetector", "engine");
    r.Component<Selectable>("Selectable", "engine");
    r.Component<SelectByFinger>("SelectByFinger", "engine");
    r.Component<DragTranslateAlongPlane>("DragTranslateAlongPlane", "engine");
}

}  // namespace engine
