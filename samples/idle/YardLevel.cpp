/*
 * Sets up a yard, times its win and corrects the player's position after movement. Start looks up
 * the level end and the game controller first, because the replay check that ends it reads both.
 * Update advances the win timer only while a run is on and every area is done, and a run's start
 * sets that timer back. LateUpdate judges each step from the position it let stand the frame
 * before, so that position links one frame to the next.
 */
#include "samples/idle/YardLevel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "template/controllers/CameraController.h"
#include "template/idle/DepositMoneyArea.h"
#include "template/idle/IdleLevelEndController.h"
#include "template/managers/GameController.h"
#include "template/managers/LevelManager.h"

namespace Samples::Idle {

using ActionIdleMovement::DepositMoneyArea;
using ActionIdleMovement::IdleLevelEndController;
using TamberTemplate::Controllers::CameraController;
using TamberTemplate::Managers::GameController;
using TamberTemplate::Managers::LevelManager;

ActionIdleMovement::IdleLevelEndController* YardLevel::LevelEnd() const {
    return _levelEnd.Get();
}

// A yard without areas is not complete, while an unset entry in the list counts as done, so it
// cannot hold up the win.
bool YardLevel::IsComplete() const {
    const IdleLevelEndController* end = _levelEnd.Get();
    if (!end || end->areas.empty()) return false;
    return std::all_of(end->areas.begin(), end->areas.end(),
                       [](const engine::Ref<DepositMoneyArea>& a) { return !a || a->IsMaxLevel(); });
}

void YardLevel::Start() {
    _levelEnd = GetComponentInChildren<IdleLevelEndController>();
    if (!_levelEnd)
        engine::Log::Error("YardLevel '" + gameObject()->Name() + "' has no IdleLevelEndController below it");
    if (IdleLevelEndController* end = _levelEnd.Get(); end && player)
        player->SetPosition(end->EnterPosition());
    // The follow view frames this yard's player even before the run starts (it may be the live
    // view still, from the yard before).
    if (CameraController* cameras = CameraController::Instance(); cameras && player)
        cameras->SetFollowTarget(playCameraStatus, player.Get());
    _gameController = GameController::Request();
    if (GameController* game = _gameController.Get())
        game->OnGameStarted.Add(this, &YardLevel::HandleGameStarted);
    StartOverWhenReplayed();
}

void YardLevel::OnDestroy() {
    if (GameController* game = _gameController.Get())
        game->OnGameStarted.Remove(this, &YardLevel::HandleGameStarted);
}

void YardLevel::StartOverWhenReplayed() {
    GameController* game = _gameController.Get();
    LevelManager* levels = LevelManager::Instance();
    if (!game || !levels || !IsComplete()) return;
    // With 3 levels in total, a Level() of 2 leaves the areas complete here, and a Level() of 3 or
    // more goes on to reset them.
    if (game->Level() < levels->NumberOfTotalLevels()) return;  // won at once when the run starts
    for (const engine::Ref<DepositMoneyArea>& area : _levelEnd->areas)
        if (DepositMoneyArea* a = area.Get()) a->ResetProgress();
}

void YardLevel::HandleGameStarted() {
    // Timer and flag are set back before the early return below, so a yard without a camera or
    // player can still be won.
    _completeFor = -1.0f;
    _won = false;
    CameraController* cameras = CameraController::Instance();
    if (!cameras || !player) return;
    cameras->SetFollowTarget(playCameraStatus, player.Get());
    cameras->SetCameraStatus(playCameraStatus);
}

void YardLevel::Update() {
    GameController* game = _gameController.Get();
    if (!game || !game->IsGameStarted() || _won) return;
    if (!IsComplete()) {
        _completeFor = -1.0f;
        return;
    }
    // The first complete frame sets 0 and leaves out its own deltaTime: with frames of 0.5 s and a
    // winDelay of 1, the win comes on the third complete frame (0, 0.5, 1).
    _completeFor = _completeFor < 0.0f ? 0.0f : _completeFor + Engine().Time().deltaTime;
    if (_completeFor < winDelay) return;
    _won = true;
    game->WinGame();
}

// Takes the plots in list order, each one correcting the point the earlier ones left. Only x and z
// are tested and changed; the height of `to` is kept.
glm::vec3 YardLevel::KeptOutOfBuiltPlots(const glm::vec3& from, const glm::vec3& to) const {
    const IdleLevelEndController* end = _levelEnd.Get();
    if (!end) return to;
    glm::vec3 p = to;
    for (const engine::Ref<DepositMoneyArea>& ref : end->areas) {
        const DepositMoneyArea* area = ref.Get();
        if (!area || area->levels.empty() || !area->IsMaxLevel()) continue;
        const auto* box = area->GetComponent<engine::Collider>();
        if (!box) continue;
        const glm::vec3 c = box->WorldCenter();
        // A negative plotMargin counts as 0, so a plot never gets smaller than its box.
        const glm::vec3 half = box->ComputeWorldShape().halfExtents + glm::vec3(std::max(plotMargin, 0.0f));
        auto inside = [&](const glm::vec3& q) {
            return std::abs(q.x - c.x) < half.x && std::abs(q.z - c.z) < half.z;
        };
        if (!inside(p) || inside(from)) continue;  // outside, or built round the player: it walks out
        // Keeps the x part of the move if that alone stays outside, else the z part, else neither.
        // With a plot at (0, 0) and half sizes of 1.45, a step from (-2, 0) to (-1, 0.5) ends at
        // (-2, 0.5).
        if (const glm::vec3 alongX(p.x, p.y, from.z); !inside(alongX))
            p = alongX;
        else if (const glm::vec3 alongZ(from.x, p.y, p.z); !inside(alongZ))
            p = alongZ;
        else
            p = glm::vec3(from.x, p.y, from.z);
    }
    return p;
}

void YardLevel::LateUpdate() {
    engine::Transform* t = player.Get();
    if (!t) return;
    const glm::vec3 p = t->Position();
    // yardMin.y and yardMax.y bound world z. std::clamp needs its low bound not above its high
    // one, so a maximum set below the minimum is raised to it.
    glm::vec3 held(std::clamp(p.x, yardMin.x, std::max(yardMin.x, yardMax.x)), p.y,
                   std::clamp(p.z, yardMin.y, std::max(yardMin.y, yardMax.y)));
    // On the first frame the step starts where it ends, so a player already inside a built plot is
    // left there.
    held = KeptOutOfBuiltPlots(_haveLastPosition ? _lastPlayerPosition : held, held);
    if (held != p) t->SetPosition(held);
    // The corrected position is stored, not the wanted one: a start inside a plot would let the
    // next step go on into it.
    _lastPlayerPosition = held;
    _haveLastPosition = true;
}

void YardLevel::Describe(engine::TypeBuilder<YardLevel>& t) {
    t.Field("player", &YardLevel::player);
    t.Field("playCameraStatus", &YardLevel::playCameraStatus);
    t.Field("yardMin", &YardLevel::yardMin);
    t.Field("yardMax", &YardLevel::yardMax);
    t.Field("winDelay", &YardLevel::winDelay);
    t.Field("plotMargin", &YardLevel::plotMargin);
}

NESTWORK_REGISTER(r.Component<YardLevel>());

}  // namespace Samples::Idle
