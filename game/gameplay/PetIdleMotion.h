#pragma once
// PetIdleMotion: a pet built of parts (the pets template's Body, Head, Tail, ...) that is alive
// while it stands: it breathes (the body's back rises and sinks a little, about every two and a
// half seconds), wags its tail about the tail's root, and now and then looks round (the head and
// what is on it turn one way, hold, the other way, hold, and back). The parts are the object's
// direct children named below; a part that is missing only drops its motion (one warning).
//
// Breathing and wagging stay inside the floor outline the pet has at rest. Looking round does
// not (the head swings out sideways), so a pet sitting in the hall (PetPlacement::InHall), placed
// close to walls, boxes and products, keeps its head still there: the look eases back to the
// front within half a second and resumes in the yard.
//
// It moves only the parts' local placement, from the pose they were made in, so whatever places
// the pet (its root) or dresses it (its parts' materials) is untouched. The motion follows game
// time from `phase` seconds on (a paused game holds it), posed UPDATES_PER_SECOND times a second:
// slow motions look the same at that rate, and a frame of the game pays for them every other frame.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Nestwork {

class PetPlacement;

class PetIdleMotion : public engine::Component {
public:
    static constexpr float UPDATES_PER_SECOND = 30.0f;

    std::string body = "Body";  // editor; the part that breathes
    std::string tail = "Tail";  // editor; the part that wags (a cylinder or capsule: its root is one end)
    std::vector<std::string> head{"Head", "Snout", "Nose", "EyeLeft", "EyeRight", "EarLeft", "EarRight"};  // editor
    float breathDepth = 0.05f;     // share of the body's height a breath adds
    float breathSeconds = 2.6f;    // one breath
    float wagDegrees = 28.0f;      // the tail's swing each way
    float wagsPerSecond = 1.6f;
    float lookDegrees = 35.0f;     // how far the head turns each way
    float lookSeconds = 8.0f;      // one look round, rests included
    float phase = 0.0f;            // seconds added to the game time (pets out of step)

    // The motion now: the body's breath (1 = at rest), the tail's and the head's turn in degrees.
    float Breath() const { return _breath; }
    float TailAngle() const { return _tailAngle; }
    float HeadAngle() const { return _headAngle; }

    static void Describe(engine::TypeBuilder<PetIdleMotion>& t);

protected:
    void Start() override;
    void Update() override;

private:
    struct Part {
        engine::Ref<engine::Transform> transform;
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
    };
    // The part named `name` with its rest pose; false (and a warning) when there is none.
    bool Take(const std::string& name, Part& part);

    Part _body, _tail;
    std::vector<Part> _head;
    glm::vec3 _tailRoot{0.0f};  // in the pet's space
    glm::vec3 _neck{0.0f};
    glm::vec3 _bodyUp{0.0f, 1.0f, 0.0f};  // the world's up in the body's own axes (abs)
    float _breath = 1.0f;
    float _tailAngle = 0.0f;
    float _headAngle = 0.0f;
    float _lookShare = 1.0f;  // 1: looking round, 0: head held still (in the hall)
    float _posedHeadAngle = 0.0f;  // the head's turn last set on its parts
    float _sincePosed = 1.0f;      // game seconds since the parts were last posed
    engine::Ref<PetPlacement> _placement;
};

}  // namespace Nestwork
