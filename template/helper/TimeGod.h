#pragma once
// TimeGod: keeps the engine's time scale at timeScale. Every frame, when the time scale differs
// from it by more than tolerance (set elsewhere, e.g. by a slow-motion effect), it is put back.
#include "engine/core/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace TamberTemplate::Helper {

class TimeGod : public engine::Component {
public:
    float timeScale = 1.0f;     // editor; the time scale to keep
    float tolerance = 0.0001f;  // editor; difference let pass

    static void Describe(engine::TypeBuilder<TimeGod>& t);

protected:
    void Update() override;
};

}  // namespace TamberTemplate::Helper
