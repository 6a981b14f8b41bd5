#pragma once
// GalleryDirector: the gallery sample's buttons and status line. It pops the pop-in object in
// again, spreads the spawning of a row of falling cubes over frames with a command batch, switches
// the time keeper between slow motion and normal time, and shows on `status` the time scale, the
// cubes spawned and which of the build-removal signposts this build has removed. On `photoNote`
// it tells what the photographer's key does, and after each photo where the file went (its full
// path), or why no photo could be taken. A tap on the imported character (or its key) fades it
// from one of its clips to the next (Walk, Wave, Walk, ...), and its station's label says which
// it plays and how to switch.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/input/KeyCode.h"

namespace engine {
class GameObject;
class ModelAnimation;
class Transform;
template <class T>
class TypeBuilder;
namespace ui {
class Text;
class WorldText;
}
}  // namespace engine

namespace TamberTemplate::Helper {
class Photographer;
class TimeGod;
}  // namespace TamberTemplate::Helper

namespace Samples::Gallery {

class GalleryDirector : public engine::Component {
public:
    static constexpr int CUBES_PER_BATCH = 12;
    static constexpr float SLOW_TIME_SCALE = 0.3f;

    engine::Ref<engine::GameObject> popIn;                   // editor; the object with the ScaleUpEffect
    engine::Ref<TamberTemplate::Helper::TimeGod> timeGod;    // editor
    engine::Ref<engine::Transform> spawnPoint;               // editor; where the row of cubes starts
    engine::Ref<engine::ui::Text> status;                    // editor
    std::vector<engine::Ref<engine::GameObject>> signposts;  // editor; objects that builds may remove
    std::vector<std::string> signpostNames;                  // editor; what each signpost stands for
    engine::Ref<TamberTemplate::Helper::Photographer> photographer;  // editor; takes the photos
    engine::Ref<engine::ui::Text> photoNote;                         // editor; where the last photo went
    engine::Ref<engine::GameObject> character;           // editor; the imported character's station
    engine::Ref<engine::ui::WorldText> characterLabel;   // editor; says what it plays and how to switch
    engine::KeyCode characterKey = engine::KeyCode::W;   // editor; the key that switches its clip

    // Deactivates and activates the pop-in object, so it pops in again.
    void PopIn();
    // Starts a batch of CUBES_PER_BATCH cubes, one every 0.08 s at most.
    void SpawnBatch();
    // The time keeper keeps SLOW_TIME_SCALE, or 1 again.
    void ToggleSlowTime();
    // The imported character fades (over its fadeSeconds) to the clip after the one it plays.
    void SwitchCharacterClip();
    // The character's animation (on the station's model copy), or nullptr.
    engine::ModelAnimation* CharacterAnimation() const;
    // "Walking:\ntap it or press\nW to wave"
    std::string CharacterLabelText() const;

    int CubesSpawned() const { return _spawned; }
    int BatchesCompleted() const { return _batchesCompleted; }
    // "time x1.00 | 12 cubes | removed in this build: DestroyOnDebug"
    std::string StatusText() const;
    // "Press S to take a photo", then "Photo saved to /full/path/Photo 0001.png" or
    // "No photo taken: <why>".
    std::string PhotoNoteText() const;

    static void Describe(engine::TypeBuilder<GalleryDirector>& t);

protected:
    void Update() override;

private:
    int _spawned = 0;
    int _batches = 0;
    int _batchesCompleted = 0;
    int _photosSeen = 0;  // the photographer's finished shots at the last look
    std::string _photoNote;
};

}  // namespace Samples::Gallery
