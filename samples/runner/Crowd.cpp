/*
 * Keeps a crowd of followers running round a leader and lets them meet what stands on the track.
 * Each late update drops members that are gone, moves the rest towards their spots, then searches
 * one box round them and the leader for triggers. What it finds pushes the leader and the
 * followers out of posts, knocks followers off, or passes them to gates and coins. _members,
 * _spots and _before match by index, so the count must be refreshed before the move. A follower
 * knocked off passes from _members to _knocked, which flies it until its time is up.
 */
#include "samples/runner/Crowd.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <string>

#include "engine/assets/Instantiate.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "samples/runner/Collectible.h"
#include "samples/runner/CrowdHazard.h"
#include "samples/runner/CrowdPost.h"
#include "samples/runner/Follower.h"
#include "template/helper/OperatorGate.h"
#include "template/ui/TextController.h"

namespace Samples::Runner {

namespace {

constexpr float GOLDEN_ANGLE = 2.3999632f;  // radians: pi x (3 - sqrt 5)
constexpr float SPOT_SCALE = 0.6f;          // sunflower radius per sqrt(spot) over the spacing
// Peak height of a follower's hop above the leader's own height.
constexpr float BOB_HEIGHT = 0.12f;
constexpr float BOB_RATE = 12.0f;  // radians per second
constexpr float KNOCK_GRAVITY = 18.0f;
constexpr size_t RESERVE = 4096;

}  // namespace

// Offset across (x) and along (y) the track of spot i in a crowd of n. The radius grows with the
// square root, which keeps the density even. With a spacing of 1 and n = 99 the disc's radius is
// 0.6 x 10 = 6; a halfWidth of 3 gives f = 0.5, so x is halved, y doubled, the half length becomes
// 12 and the whole shape moves back by 7.2.
glm::vec2 Crowd::SpotOffset(int i, int n, float spacing, float halfWidth) {
    const float c = SPOT_SCALE * spacing;
    const float k = static_cast<float>(i + 1);  // spot 0 is the leader's own
    const float r = c * std::sqrt(k);
    const float theta = k * GOLDEN_ANGLE;
    glm::vec2 spot(r * std::cos(theta), r * std::sin(theta));
    const float radius = c * std::sqrt(static_cast<float>(std::max(n, 0) + 1));
    // Wider than the track: squeezed across, stretched along, the same area.
    float along = radius;
    if (halfWidth > 0.0f && radius > halfWidth) {
        const float f = halfWidth / radius;
        spot.x *= f;
        spot.y /= f;
        along = radius / f;
    }
    spot.y -= along * 0.6f;  // most of the crowd trails the leader
    return spot;
}

// Half sizes of the shape SpotOffset fills, across and along, without its shift backwards. The
// numbers must follow the same formula: radius 6 squeezed into a half width of 3 gives 36 / 3 = 12
// along.
glm::vec2 Crowd::FormationExtent(int n) const {
    const float c = SPOT_SCALE * spacing;
    const float radius = c * std::sqrt(static_cast<float>(std::max(n, 0) + 1));
    const float halfWidth = std::max(trackHalfWidth - followerRadius, 0.0f);
    if (halfWidth > 0.0f && radius > halfWidth) return {halfWidth, radius * radius / halfWidth};
    return {radius, radius};
}

void Crowd::Start() {
    // Up to these sizes adding an entry does not reallocate, so the entries already there stay
    // where they are in memory.
    _members.reserve(RESERVE);
    _knocked.reserve(RESERVE / 4);
    _spots.reserve(RESERVE);
    _before.reserve(RESERVE);
    _leaderBefore = LeaderPosition();
    Spawn(startCount);
}

glm::vec3 Crowd::LeaderPosition() const {
    const engine::Transform* t = leader.Get();
    return t ? t->Position() : transform()->Position();
}

glm::vec3 Crowd::SpotOf(int i) const {
    // A spot beyond the stored ones, such as one for a follower yet to join, is worked out for the
    // present count.
    const glm::vec2 o =
        i >= 0 && i < static_cast<int>(_spots.size())
            ? _spots[i]
            : SpotOffset(i, Count(), spacing, std::max(trackHalfWidth - followerRadius, 0.0f));
    glm::vec3 p = LeaderPosition() + glm::vec3(o.x, 0.0f, o.y);
    p.x = std::clamp(p.x, -trackHalfWidth, trackHalfWidth);
    return p;
}

void Crowd::Spawn(int n) {
    engine::Template* prefab = followerPrefab.Get();
    if (n < 1) return;
    if (!prefab) {
        engine::Log::Error("Crowd '" + gameObject()->Name() +
                           "': followerPrefab is not set; no follower made");
        return;
    }
    const float halfWidth = std::max(trackHalfWidth - followerRadius, 0.0f);
    // The final size is fixed before the loop, so the new followers are placed as for the full
    // crowd and not for one that grows with each copy.
    const int total = Count() + n;
    for (int i = 0; i < n; ++i) {
        const int index = Count();
        const glm::vec2 o = SpotOffset(index, total, spacing, halfWidth);
        glm::vec3 at = LeaderPosition() + glm::vec3(o.x, 0.0f, o.y);
        at.x = std::clamp(at.x, -trackHalfWidth, trackHalfWidth);
        engine::GameObject* copy = engine::Instantiate(*prefab, at, glm::quat(1, 0, 0, 0), gameObject());
        if (!copy) continue;
        // A copy that joins raises Count() before Instantiate returns. If it has not, the prefab
        // cannot supply followers, so the copy is removed and the loop ends instead of logging the
        // same error n times.
        if (Count() == index) {
            engine::Log::Error(
                "Crowd '" + gameObject()->Name() +
                "': followerPrefab has no Follower component; its copies do not join the crowd");
            engine::Destroy(copy);
            return;
        }
    }
}

// Adds a follower to the members; a second call for the same crowd does nothing. It gets a stored
// spot only when CountMaybeChanged next runs.
void Crowd::Adopt(Follower& follower) {
    if (follower._crowd.Get() == this) return;
    follower._crowd = this;
    Member m;
    m.object = follower.gameObject();
    m.transform = follower.transform();
    // Neighbours bob out of step.
    m.phase = static_cast<float>(_members.size()) * 2.3999632f;
    _members.push_back(m);
    _hadMembers = true;
}

// The members left keep their order and move up, so those behind a gap take over lower spots,
// nearer the front of the list. MoveMembers uses transforms without a check and relies on this
// having run.
void Crowd::DropGoneMembers() {
    auto gone = [](const Member& m) {
        const engine::GameObject* o = m.object.Get();
        return m.leaving || !o || o->IsPendingDestroy();
    };
    _members.erase(std::remove_if(_members.begin(), _members.end(), gone), _members.end());
}

// Spots depend on the count alone, so if one follower leaves and another joins between two calls,
// the stored ones still fit. When the count differs they are all worked out again, as the shift
// backwards changes with it.
void Crowd::CountMaybeChanged() {
    const int n = Count();
    if (n == _reportedCount) return;
    _reportedCount = n;
    const float halfWidth = std::max(trackHalfWidth - followerRadius, 0.0f);
    _spots.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) _spots[i] = SpotOffset(i, n, spacing, halfWidth);
    if (TamberTemplate::UI::TextController* label = countLabel.Get()) label->UpdateText(std::to_string(n));
    countChanged.Raise(n);
}

