#pragma once
// DevelopmentOnly: before its first frame shows its target object in development mode (--dev,
// Application::isEditor) or, when showInDebugMode is set, while the remote parameters' debug mode
// is on (GameController::IsDebugMode); otherwise it hides the target. Used for the debug panel.
// The target is a separate object (usually a child), so that hiding it never stops this component.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace TamberTemplate::UI {

class DevelopmentOnly : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;  // editor; the object shown only for development
    bool showInDebugMode = true;             // editor; also shown while the remote debug mode is on

    // Whether the target is shown in this run.
    bool ShouldShow() const;

    static void Describe(engine::TypeBuilder<DevelopmentOnly>& t);

protected:
    void Start() override;
};

}  // namespace TamberTemplate::UI
