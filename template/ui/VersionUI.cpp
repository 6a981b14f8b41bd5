/*
 * Start decides once, from the build kind, whether the label gets the version text or the whole
 * object is destroyed.
 */
#include "template/ui/VersionUI.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Text.h"

namespace TamberTemplate::UI {

void VersionUI::Describe(engine::TypeBuilder<VersionUI>&) {}

void VersionUI::Start() {
    const engine::Application& app = Engine().Application();
    if (!app.isDebugBuild) {
        // Destroy does not end this method, so the return is needed to keep a release build from
        // going on to the label.
        engine::Destroy(gameObject());
        return;
    }
    engine::ui::Text* label = GetComponent<engine::ui::Text>();
    if (!label) {
        engine::Log::Error("VersionUI: add a Text component to " + gameObject()->Name() +
                           " to show the version");
        return;
    }
    label->SetText("v " + app.version);
}

NESTWORK_REGISTER(r.Component<VersionUI>());

}  // namespace TamberTemplate::UI