// The order matters: spots must match the members before MoveMembers indexes them, and contacts
// are searched in the box that move returns. Members are dropped a second time after the contacts,
// so the label, countChanged and the loss follow in the same frame.
void Crowd::LateUpdate() {
    const float dt = Engine().Time().deltaTime;
    DropGoneMembers();
    CountMaybeChanged();
    if (!_members.empty()) {
        MoveMembers(dt, _lo, _hi);
        // The leader among them, for the posts it must keep out of.
        const glm::vec3 lead = LeaderPosition(), reach(leaderRadius);
        if (const int contacts = GatherContacts(glm::min(_lo, lead - reach), glm::max(_hi, lead + reach));
            contacts > 0) {
            HoldLeaderOutOfPosts(contacts);
            MeetContacts(contacts);
            DropGoneMembers();
            CountMaybeChanged();
        }
    } else {
        _lo = _hi = LeaderPosition();
    }
    MoveKnocked(dt);
    // Taken after the leader was held out of the posts, so next frame's side test starts from
    // where it really stood.
    _leaderBefore = LeaderPosition();
    // The count reads level above a leader that leans into its turns.
    if (TamberTemplate::UI::TextController* label = countLabel.Get())
        label->transform()->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // _hadMembers keeps a crowd that has had no follower yet from counting as lost, and _lost lets
    // the event go out once.
    if (!_lost && _hadMembers && _members.empty()) {
        _lost = true;
        lost.Raise();
    }
}

