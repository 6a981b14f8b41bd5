#include "template/helper/SoundPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "template/helper/SoundController.h"

namespace TamberTemplate::Helper {

void SoundPlayer::Play() {
    engine::AudioClip* sound = clip.Get();
    if (!sound) return;
    SoundController* controller = SoundController::Instance();
    if (!controller) {
        if (!_warnedNoController)
            engine::Log::Warning(
                fmt::format("SoundPlayer on '{}': there is no SoundController in the scene, so '{}' is not "
                            "heard; add one",
                            gameObject()->Name(), sound->Path()));
        _warnedNoController = true;
        return;
    }
    controller->CreateSoundEffect(sound);
}

void SoundPlayer::Describe(engine::TypeBuilder<SoundPlayer>& t) {
    t.Field("clip", &SoundPlayer::clip);
    t.Method("Play", &SoundPlayer::Play);
}

NESTWORK_REGISTER(r.Component<SoundPlayer>());

}  // namespace TamberTemplate::Helper
