#pragma once
// OperatorGate: a trigger labelled with an arithmetic sign and a number ("x 3", "/ 2", "- 5")
// that acts on the objects of one tag passing through it:
//   Multiply     every arrival is copied value - 1 times; the copies appear one at a time (one
//                per frame at most, then delayBetweenSpawns seconds apart) around the gate, at a
//                random distance between spawnRadius.x and .y in the plane of spawnPivot's right
//                and up directions;
//   Division     of every `value` arrivals the last passes, the others are destroyed;
//   Subtraction  the first `value` arrivals of the gate's life are destroyed, the rest pass.
// An object is handled once: arrivals and every copy the gate makes are remembered and never
// handled again. Objects of another tag are neither handled nor remembered.
//
// Arrivals come from the physics world (OnTriggerEnter of a collider whose object has the tag)
// or from code that tracks objects itself, such as a crowd of many followers (HandleArrival).
// Before its first frame the label (textController) shows the sign, a space and the value.
// A Multiply gate without spawnPivot logs "There is no spawn pivot assigned for reference." once
// per queued copy and makes no copies.
#include <cstdint>
#include <deque>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Collider;
class GameObject;
class Transform;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace TamberTemplate::UI {
class TextController;
}

namespace TamberTemplate::Helper {

class OperatorGate : public engine::Component {
public:
    enum class Operations { Subtraction = 0, Multiply = 1, Division = 2 };

    static constexpr const char* NO_SPAWN_PIVOT = "There is no spawn pivot assigned for reference.";

    // The label text of an operation and value: "x 3", "/ 2", "- 5".
    static std::string LabelText(Operations operation, int value);

    // Handles an object arriving at the gate (what a trigger entry of its collider does): tag
    // test, memory test, then the operation. Safe with nullptr or an object being destroyed.
    void HandleArrival(engine::GameObject* object);
    // True when the gate has handled this object or made it (it will never handle it again).
    bool IsIgnored(const engine::GameObject* object) const;

    Operations Operator() const { return _operator; }
    int Value() const { return _value; }
    const std::string& Tag() const { return _tag; }
    // Copies waiting to be made.
    int QueuedCopies() const { return static_cast<int>(_spawnQueue.size()); }

    void OnTriggerEnter(engine::Collider& other) override;

    static void Describe(engine::TypeBuilder<OperatorGate>& t);

protected:
    void Start() override;
    void Update() override;

private:
    void Remember(const engine::GameObject* object);
    void MakeCopy(engine::GameObject* original);

    // Editor fields (the gate's data is private: only the editor and the scene files set it).
    Operations _operator = Operations::Subtraction;
    engine::Ref<UI::TextController> _textController;
    std::string _tag;
    int _value = 1;
    glm::vec2 _spawnRadius{0.5f, 1.0f};
    engine::Ref<engine::Transform> _spawnPivot;
    float _delayBetweenSpawns = 0.2f;

    // Handled objects and copies, as sorted handle keys (index and generation): a crowd of
    // thousands is looked up in a few steps, and a destroyed object's key never comes back.
    std::vector<uint64_t> _ignoredObjects;
    std::deque<engine::Ref<engine::GameObject>> _spawnQueue;
    int _divisionCounter = 0;
    float _spawnTimer = 0.0f;
    int _subtractCounter = 0;
};

}  // namespace TamberTemplate::Helper
