/*
 * Runs the win moment from a list of pieces whose places are computed anew each frame from the
 * elapsed real time, not stepped from the frame before. A win reaches Play, which builds the
 * pieces and calls Update once to place them; later Updates move them and the counter until time
 * runs out or a finger goes down. Both ends go through Finish, which clears the pieces, writes the
 * final amount and shows the button. Between celebrations Update keeps recording the money, so
 * that the next win knows where to count from.
 */
#include "template/ui/WinCelebration.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Finger.h"
#include "engine/input/InputSystem.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "sdk/haptics/Haptics.h"
#include "template/managers/GameController.h"
#include "template/managers/SoundController.h"
#include "template/ui/TextController.h"

namespace TamberTemplate::UI {
namespace {
// Caps the authored duration: 1.5 stays 1.5, 3.0 plays for 1.9 seconds.
constexpr float MAX_DURATION = 1.9f;  // the whole moment stays under two seconds
constexpr float COIN_FLIGHT = 0.55f;  // seconds each coin takes to the counter
constexpr float COIN_SIZE = 96.0f;  // canvas units
constexpr float GRAVITY = -1400.0f;  // canvas units per second squared, on the confetti
const std::array<engine::Color, 5> CONFETTI_COLOURS{
    engine::Color(1.0f, 0.84f, 0.04f, 1.0f), engine::Color(0.30f, 0.85f, 0.39f, 1.0f),
    engine::Color(0.35f, 0.78f, 0.98f, 1.0f), engine::Color(1.0f, 0.42f, 0.42f, 1.0f),
    engine::Color(0.85f, 0.55f, 1.0f, 1.0f)};

// The clamp matters: a coin's progress is negative before it leaves and above 1 after it lands,
// and without it the curve would run off both ends. For example 0.25 gives 0.0625 * 2.5 = 0.156.
float EaseInOut(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}
}  // namespace

void WinCelebration::Describe(engine::TypeBuilder<WinCelebration>& t) {
    t.Field("duration", &WinCelebration::duration);
    t.Field("coinCount", &WinCelebration::coinCount);
    t.Field("confettiCount", &WinCelebration::confettiCount);
    t.Field("nextButton", &WinCelebration::nextButton);
    t.Field("coinsFrom", &WinCelebration::coinsFrom);
    t.Field("coinsTo", &WinCelebration::coinsTo);
    t.Field("counter", &WinCelebration::counter);
    t.Field("clip", &WinCelebration::clip);
    t.Method("Finish", &WinCelebration::Finish);
}

void WinCelebration::Start() {
    _game = Managers::GameController::Request();
    if (Managers::GameController* game = _game.Get()) {
        // Gives a win that comes before the first idle Update a real amount to start from.
        _lastSeenMoney = game->Money();
        _winListener = game->OnGameWin.Add([this] { Won(); });
    }
}

void WinCelebration::OnDestroy() {
    if (Managers::GameController* game = _game.Get()) game->OnGameWin.Remove(_winListener);
}

float WinCelebration::Elapsed() const {
    // The subtraction is done in double and only the small difference becomes a float, so
    // precision holds however long the application has run.
    return _playing ? static_cast<float>(Engine().Time().unscaledTime - _startedAt) : 0.0f;
}

void WinCelebration::Won() {
    // The reward may be added before or after this listener runs: the counter starts from the
    // money last seen before the win and ends at whatever the total is once the pieces land.
    Managers::GameController* game = _game.Get();
    // With the controller gone both amounts are equal, so no coins fly.
    Play(_lastSeenMoney, game ? game->Money() : _lastSeenMoney);
}

glm::vec2 WinCelebration::LocalPointOf(const engine::ui::RectTransform* rect) const {
    const engine::ui::RectTransform* own = engine::ui::RectTransform::Of(*gameObject());
    if (!rect || !own) return glm::vec2(0.0f);
    // The difference of the two centres serves as an anchored position because MakePiece anchors
    // each piece at the middle of this object's rectangle.
    return rect->CanvasRect().Center() - own->CanvasRect().Center();
}

engine::ui::RectTransform* WinCelebration::MakePiece(const char* name, const char* sprite, glm::vec2 size) {
    engine::ui::RectTransform* own = engine::ui::RectTransform::Ensure(*gameObject());
    engine::ui::RectTransform* rect = engine::ui::RectTransform::Create(name, own);
    rect->SetAnchors(glm::vec2(0.5f), glm::vec2(0.5f));
    rect->SetSizeDelta(size);
    auto* image = rect->gameObject()->AddComponent<engine::ui::Image>();
    if (sprite) image->spriteName = sprite;
    // Pieces fly over other UI and must not catch touches meant for it.
    image->raycastTarget = false;
    return rect;
}

void WinCelebration::Play(int from, int to) {
    // A Play during a running celebration starts over; the old pieces must go first, or they would
    // be moved along with the new ones.
    ClearPieces();
    _playing = true;
    _startedAt = Engine().Time().unscaledTime;
    _from = from;
    _to = to;
    _shown = from;
    if (engine::GameObject* button = nextButton.Get()) button->SetActive(false);
    if (TextController* text = counter.Get()) text->UpdateText(std::to_string(from));

    std::mt19937& rng = Engine().Rng();
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const glm::vec2 source = coinsFrom ? LocalPointOf(coinsFrom.Get()) : glm::vec2(0.0f);
    const glm::vec2 target = coinsTo ? LocalPointOf(coinsTo.Get()) : glm::vec2(0.0f, 600.0f);
    const float span = std::min(duration, MAX_DURATION);
    for (int i = 0; i < confettiCount; ++i) {
        Piece p;
        p.rect = MakePiece("Confetti", nullptr, glm::vec2(26.0f + 18.0f * unit(rng), 40.0f + 18.0f * unit(rng)));
        p.image = p.rect->gameObject()->GetComponent<engine::ui::Image>();
        p.image->color = CONFETTI_COLOURS[static_cast<size_t>(i) % CONFETTI_COLOURS.size()];
        // The angle lies between 18 and 162 degrees, so each bit starts with some upward speed.
        const float angle = 3.14159265f * (0.1f + 0.8f * unit(rng));  // upwards, fanned out
        const float speed = 700.0f + 700.0f * unit(rng);
        p.from = glm::vec2(0.0f, 150.0f);
        p.velocity = speed * glm::vec2(std::cos(angle), std::sin(angle));
        p.spin = (unit(rng) - 0.5f) * 900.0f;
        _pieces.push_back(p);
    }
    // Coins fly only for a gain known at this point. If the total rises later, Update raises the
    // target amount, and the counter then climbs with time instead of with landings.
    const int coins = std::max(0, to > from ? coinCount : 0);
    for (int i = 0; i < coins; ++i) {
        Piece p;
        p.coin = true;
        p.rect = MakePiece("Coin", "ui/coin", glm::vec2(COIN_SIZE));
        p.image = p.rect->gameObject()->GetComponent<engine::ui::Image>();
        p.image->color = CONFETTI_COLOURS[0];
        p.from = source + glm::vec2((unit(rng) - 0.5f) * 160.0f, (unit(rng) - 0.5f) * 60.0f);
        p.to = target;
        // Coins leave one after another so that the last lands a little before the end.
        p.delay = coins > 1 ? (span - COIN_FLIGHT - 0.15f) * static_cast<float>(i) / (coins - 1) : 0.0f;
        // With 10 coins and a span of 1.5 the last leaves at 0.8 and lands at 1.35. A span under
        // 0.7 would make the delays negative, so all coins then leave at once.
        p.delay = std::max(0.0f, p.delay);
        _pieces.push_back(p);
    }
    // Elapsed is still 0 here, so the touch check is skipped. A duration of 0 or less makes this
    // call finish the celebration at once.
    Update();  // pieces in place before they are first drawn
    if (auto* sounds = Managers::SoundController::Instance(); sounds && clip) sounds->CreateSoundEffect(clip.Get());
    sdk::Haptics::Play(sdk::HapticPreset::Success);
}

void WinCelebration::Update() {
    if (!_playing) {
        // Recorded only while idle; during play the value must stay the amount from before the
        // win.
        if (Managers::GameController* game = _game.Get()) _lastSeenMoney = game->Money();
        return;
    }
    // Any new touch skips to the end; the frame of the win itself is not a skip.
    const float t = Elapsed();
    if (t > 0.0f)
        for (const engine::Finger* finger : Engine().GetSystem<engine::InputSystem>().ActiveFingers())
            if (finger && finger->IsDown()) {
                Finish();
                return;
            }
    // Picks up a reward added after Play began; the target can rise but never drops.
    if (Managers::GameController* game = _game.Get()) _to = std::max(_to, game->Money());
    const float span = std::min(duration, MAX_DURATION);
    if (t >= span) {
        Finish();
        return;
    }
    int landed = 0, coins = 0;
    for (Piece& p : _pieces) {
        engine::ui::RectTransform* rect = p.rect.Get();
        // A piece destroyed from elsewhere is left out of both counts, so the share stays relative
        // to the coins that remain.
        if (!rect) continue;
        if (p.coin) {
            ++coins;
            const float k = (t - p.delay) / COIN_FLIGHT;
            // A coin is visible only in flight: hidden while it waits its turn and again from the
            // moment it lands.
            rect->gameObject()->SetActive(k >= 0.0f && k < 1.0f);
            if (k >= 1.0f) ++landed;
            // The sine lift below is zero at both ends of the eased path and 180 units at its
            // middle, so the arc starts and ends exactly on the two points.
            const float e = EaseInOut(k);
            // An arc: up and over towards the counter.
            const glm::vec2 at = glm::mix(p.from, p.to, e) + glm::vec2(0.0f, 180.0f * std::sin(3.14159265f * e));
            rect->SetAnchoredPosition(at);
            const float s = 1.0f - 0.35f * e;
            rect->SetSizeDelta(glm::vec2(COIN_SIZE * s));
        } else {
            // A bit rising at 1050 units per second peaks after 0.75 seconds, about 394 units
            // above its start, whatever the frame rate.
            const glm::vec2 at = p.from + p.velocity * t + glm::vec2(0.0f, 0.5f * GRAVITY * t * t);
            rect->SetAnchoredPosition(at);
            rect->transform()->SetLocalEulerAngles(glm::vec3(0.0f, 0.0f, p.spin * t));
            // Full opacity for the first half of the span, then a linear fade: at 1.125 of 1.5
            // seconds alpha is 0.5.
            if (engine::ui::Image* image = p.image.Get()) image->SetAlpha(std::clamp(2.0f * (1.0f - t / span), 0.0f, 1.0f));
        }
    }
    // The counter follows the coins that have landed (all of it at once without coins).
    const float share = coins > 0 ? static_cast<float>(landed) / coins : std::clamp(t / span, 0.0f, 1.0f);
    // From 100 to 150 with 3 of 10 coins landed, this shows 115.
    const int shown = _from + static_cast<int>(std::lround((_to - _from) * share));
    if (shown != _shown) {
        _shown = shown;
        if (TextController* text = counter.Get()) text->UpdateText(std::to_string(_shown));
    }
}

void WinCelebration::Finish() {
    if (!_playing) return;
    // Cleared before anything else, so a repeated call returns at the check above.
    _playing = false;
    ClearPieces();
    if (Managers::GameController* game = _game.Get()) _to = std::max(_to, game->Money());
    _shown = _to;
    // The next win counts from here even if it comes before another idle Update.
    _lastSeenMoney = _to;
    if (TextController* text = counter.Get()) text->UpdateText(std::to_string(_to));
    if (engine::GameObject* button = nextButton.Get()) button->SetActive(true);
}

void WinCelebration::ClearPieces() {
    for (Piece& p : _pieces)
        if (engine::ui::RectTransform* rect = p.rect.Get()) engine::Destroy(rect->gameObject());
    // Emptying the list keeps a later call from destroying the same objects again.
    _pieces.clear();
}

NESTWORK_REGISTER(r.Component<WinCelebration>());

}  // namespace TamberTemplate::UI
