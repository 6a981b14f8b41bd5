#pragma once
// VersionUI: shows "v <application version>" on the UI text label of its object in debug builds
// (Application::isDebugBuild); in other builds it destroys its own object before its first
// frame (at the end of that frame).
#include "engine/core/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace TamberTemplate::UI {

class VersionUI : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<VersionUI>& t);

protected:
    void Start() override;
};

}  // namespace TamberTemplate::UI
