#pragma once
// Animator: named parameters (bool, float, int, trigger) that game code sets and reads back.
//
// There are no clips or state machines in this engine: the animator is the parameter store that
// animation controllers would read. A parameter is created by its first Set call (or by
// AddParameter) and keeps its type; setting it as another type logs a warning and changes
// nothing. Reading a parameter that does not exist returns false / 0 without a message.
// Triggers stay set until ResetTrigger (nothing consumes them); TriggerCount counts how often a
// trigger was set, for tests and tools.
//
// Parameters are addressed by name or by id = StringToHash(name) (FNV-1a, 32 bits).
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

template <class T>
class TypeBuilder;

enum class AnimatorParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

class Animator : public Component {
public:
    float speed = 1.0f;  // playback speed multiplier (kept for controllers; no clips play here)

    // The id of a parameter name; the same for every run and platform.
    static int StringToHash(const std::string& name);

    void SetBool(const std::string& name, bool value);
    void SetBool(int id, bool value);
    bool GetBool(const std::string& name) const;
    bool GetBool(int id) const;  // a trigger reads as whether it is set

    void SetFloat(const std::string& name, float value);
    void SetFloat(int id, float value);
    float GetFloat(const std::string& name) const;
    float GetFloat(int id) const;

    void SetInteger(const std::string& name, int value);
    void SetInteger(int id, int value);
    int GetInteger(const std::string& name) const;
    int GetInteger(int id) const;

    void SetTrigger(const std::string& name);
    void SetTrigger(int id);
    void ResetTrigger(const std::string& name);
    void ResetTrigger(int id);
    // Times SetTrigger was called for this parameter during the animator's life.
    int TriggerCount(const std::string& name) const;
    int TriggerCount(int id) const;

    // Declares a parameter with its default value (as a controller would); false when a
    // parameter of another type already has this name.
    bool AddParameter(const std::string& name, AnimatorParameterType type);
    bool HasParameter(int id) const;
    int ParameterCount() const { return static_cast<int>(_order.size()); }
    // Name of a parameter known by name, "" for one only ever set by id.
    std::string ParameterName(int id) const;
    // Parameter type; Float when it does not exist (check HasParameter first).
    AnimatorParameterType ParameterType(int id) const;

    static void Describe(TypeBuilder<Animator>& t);

private:
    struct Parameter {
        AnimatorParameterType type;
        std::string name;
        float f = 0.0f;
        int i = 0;
        bool b = false;
        int triggerCount = 0;
    };
    // The parameter for writing as `type`; nullptr (after a warning) when it has another type.
    Parameter* Writable(int id, const std::string& name, AnimatorParameterType type);
    const Parameter* Find(int id) const;

    std::unordered_map<int, Parameter> _parameters;
    std::vector<int> _order;  // ids in creation order
};

}  // namespace engine
