/*
 * Builds a full-screen panel in code, counts down in real time and hands control back through a
 * callback once the player closes it. Show() stores the callback and the start time, Update()
 * turns the remaining time into the countdown text and the close button's visibility, and Close()
 * resets the state before it calls out. The rest depends on _showing: while it is false no time is
 * left to count, closing is refused and the back key is let through. Between showings the panel is
 * hidden, not destroyed, so its pieces are made once and reused.
 */
#include "template/ui/AdvertScreen.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/input/BackNavigation.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAnchor.h"

namespace TamberTemplate::UI {
namespace {

// Both anchors sit at the parent's centre, so `at` is an offset from there with y growing upwards,
// and the size delta is the full size. With a centred pivot, the poster at y 120 and height 1000
// reaches from -380 to 620, clear of the countdown at -520.
engine::ui::RectTransform* Piece(engine::ui::RectTransform* parent, const char* name, glm::vec2 at, glm::vec2 size) {
    engine::ui::RectTransform* rect = engine::ui::RectTransform::Create(name, parent);
    rect->SetAnchors(glm::vec2(0.5f), glm::vec2(0.5f));
    rect->SetAnchoredPosition(at);
    rect->SetSizeDelta(size);
    return rect;
}

engine::ui::Text* Label(engine::ui::RectTransform* parent, const char* name, glm::vec2 at, glm::vec2 size,
                        const std::string& text, float fontSize, engine::Color colour) {
    engine::ui::RectTransform* rect = Piece(parent, name, at, size);
    auto* label = rect->gameObject()->AddComponent<engine::ui::Text>();
    label->SetText(text);
    label->fontSize = fontSize;
    label->alignment = engine::TextAnchor::MiddleCenter;
    label->color = colour;
    // Text must not take touches: the label lying over the close button would otherwise catch the
    // tap meant for the button.
    label->raycastTarget = false;
    return label;
}

}  // namespace

void AdvertScreen::Describe(engine::TypeBuilder<AdvertScreen>& t) {
    t.Field("seconds", &AdvertScreen::seconds);
    t.Field("advertTitle", &AdvertScreen::advertTitle);
    t.Field("advertLine", &AdvertScreen::advertLine);
    t.Method("Close", &AdvertScreen::Close);
}

AdvertScreen* AdvertScreen::Find() {
    engine::Engine* e = engine::Engine::CurrentOrNull();
    return e ? e->FindObjectOfType<AdvertScreen>() : nullptr;
}

void AdvertScreen::Build() {
    // Lets Show() call this each time. The title and line are read during the first build, so
    // changing those fields later does not alter the text, while `seconds` is read live in
    // SecondsLeft().
    if (_panel) return;
    engine::ui::RectTransform* own = engine::ui::RectTransform::Ensure(*gameObject());
    engine::ui::RectTransform* panel = engine::ui::RectTransform::Create("AdvertPanel", own);
    // Anchors at opposite corners with a zero size delta stretch the panel to exactly its parent's
    // size.
    panel->SetAnchors(glm::vec2(0.0f), glm::vec2(1.0f));
    panel->SetSizeDelta(glm::vec2(0.0f));
    auto* shade = panel->gameObject()->AddComponent<engine::ui::Image>();
    shade->color = engine::Color(0.06f, 0.06f, 0.10f, 0.97f);  // catches every touch under it
    _panel = panel->gameObject();

    Label(panel, "Tag", {0.0f, 760.0f}, {900.0f, 70.0f}, "Advertisement", 44.0f, engine::Color(1, 1, 1, 0.6f));
    engine::ui::RectTransform* poster = Piece(panel, "Poster", {0.0f, 120.0f}, {860.0f, 1000.0f});
    poster->gameObject()->AddComponent<engine::ui::Image>()->color = engine::Color(0.98f, 0.62f, 0.20f, 1.0f);
    Label(poster, "Title", {0.0f, 300.0f}, {820.0f, 140.0f}, advertTitle, 84.0f, engine::Color::White());
    Label(poster, "Line", {0.0f, 150.0f}, {820.0f, 100.0f}, advertLine, 46.0f, engine::Color::White());
    engine::ui::RectTransform* roof = Piece(poster, "House", {0.0f, -140.0f}, {360.0f, 300.0f});
    roof->gameObject()->AddComponent<engine::ui::Image>()->color = engine::Color(0.30f, 0.85f, 0.39f, 1.0f);
    Label(poster, "Play", {0.0f, -390.0f}, {820.0f, 90.0f}, "Play now - free!", 56.0f, engine::Color::White());

    _countdown = Label(panel, "Countdown", {0.0f, -520.0f}, {900.0f, 90.0f}, "", 56.0f, engine::Color::White());
    engine::ui::RectTransform* close = Piece(panel, "CloseButton", {0.0f, -680.0f}, {520.0f, 150.0f});
    close->gameObject()->AddComponent<engine::ui::Image>()->color = engine::Color(0.30f, 0.85f, 0.39f, 1.0f);
    auto* button = close->gameObject()->AddComponent<engine::ui::Button>();
    Label(close, "Label", {0.0f, 0.0f}, {500.0f, 140.0f}, "Close  X", 60.0f, engine::Color::White());
    engine::Ref<AdvertScreen> self = this;
    button->onClick.AddListener([self] {
        if (AdvertScreen* screen = self.Get()) screen->Close();
    });
    _close = button;
    SetShown(false);
}

void AdvertScreen::SetShown(bool shown) {
    if (engine::GameObject* panel = _panel.Get()) panel->SetActive(shown);
}

void AdvertScreen::Show(std::function<void()> finished) {
    Build();
    if (_showing) {
        // One advertisement at a time: a second request is finished with the first.
        auto first = std::move(_finished);
        // Three requests A, B and C nest as ((A, B), C) and run in that order at one close. The
        // running countdown is not restarted, and empty callbacks are skipped.
        _finished = [first = std::move(first), second = std::move(finished)] {
            if (first) first();
            if (second) second();
        };
        return;
    }
    _finished = std::move(finished);
    _showing = true;
    // The back key does not skip the advertisement (nor close what is under it).
    engine::Ref<AdvertScreen> self = this;
    // Returning true marks the press as handled. A second Show() during a showing has returned
    // above, so it does not register another handler.
    _backHandler = engine::BackNavigation::Add([self] { return self && self->IsShowing(); });
    _shownAt = Engine().Time().unscaledTime;
    // No countdown value equals -1, because the seconds left are clamped at 0, so the Update()
    // call below is sure to write the text and set the button. Without this the text of the last
    // showing could remain.
    _shownSeconds = -1;
    SetShown(true);
    if (engine::ui::Button* close = _close.Get()) close->gameObject()->SetActive(false);
    Update();
}

engine::ui::Button* AdvertScreen::CloseButton() const {
    return _close.Get();
}

// Unscaled time keeps the countdown going when the game clock is slowed or paused. With seconds at
// 5, shown at 12.0 and now 14.5, 2.5 are left; after 17.0 the result stays at 0.
float AdvertScreen::SecondsLeft() const {
    if (!_showing) return 0.0f;
    return std::max(0.0f, seconds - static_cast<float>(Engine().Time().unscaledTime - _shownAt));
}

bool AdvertScreen::CanClose() const {
    return _showing && SecondsLeft() <= 0.0f;
}

void AdvertScreen::Update() {
    if (!_showing) return;
    const float left = SecondsLeft();
    // Rounding up holds the text at 1 until the time is really over: 2.5 shows 3, 0.2 shows 1, and
    // 0 arrives together with CanClose(). The text and button are touched when this whole number
    // changes, not on each frame.
    const int whole = static_cast<int>(std::ceil(left));
    if (whole == _shownSeconds) return;
    _shownSeconds = whole;
    if (engine::ui::Text* countdown = _countdown.Get())
        countdown->SetText(whole > 0 ? engine::Format("Reward in {}", whole) : std::string("Reward earned"));
    if (engine::ui::Button* close = _close.Get()) close->gameObject()->SetActive(whole <= 0);
}

void AdvertScreen::Close() {
    if (!CanClose()) return;
    // The state is cleared before the callback runs, so a callback that calls Show() starts a new
    // showing with its own handler instead of being chained to this one.
    _showing = false;
    SetShown(false);
    engine::BackNavigation::Remove(_backHandler);
    _backHandler = 0;
    // The member is emptied before the call: a moved-from std::function has no guaranteed content,
    // and resetting it afterwards would wipe a callback stored by a Show() made inside finished().
    if (auto finished = std::move(_finished)) {
        _finished = nullptr;
        finished();
    }
}

NESTWORK_REGISTER(r.Component<AdvertScreen>());

}  // namespace TamberTemplate::UI
