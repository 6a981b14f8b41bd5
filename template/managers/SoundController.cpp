/*
 * Plays each sound effect on an AudioSource of its own, added to this object, so effects can
 * overlap, and removes that source with a delayed call.
 */
#include "template/managers/SoundController.h"

#include "engine/audio/AudioSource.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tween/Tweens.h"

namespace TamberTemplate::Managers {
namespace {
constexpr float LINGER_SECONDS = 1.0f;  // a player outlives its clip by this much
}

void SoundController::CreateSoundEffect(engine::AudioClip* clip) {
    if (!_isOn || !clip) return;
    if (!enableDuplicateClips && IsClipPlaying(clip)) return;
    engine::AudioSource* player = gameObject()->AddComponent<engine::AudioSource>();
    player->playOnAwake = false;
    player->clip = clip;
    player->Play();
    engine::Ref<engine::AudioSource> ref = player;
    // A 0.5 s clip keeps its source for 1.5 s. The Ref is tested because the source may be gone
    // before the call runs.
    engine::Tweens::DelayedCall(clip->Length() + LINGER_SECONDS, [ref] {
        if (ref) engine::Destroy(ref.Get());
    }).SetTarget(player);
}

// Goes by the clip assigned to a source, not by whether it still sounds, so a clip counts as
// playing through the linger time too.
bool SoundController::IsClipPlaying(const engine::AudioClip* clip) const {
    if (!clip) return false;
    for (engine::AudioSource* source : gameObject()->GetComponents<engine::AudioSource>())
        if (source->clip.Get() == clip) return true;
    return false;
}

// Gates new effects only; those already started are not stopped here.
void SoundController::SwitchSound(bool on) {
    _isOn = on;
}

void SoundController::Describe(engine::TypeBuilder<SoundController>& t) {
    t.Field("enableDuplicateClips", &SoundController::enableDuplicateClips);
    t.Method("SwitchSound", &SoundController::SwitchSound);
    t.Method("CreateSoundEffect", &SoundController::CreateSoundEffect);
}

NESTWORK_REGISTER(r.Component<SoundController>());

}  // namespace TamberTemplate::Managers
