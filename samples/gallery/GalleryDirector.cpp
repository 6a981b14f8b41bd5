/*
 * Drives the gallery's demonstrations: PopIn, SpawnBatch, ToggleSlowTime and SwitchCharacterClip
 * each act once when called, while Update polls the character key and the photographer and
 * rewrites the three texts every frame. The texts are built from current state by
 * CharacterLabelText, StatusText and PhotoNoteText, so the actions only change state and never
 * touch a label. An editor reference that is null makes its part do nothing or give an empty text,
 * except for signposts, where null is itself the information shown.
 */
#include "samples/gallery/GalleryDirector.h"

#include <cctype>
#include <filesystem>
#include <system_error>

#include "engine/assets/ModelAnimation.h"
#include "engine/assets/Template.h"  // ModelAnimation keeps a Ref to its model
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldText.h"
#include "template/helper/MultiCommandPerFrame.h"
#include "template/helper/Photographer.h"
#include "template/helper/TimeGod.h"

namespace Samples::Gallery {

using TamberTemplate::Helper::MultiCommandPerFrame;

void GalleryDirector::PopIn() {
    if (engine::GameObject* go = popIn.Get()) {
        go->SetActive(false);
        go->SetActive(true);
    }
}

void GalleryDirector::SpawnBatch() {
    engine::Transform* origin = spawnPoint.Get();
    if (!origin) return;
    const glm::vec3 start = origin->Position();
    // Batches count from 0 and each one starts 0.4 higher. Twelve cubes make two rows of six: cube
    // 7 of the second batch gets x = 0.25 * 1 - 0.6 = -0.35, y = 1.0 + 0.4 = 1.4 and z = 0.3 * 1 =
    // 0.3 from the start.
    const int batch = _batches++;
    engine::Ref<GalleryDirector> self = this;
    MultiCommandPerFrame* commands = MultiCommandPerFrame::Create(
        [self, start, batch](int i) {
            // The batch runs over several frames and may outlast this object, so the callbacks
            // hold a Ref and test it; start and batch are copied for the same reason.
            if (!self) return;
            engine::GameObject* cube = engine::Primitives::Create(engine::PrimitiveType::Cube);
            cube->SetName("Spawned cube");
            // A row across the pen, each batch a little higher, so the cubes tumble onto each other.
            cube->transform()->SetPosition(
                start + glm::vec3(0.25f * (i % 6) - 0.6f, 1.0f + 0.4f * batch, 0.3f * (i / 6)));
            cube->transform()->SetLocalScale(glm::vec3(0.22f));
            // Green climbs from 0.55 for the first cube to 0.88 for the twelfth, so the spawning
            // order can be seen.
            cube->GetComponent<engine::MeshRenderer>()->GetMaterial()->color =
                engine::Color(0.95f, 0.55f + 0.03f * i, 0.2f, 1.0f);
            cube->AddComponent<engine::Rigidbody>();
            ++self->_spawned;
        },
        CUBES_PER_BATCH, 1.0f, 0.08f);
    commands->OnCommandsCompleted.Add([self] {
        if (self) ++self->_batchesCompleted;
    });
}

// Sets the keeper's own timeScale, not the engine's, which is the one StatusText shows. Anything
// below 1 counts as slow: 0.5 goes to 1, while 1 or 2 goes to SLOW_TIME_SCALE.
void GalleryDirector::ToggleSlowTime() {
    if (auto* keeper = timeGod.Get()) keeper->timeScale = keeper->timeScale < 1.0f ? 1.0f : SLOW_TIME_SCALE;
}

engine::ModelAnimation* GalleryDirector::CharacterAnimation() const {
    engine::GameObject* go = character.Get();
    return go ? go->GetComponentInChildren<engine::ModelAnimation>() : nullptr;
}

namespace {

// The clip after `current` in `names`, round and round ("" when there are none).
std::string NextClip(const std::vector<std::string>& names, const std::string& current) {
    if (names.empty()) return "";
    // The remainder wraps the last clip to the first: with Walk and Wave, Wave at index 1 gives 2
    // % 2 = 0, Walk. A single clip is followed by itself.
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == current) return names[(i + 1) % names.size()];
    // The current clip is not in the list, for instance because none is playing, so the round
    // starts at the first.
    return names.front();
}

// "Walk" -> "walking", "Wave" -> "waving", "Run" -> "running"; other names as they are, lower case.
std::string Gerund(std::string name) {
    // The cast matters: std::tolower is undefined for negative values, which a plain char can
    // hold.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (name.empty()) return name;
    if (name.back() == 'e' && name.size() > 2) name.pop_back();
    return name + "ing";
}

std::string Lower(std::string name) {
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

}  // namespace

void GalleryDirector::SwitchCharacterClip() {
    engine::ModelAnimation* animation = CharacterAnimation();
    if (!animation) return;
    const std::string next = NextClip(animation->ClipNames(), animation->CurrentClip());
    if (!next.empty()) animation->CrossFade(next, animation->fadeSeconds);
}

std::string GalleryDirector::CharacterLabelText() const {
    const engine::ModelAnimation* animation = CharacterAnimation();
    if (!animation) return "";
    const std::vector<std::string> names = animation->ClipNames();
    const std::string current = animation->CurrentClip();
    // With fewer than two clips there is nothing to switch to, so the label offers no key. The
    // test also keeps current non-empty, which doing[0] below relies on.
    if (names.size() < 2 || current.empty()) return "Imported\nwalker";
    std::string doing = Gerund(current);
    doing[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(doing[0])));
    // Uses the same NextClip as SwitchCharacterClip, so the clip promised here is the one the key
    // fades to.
    return doing + ":\ntap it or press\n" + std::string(engine::KeyCodeName(characterKey)) + " to " +
           Lower(NextClip(names, current));
}

