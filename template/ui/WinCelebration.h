#pragma once
// WinCelebration: the moment between a win and the next-level button. When the game controller
// reports a win (OnGameWin) it hides nextButton and, for `duration` seconds of real time:
// - bursts confettiCount coloured bits out of the centre of its own rectangle (they fall and fade);
// - flies coinCount coins from coinsFrom (the reward label) to coinsTo (the money counter), and
//   counts `counter` up from the money shown before the win to the money after it;
// - plays `clip` once and a success haptic.
// Then it shows nextButton. A finger touching down anywhere while it plays ends it at once
// (counter at its final value, bits and coins gone, button shown).
//
// Its pieces are UI images made as children of its own object at the win and destroyed at the
// end, so the win panel it sits on needs nothing authored but the links. The panel's own screen
// guard (LevelEndUIController::buttonGuardDuration) still applies once the button shows.
#include <glm/glm.hpp>
#include <vector>

#include "engine/assets/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/events/Notification.h"

namespace engine {
class GameObject;
template <class T>
class TypeBuilder;
namespace ui {
class Image;
class RectTransform;
}  // namespace ui
}  // namespace engine

namespace TamberTemplate::Managers {
class GameController;
}

namespace TamberTemplate::UI {

class TextController;

class WinCelebration : public engine::Component {
public:
    float duration = 1.5f;                           // editor; real seconds, kept under 2
    int coinCount = 10;                              // editor; coins flying to the counter
    int confettiCount = 28;                          // editor; bits of the burst
    engine::Ref<engine::GameObject> nextButton;      // editor; hidden while it plays
    engine::Ref<engine::ui::RectTransform> coinsFrom;  // editor; where the coins leave (or the centre)
    engine::Ref<engine::ui::RectTransform> coinsTo;    // editor; the money counter they fly into
    engine::Ref<TextController> counter;               // editor; counted up while the coins land
    engine::Ref<engine::AudioClip> clip;               // editor; played once as it starts (or none)

    // True from the win until the end (or the skipping tap).
    bool IsPlaying() const { return _playing; }
    // Seconds (real time) it has played; 0 when not playing.
    float Elapsed() const;
    // Starts the celebration now (the win calls it); counts from `from` to `to`.
    void Play(int from, int to);
    // Ends it at once: pieces gone, counter final, next button shown. Nothing when not playing.
    void Finish();

    static void Describe(engine::TypeBuilder<WinCelebration>& t);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Piece {
        engine::Ref<engine::ui::RectTransform> rect;
        engine::Ref<engine::ui::Image> image;
        glm::vec2 from{0.0f};
        glm::vec2 velocity{0.0f};  // confetti: canvas units per second
        glm::vec2 to{0.0f};        // coins: the counter
        float delay = 0.0f;        // coins: seconds before leaving
        float spin = 0.0f;         // degrees per second
        bool coin = false;
    };

    void Won();
    glm::vec2 LocalPointOf(const engine::ui::RectTransform* rect) const;
    engine::ui::RectTransform* MakePiece(const char* name, const char* sprite, glm::vec2 size);
    void ClearPieces();

    engine::Ref<Managers::GameController> _game;
    engine::ListenerId _winListener = 0;
    std::vector<Piece> _pieces;
    bool _playing = false;
    double _startedAt = 0.0;
    int _from = 0;
    int _to = 0;
    int _shown = 0;
    int _lastSeenMoney = 0;
};

}  // namespace TamberTemplate::UI
