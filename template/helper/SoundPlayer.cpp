#include "template/helper/SoundPlayer.h"

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "template/managers/SoundController.h"

namespace TamberTemplate::Helper {
namespace {
// The clips SoundPlayers started in the current frame.
struct StartedThisFrame {
    int64_t frame = -1;
    std::vector<const engine::AudioClip*> clips;
};
}  // namespace

void SoundPlayer::Play() {
    engine::AudioClip* sound = clip.Get();
    if (!sound) return;
    // Several players of one clip in one frame (every box starting to shake at once) would only
    // be one sound, louder: it starts once.
    StartedThisFrame& started = Engine().Storage<StartedThisFrame>();
    const int64_t frame = Engine().Time().frameCount;
    if (started.frame != frame) {
        started.frame = frame;
        started.clips.clear();
    }
    if (std::find(started.clips.begin(), started.clips.end(), sound) != started.clips.end()) return;
    started.clips.push_back(sound);
    Managers::SoundController* controller = Managers::SoundController::Instance();
    if (!controller) {
        if (!_warnedNoController)
            engine::Log::Warning(engine::Format(
                "SoundPlayer on '{}': there is no SoundController in the scene, so '{}' is not "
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