void Crowd::MoveMembers(float dt, glm::vec3& lo, glm::vec3& hi) {
    const glm::vec3 lead = LeaderPosition();
    const glm::mat4 toLocal = transform()->WorldToLocalMatrix();
    // The share of the way covered this frame, independent of the frame rate: a rate of 10 over
    // 0.1 s gives 1 - e^-1, about 0.63, and two steps of 0.05 s add up to the same.
    const float follow = 1.0f - std::exp(-catchUpRate * dt);
    const float time = static_cast<float>(Engine().Time().time);
    lo = glm::vec3(std::numeric_limits<float>::max());
    hi = glm::vec3(-std::numeric_limits<float>::max());
    _before.resize(_members.size());
    for (size_t i = 0; i < _members.size(); ++i) {
        Member& m = _members[i];
        glm::vec3 p = m.transform->Position();
        // The position before the move tells OutOfPosts from which side the follower came.
        _before[i] = p;
        const glm::vec2 o = _spots[i];
        glm::vec3 goal(std::clamp(lead.x + o.x, -trackHalfWidth, trackHalfWidth), lead.y, lead.z + o.y);
        p.x += (goal.x - p.x) * follow;
        p.z += (goal.z - p.z) * follow;
        // The absolute sine makes hops that never go below the leader's height.
        p.y = lead.y + BOB_HEIGHT * std::abs(std::sin(time * BOB_RATE + m.phase));
        // The position is set in the crowd object's own space, so members have to be its direct
        // children.
        m.transform->SetLocalPosition(glm::vec3(toLocal * glm::vec4(p, 1.0f)));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
}

// Fills _contacts with the triggers that matter to the crowd and returns how many there are. One
// search serves the whole crowd; Inside and OutOfPosts then test single followers against this
// short list.
int Crowd::GatherContacts(const glm::vec3& lo, const glm::vec3& hi) {
    const glm::vec3 center = (lo + hi) * 0.5f;
    const glm::vec3 half = (hi - lo) * 0.5f + glm::vec3(followerRadius + 0.05f);
    const int found = engine::Physics::OverlapBoxNonAlloc(center, half, glm::quat(1, 0, 0, 0), _hits,
                                                          engine::Physics::ALL_LAYERS);
    int n = 0;
    for (int i = 0; i < found; ++i) {
        engine::Collider* c = _hits[i];
        if (!c->isTrigger) continue;
        engine::GameObject* go = c->gameObject();
        Contact contact;
        contact.gate = go->GetComponent<TamberTemplate::Helper::OperatorGate>();
        contact.collectible = go->GetComponent<Collectible>();
        contact.hazard = go->GetComponent<CrowdHazard>() != nullptr;
        contact.post = go->GetComponent<CrowdPost>() != nullptr;
        if (!contact.gate && !contact.collectible && !contact.hazard && !contact.post) continue;
        const engine::Collider::WorldShape shape = c->ComputeWorldShape();
        contact.center = c->WorldCenter();
        contact.sphere = shape.kind == engine::Collider::ShapeKind::Sphere;
        // Growing the shapes by the follower's radius lets a follower be tested as a point.
        contact.radius = shape.radius + followerRadius;
        contact.halfExtents = shape.halfExtents + glm::vec3(followerRadius);
        // For a unit rotation the conjugate is the inverse, so this turns a world offset into the
        // collider's axes.
        contact.toLocal = glm::mat3_cast(glm::conjugate(c->transform()->Rotation()));
        _contacts[n++] = contact;
    }
    return n;
}

// A shape that is not a sphere is tested as the box of its half extents, and the border counts as
// inside.
bool Crowd::Inside(const Contact& c, const glm::vec3& p) const {
    const glm::vec3 d = p - c.center;
    if (c.sphere) return glm::dot(d, d) <= c.radius * c.radius;
    const glm::vec3 local = c.toLocal * d;
    return std::abs(local.x) <= c.halfExtents.x && std::abs(local.y) <= c.halfExtents.y &&
           std::abs(local.z) <= c.halfExtents.z;
}

// Returns p moved sideways out of the posts it stands in, or p itself if it is in none or both
// sides lie off the track. `grow` widens the posts beyond the follower's radius already in them;
// sideX decides the side when `before` lies within their span.
glm::vec3 Crowd::OutOfPosts(int contacts, const glm::vec3& p, const glm::vec3& before, float sideX,
                            float grow) const {
    // Posts stand along the world's axes; a row's posts that touch (a divider between two gates'
    // side posts) are one obstacle: the span across the track of every post that overlaps it.
    auto holds = [&](const Contact& c, const glm::vec3& q) {
        const glm::vec3 half = c.halfExtents + glm::vec3(grow);
        return std::abs(q.y - c.center.y) <= half.y && std::abs(q.z - c.center.z) <= half.z;
    };
    // One bit for each contact already merged, so `contacts` may not exceed 64.
    uint64_t merged = 0;
    float lo = 0.0f, hi = 0.0f;
    for (int k = 0; k < contacts && !merged; ++k) {
        const Contact& c = _contacts[k];
        const float half = c.halfExtents.x + grow;
        if (c.post && holds(c, p) && std::abs(p.x - c.center.x) <= half) {
            merged = uint64_t{1} << k;
            lo = c.center.x - half;
            hi = c.center.x + half;
        }
    }
    if (!merged) return p;
    // Repeated until nothing is added, because a wider span can reach a post skipped earlier. From
    // 0..1, with 2..3 listed before 1..2, the first pass reaches 2 and the second 3.
    for (bool grew = true; grew;) {
        grew = false;
        for (int k = 0; k < contacts; ++k) {
            const Contact& c = _contacts[k];
            const float half = c.halfExtents.x + grow;
            if (!c.post || merged & (uint64_t{1} << k) || !holds(c, p) || c.center.x - half > hi ||
                c.center.x + half < lo)
                continue;
            merged |= uint64_t{1} << k;
            lo = std::min(lo, c.center.x - half);
            hi = std::max(hi, c.center.x + half);
            grew = true;
        }
    }
    // Out on the side it came from; coming straight at it, the side of sideX; off the track, the other.
    const float side = before.x <= lo ? -1.0f : before.x >= hi ? 1.0f : sideX >= (lo + hi) * 0.5f ? 1.0f : -1.0f;
    for (float s : {side, -side}) {
        // The small gap puts the point clear of the border, which still counts as inside. The
        // track limit has the same slack, so a span ending right at the edge can still be left on
        // that side.
        const float x = s > 0.0f ? hi + 1e-3f : lo - 1e-3f;
        if (std::abs(x) <= trackHalfWidth + 1e-3f) return glm::vec3(x, p.y, p.z);
    }
    return p;
}

void Crowd::HoldLeaderOutOfPosts(int contacts) {
    engine::Transform* t = leader.Get();
    if (!t) return;
    const glm::vec3 p = t->Position();
    // The contacts already include followerRadius, so the difference brings the margin to
    // leaderRadius: with 0.5 and 0.3 the posts grow by another 0.2. This runs before MeetContacts,
    // which reads the leader's x.
    const glm::vec3 out = OutOfPosts(contacts, p, _leaderBefore, p.x, leaderRadius - followerRadius);
    if (out != p) t->SetPosition(out);
}

void Crowd::MeetContacts(int contacts) {
    const glm::mat4 toLocal = transform()->WorldToLocalMatrix();
    const float leadX = LeaderPosition().x;
    // Followers a gate makes on the way join after this frame's meeting (as they always have).
    const size_t count = _members.size();
    bool posts = false;
    for (int k = 0; k < contacts; ++k) posts = posts || _contacts[k].post;
    for (size_t i = 0; i < count; ++i) {
        Member& m = _members[i];
        if (m.leaving) continue;
        engine::GameObject* go = m.object.Get();
        if (!go || go->IsPendingDestroy()) continue;
        glm::vec3 p = m.transform->Position();
        // Posts first: where a follower ends up decides which gate it goes through.
        const float spotX = leadX + (i < _spots.size() ? _spots[i].x : 0.0f);
        const glm::vec3 out = posts ? OutOfPosts(contacts, p, i < _before.size() ? _before[i] : p, spotX) : p;
        if (out != p) {
            p = out;
            m.transform->SetLocalPosition(glm::vec3(toLocal * glm::vec4(p, 1.0f)));
        }
        for (int k = 0; k < contacts; ++k) {
            const Contact& c = _contacts[k];
            // Posts were dealt with above. Contacts are met in list order, so a coin listed before
            // a hazard is still collected by a follower the hazard then knocks off.
            if (c.post || !Inside(c, p)) continue;
            if (c.hazard) {
                KnockOff(m, c.center);
                break;
            }
            if (c.gate) c.gate->HandleArrival(go);
            if (c.collectible) c.collectible->Collect();
            // A gate may have removed this follower, which must then not meet the remaining
            // contacts.
            if (go->IsPendingDestroy()) break;
        }
    }
}

void Crowd::KnockOff(Member& m, const glm::vec3& from) {
    // Only marked here, since MeetContacts is still walking _members by index; DropGoneMembers
    // takes it out afterwards.
    m.leaving = true;
    ++_knockedOff;
    if (Follower* f = m.object->GetComponent<Follower>()) f->_crowd.Reset();
    glm::vec3 away = m.transform->Position() - from;
    away.y = 0.0f;
    const float len = glm::length(away);
    // A follower right on the centre has no direction to fly in, and dividing by its length would
    // fail. Its phase picks a side instead: left for a phase of 0, right for a positive one.
    away = len > 1e-4f ? away / len : glm::vec3(m.phase > 0.0f ? 1.0f : -1.0f, 0.0f, 0.0f);
    Knocked k;
    k.object = m.object;
    // With a knockSpeed of 5 it flies off at 5 across and 4 upwards, and gravity of 18 turns it
    // downwards after about 0.22 s.
    k.velocity = away * knockSpeed + glm::vec3(0.0f, knockSpeed * 0.8f, 0.0f);
    k.timeLeft = knockOffSeconds;
    _knocked.push_back(k);
}

void Crowd::MoveKnocked(float dt) {
    for (size_t i = 0; i < _knocked.size();) {
        Knocked& k = _knocked[i];
        engine::GameObject* go = k.object.Get();
        k.timeLeft -= dt;
        if (!go || k.timeLeft <= 0.0f) {
            if (go) engine::Destroy(go);
            // The last entry fills the gap, and i stays put so that this entry is handled in the
            // same frame. Order does not matter in _knocked.
            _knocked[i] = _knocked.back();
            _knocked.pop_back();
            continue;
        }
        engine::Transform* t = go->transform();
        k.velocity.y -= KNOCK_GRAVITY * dt;
        t->SetPosition(t->Position() + k.velocity * dt);
        // The angle follows the time left, so the follower tumbles as it runs down. The axis lies
        // across the flight direction, and its fixed 0.3 upwards keeps it from having zero length,
        // which normalize could not handle.
        t->SetRotation(
            glm::angleAxis(k.timeLeft * 12.0f, glm::normalize(glm::vec3(k.velocity.z, 0.3f, -k.velocity.x))));
        ++i;
    }
}

void Crowd::Describe(engine::TypeBuilder<Crowd>& t) {
    t.Field("leader", &Crowd::leader);
    t.Field("followerPrefab", &Crowd::followerPrefab);
    t.Field("startCount", &Crowd::startCount);
    t.Field("spacing", &Crowd::spacing);
    t.Field("trackHalfWidth", &Crowd::trackHalfWidth);
    t.Field("catchUpRate", &Crowd::catchUpRate);
    t.Field("followerRadius", &Crowd::followerRadius);
    t.Field("leaderRadius", &Crowd::leaderRadius);
    t.Field("knockOffSeconds", &Crowd::knockOffSeconds);
    t.Field("knockSpeed", &Crowd::knockSpeed);
    t.Field("countLabel", &Crowd::countLabel);
    t.Method("Spawn", &Crowd::Spawn);
}

NESTWORK_REGISTER(r.Component<Crowd>());

}  // namespace Samples::Runner
