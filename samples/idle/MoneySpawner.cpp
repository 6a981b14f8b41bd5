#include "samples/idle/MoneySpawner.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Template.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "template/helper/Utils.h"
#include "template/helper/VolumeFiller.h"
#include "template/idle/CollectableMoney.h"

namespace Samples::Idle {

using ActionIdleMovement::CollectableMoney;
using TamberTemplate::Helper::VolumeFiller;

MoneySpawner::~MoneySpawner() = default;

glm::vec3 MoneySpawner::PieceHalfExtents() const {
    return glm::max(glm::abs(pieceSize), glm::vec3(0.01f)) * 0.5f;
}

void MoneySpawner::Start() {
    // The filler's volume is a little taller than a piece, so that random centres may vary in
    // height (a box exactly as tall as the volume would fit with probability 0) while every two
    // pieces still share their heights and are kept apart on the ground.
    const glm::vec3 centre = transform()->Position() + volumeCenter;
    const float halfHeight = PieceHalfExtents().y;
    _filler = std::make_unique<VolumeFiller>(
        engine::Bounds{centre, {std::abs(areaSize.x) * 0.5f, halfHeight * 1.5f, std::abs(areaSize.y) * 0.5f}},
        trialCount);
    for (const engine::Ref<engine::BoxCollider>& ref : keepClear) {
        const engine::BoxCollider* box = ref.Get();
        if (!box) continue;
        const engine::Collider::WorldShape shape = box->ComputeWorldShape();
        // Only the box's ground footprint counts: it cuts through the whole (flat) volume.
        _filler->MarkFilled(engine::Bounds{{box->WorldCenter().x, centre.y, box->WorldCenter().z},
                                           {shape.halfExtents.x, halfHeight * 4.0f, shape.halfExtents.z}});
    }
    if (!moneyPrefab) {
        engine::Log::Error("MoneySpawner on '" + gameObject()->Name() +
                           "' has no moneyPrefab: no money is placed");
        return;
    }
    for (int i = 0; i < count; ++i)
        if (!Spawn()) {
            // The rest would fail the same way now; they come back as spots free up.
            for (int k = i; k < count; ++k)
                _due.push_back(static_cast<float>(Engine().Time().time) + respawnDelay);
            break;
        }
}

bool MoneySpawner::Spawn() {
    if (!_filler || !moneyPrefab) return false;
    glm::vec3 spot;
    if (!_filler->FindPositionToBounds(engine::Bounds{{}, PieceHalfExtents()}, spot)) return false;
    const glm::vec3 onGround(spot.x, transform()->Position().y + volumeCenter.y, spot.z);
    const float yaw = TamberTemplate::Helper::Utils::RandomFraction() * 360.0f;
    engine::GameObject* piece = engine::Instantiate(
        *moneyPrefab, onGround, engine::Transform::EulerToQuat({0, yaw, 0}), gameObject());
    CollectableMoney* money = piece ? piece->GetComponent<CollectableMoney>() : nullptr;
    if (!money) {
        engine::Log::Error("MoneySpawner: the moneyPrefab of '" + gameObject()->Name() +
                           "' has no CollectableMoney on its root");
        if (piece) engine::Destroy(piece);
        _filler->Release(spot);
        return false;
    }
    _lying.push_back({money, spot});
    return true;
}

void MoneySpawner::Update() {
    const float now = static_cast<float>(Engine().Time().time);
    for (auto it = _lying.begin(); it != _lying.end();) {
        CollectableMoney* money = it->money.Get();
        if (money && !money->IsCollected()) {
            ++it;
            continue;
        }
        if (_filler) _filler->Release(it->spot);
        _due.push_back(now + respawnDelay);
        it = _lying.erase(it);
    }
    for (size_t i = 0; i < _due.size();) {
        if (_due[i] > now) {
            ++i;
            continue;
        }
        _due.erase(_due.begin() + static_cast<std::ptrdiff_t>(i));
        if (Spawn()) continue;
        // No room now: this piece and every other one due wait a whole delay (one failed round
        // of trials, and one logged error, per delay at most).
        _due.push_back(now + respawnDelay);
        for (float& due : _due) due = std::max(due, now + respawnDelay);
        break;
    }
}

int MoneySpawner::LyingCount() const {
    return static_cast<int>(LyingMoney().size());
}

std::vector<CollectableMoney*> MoneySpawner::LyingMoney() const {
    std::vector<CollectableMoney*> out;
    for (const Piece& p : _lying)
        if (CollectableMoney* m = p.money.Get(); m && !m->IsCollected()) out.push_back(m);
    return out;
}

void MoneySpawner::Describe(engine::TypeBuilder<MoneySpawner>& t) {
    t.Field("moneyPrefab", &MoneySpawner::moneyPrefab);
    t.Field("count", &MoneySpawner::count);
    t.Field("volumeCenter", &MoneySpawner::volumeCenter);
    t.Field("areaSize", &MoneySpawner::areaSize);
    t.Field("pieceSize", &MoneySpawner::pieceSize);
    t.Field("trialCount", &MoneySpawner::trialCount);
    t.Field("respawnDelay", &MoneySpawner::respawnDelay);
    t.Field("keepClear", &MoneySpawner::keepClear);
}

NESTWORK_REGISTER(r.Component<MoneySpawner>());

}  // namespace Samples::Idle
