#pragma once
// Crowd: the followers that trail a runner. Followers are children of the crowd's object (see
// Follower); the crowd moves them all itself, once a frame after every Update (LateUpdate), so
// a crowd of a thousand costs one component's step, not a thousand.
//
// Formation: member i of n stands at a sunflower spot around the leader (spot k = i + 1 at
// radius 0.6 x spacing x sqrt(k), turned by the golden angle per spot), squeezed across and
// stretched along the track when the crowd would be wider than the track; members run to their
// spots (catchUpRate per second, exponentially) and never leave x within +-trackHalfWidth.
//
// What the crowd meets: followers carry no collider (a thousand rigid bodies would cost more than
// the whole frame). Instead the crowd asks the physics world once a frame for the trigger
// colliders within its bounds (a non-allocating overlap query) and tests each follower, as a
// point with followerRadius, against their shapes:
//   an OperatorGate     gets the follower as an arrival (the gate's own memory makes it act once);
//   a CrowdHazard       knocks the follower off: it flies away and vanishes after knockOffSeconds;
//   a Collectible       is collected;
//   a CrowdPost         cannot be passed through: a follower that would stand in it is moved
//                       out across the track to the side of its own spot (so the crowd parts
//                       around a post between two gates), before the gates ahead of it count it.
// The leader is held out of posts the same way (as a point with leaderRadius), on its own side.
// Once it exists the crowd allocates nothing per frame (its lists keep their storage) except
// when its size changes (the count label's text).
//
// The crowd is lost when it had followers and has none left (IsLost, and `lost` is raised once).
#include <array>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/assets/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/events/Notification.h"

namespace engine {
class Collider;
class GameObject;
class Transform;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace TamberTemplate::Helper {
class OperatorGate;
}
namespace TamberTemplate::UI {
class TextController;
}

namespace Samples::Runner {

class Collectible;
class Follower;

class Crowd : public engine::Component {
public:
    engine::Ref<engine::Transform> leader;         // editor; the runner the crowd surrounds
    engine::Ref<engine::Template> followerPrefab;  // editor; what Spawn copies
    int startCount = 5;                            // editor; followers made before the first frame
    float spacing = 0.5f;                          // editor; distance between neighbours in the formation
    float trackHalfWidth = 4.6f;                   // editor; followers keep |x| within this
    float catchUpRate = 8.0f;                      // editor; per second: how fast members reach their spots
    float followerRadius = 0.2f;                   // editor; a follower's size against gates, hazards, coins
    float leaderRadius = 0.45f;                    // editor; the leader's size against posts
    float knockOffSeconds = 0.9f;                  // editor; how long a knocked follower flies before it goes
    float knockSpeed = 7.0f;                       // editor; units per second a knocked follower flies off at
    engine::Ref<TamberTemplate::UI::TextController> countLabel;  // editor; shows the count

    engine::Notification<int> countChanged;  // the new number of followers
    engine::Notification<> lost;             // the last follower is gone

    // Followers now in the crowd (knocked ones not counted).
    int Count() const { return static_cast<int>(_members.size()); }
    // True once the crowd had followers and has none left.
    bool IsLost() const { return _lost; }
    // Followers knocked off so far.
    int KnockedOff() const { return _knockedOff; }
    // The box around the followers' positions after the last step (both the leader's position
    // when there are none).
    glm::vec3 BoundsMin() const { return _lo; }
    glm::vec3 BoundsMax() const { return _hi; }
    // Makes n followers from followerPrefab around the leader (n < 1 or no prefab: none).
    void Spawn(int n);
    // Takes a follower in (Follower calls it when it wakes under the crowd's object).
    void Adopt(Follower& follower);
    // The world position of member i's spot around the leader now.
    glm::vec3 SpotOf(int i) const;
    // Half the width and half the length of the formation for n followers.
    glm::vec2 FormationExtent(int n) const;
    // The offset of spot i of n from the leader: x across the track, y along it.
    static glm::vec2 SpotOffset(int i, int n, float spacing, float halfWidth);

    static void Describe(engine::TypeBuilder<Crowd>& t);

protected:
    void Start() override;
    void LateUpdate() override;

private:
    struct Member {
        engine::Ref<engine::GameObject> object;
        engine::Transform* transform = nullptr;  // valid while object is
        float phase = 0.0f;                      // of the running bob
        bool leaving = false;                    // knocked off this frame
    };
    struct Knocked {
        engine::Ref<engine::GameObject> object;
        glm::vec3 velocity{0.0f};
        float timeLeft = 0.0f;
    };
    // One trigger the crowd met this frame, as a shape test.
    struct Contact {
        TamberTemplate::Helper::OperatorGate* gate = nullptr;
        Collectible* collectible = nullptr;
        bool hazard = false;
        bool post = false;
        glm::mat3 toLocal{1.0f};  // world offsets into the collider's axes
        glm::vec3 center{0.0f};
        glm::vec3 halfExtents{0.0f};
        float radius = 0.0f;
        bool sphere = false;
    };

    void DropGoneMembers();
    void CountMaybeChanged();
    void MoveMembers(float dt, glm::vec3& lo, glm::vec3& hi);
    int GatherContacts(const glm::vec3& lo, const glm::vec3& hi);
    bool Inside(const Contact& c, const glm::vec3& p) const;
    // p moved out of the posts among the first `contacts` (their boxes grown by `grow` beyond the
    // follower's radius) across the track: to the side `before` (the last frame's place) was
    // on, or, coming straight at them, the side of sideX; within the track. p when in none.
    glm::vec3 OutOfPosts(int contacts, const glm::vec3& p, const glm::vec3& before, float sideX,
                         float grow = 0.0f) const;
    void HoldLeaderOutOfPosts(int contacts);
    void MeetContacts(int contacts);
    void KnockOff(Member& m, const glm::vec3& from);
    void MoveKnocked(float dt);
    glm::vec3 LeaderPosition() const;

    std::vector<Member> _members;
    std::vector<Knocked> _knocked;
    std::vector<glm::vec2> _spots;  // offsets for the current count
    std::vector<glm::vec3> _before;  // members' places before this frame's move
    glm::vec3 _leaderBefore{0.0f};   // the leader's place after the last frame
    std::array<engine::Collider*, 64> _hits{};
    std::array<Contact, 64> _contacts{};
    glm::vec3 _lo{0.0f}, _hi{0.0f};
    int _reportedCount = -1;
    bool _hadMembers = false;
    bool _lost = false;
    int _knockedOff = 0;
};

}  // namespace Samples::Runner