std::string GalleryDirector::StatusText() const {
    std::string removed;
    // A null reference counts as removed. Names are matched by index, so both lists must keep the
    // same order; a signpost beyond the end of signpostNames is listed as "?".
    for (size_t i = 0; i < signposts.size(); ++i)
        if (!signposts[i])
            removed += (removed.empty() ? "" : ", ") + (i < signpostNames.size() ? signpostNames[i] : "?");
    return engine::Format("time x{:.2f} | {} cubes | removed in this build: {}", Engine().Time().timeScale,
                          _spawned, removed.empty() ? "none" : removed);
}

std::string GalleryDirector::PhotoNoteText() const {
    const TamberTemplate::Helper::Photographer* p = photographer.Get();
    if (!p) return "";
    // Once a shot has finished, its result replaces the key prompt for good.
    if (!_photoNote.empty()) return _photoNote;
    return "Press " + std::string(engine::KeyCodeName(p->keyCode)) + " to take a photo";
}

void GalleryDirector::Update() {
    if (engine::Input::GetKeyDown(characterKey)) SwitchCharacterClip();
    if (engine::ui::WorldText* label = characterLabel.Get()) label->SetText(CharacterLabelText());
    if (engine::ui::Text* text = status.Get()) text->SetText(StatusText());
    // Comparing the count with the last one seen handles a finished shot once. If several finish
    // between two updates, only the latest is reported.
    if (const TamberTemplate::Helper::Photographer* p = photographer.Get(); p && p->ShotsFinished() != _photosSeen) {
        _photosSeen = p->ShotsFinished();
        if (p->LastError().empty()) {
            std::error_code ec;
            // This overload reports failure through ec instead of throwing, and the note then
            // falls back to the path as the photographer gave it.
            const std::filesystem::path full = std::filesystem::absolute(p->LastPhotoPath(), ec);
            _photoNote = "Photo saved to " + (ec ? p->LastPhotoPath() : full.lexically_normal().string());
        } else {
            _photoNote = "No photo taken: " + p->LastError();
        }
    }
    if (engine::ui::Text* text = photoNote.Get()) text->SetText(PhotoNoteText());
}

// The quoted names are separate from the members they are bound to, so renaming a member does not
// change its registered name.
void GalleryDirector::Describe(engine::TypeBuilder<GalleryDirector>& t) {
    t.Field("popIn", &GalleryDirector::popIn);
    t.Field("timeGod", &GalleryDirector::timeGod);
    t.Field("spawnPoint", &GalleryDirector::spawnPoint);
    t.Field("status", &GalleryDirector::status);
    t.Field("signposts", &GalleryDirector::signposts);
    t.Field("signpostNames", &GalleryDirector::signpostNames);
    t.Field("photographer", &GalleryDirector::photographer);
    t.Field("photoNote", &GalleryDirector::photoNote);
    t.Field("character", &GalleryDirector::character);
    t.Field("characterLabel", &GalleryDirector::characterLabel);
    t.Field("characterKey", &GalleryDirector::characterKey);
    t.Method("PopIn", &GalleryDirector::PopIn);
    t.Method("SpawnBatch", &GalleryDirector::SpawnBatch);
    t.Method("ToggleSlowTime", &GalleryDirector::ToggleSlowTime);
    t.Method("SwitchCharacterClip", &GalleryDirector::SwitchCharacterClip);
}

NESTWORK_REGISTER(r.Component<GalleryDirector>());

}  // namespace Samples::Gallery
