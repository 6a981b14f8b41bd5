/*
 * Keeps one money source per engine run and hands it out on request. The slot lives in the
 * engine's storage rather than in a static, so a new run starts without a source.
 */
#include "template/managers/LevelMoneySource.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace TamberTemplate::Managers {

namespace {
struct Registration {
    engine::Ref<LevelMoneySource> source;
};
engine::Ref<LevelMoneySource>& Slot() {
    return engine::Engine::Current().Storage<Registration>().source;
}
}  // namespace

LevelMoneySource* LevelMoneySource::Request() {
    engine::Ref<LevelMoneySource>& slot = Slot();
    if (!slot) engine::Log::Warning("There is no instance of LevelMoneySource in the scene");
    return slot.Get();
}

void LevelMoneySource::SetLevelMoney(int value) {
    engine::Log::Warning(TypeName() + " does not take changes of the level money; " + std::to_string(value) +
                         " was not set (override SetLevelMoney)");
}

void LevelMoneySource::Awake() {
    engine::Ref<LevelMoneySource>& slot = Slot();
    // A later source leaves the slot alone and is not destroyed; it just stays unregistered.
    if (!slot) slot = this;
}

}  // namespace TamberTemplate::Managers
