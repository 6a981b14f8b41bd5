#pragma once
// RemoteParameters: the run's tuning values that remote configuration may override.
//
// At creation (after the singleton registration) every public field of the object's registered
// type is looked up in remote configuration under its own name, with its current (editor) value
// as the default:
//   string, int, float, double, bool   typed look-up; a value that differs from the old one is
//                                      stored and recorded
//   glm::vec3                          string look-up "x_y_z"; three parts that each read as a
//                                      finite float give the vector, recorded when it changed.
//                                      Not three parts: the field is skipped. A part that is not
//                                      a number: an error names the field, the field keeps its
//                                      value and the pass goes on with the next field.
//   anything else                      skipped
// A remote value of the wrong type gives the default (the remote configuration warns), so the
// field keeps its editor value; so does a number outside the field's declared range (one
// warning naming the field and the range; cradleMoveSpeed: 0.25 to 50). Records go to RemoteConfigData()
// (remote key -> value as text, in first-recorded order), which the level manager also fills with
// "level_funnel" and which is listed on screen in debug mode.
#include <string>
#include <utility>
#include <vector>

#include "template/managers/Singleton.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace TamberTemplate::SDK {

class RemoteParameters : public Managers::Singleton<RemoteParameters> {
public:
    // Remote key -> value text, kept in the order the keys were first recorded; setting a key
    // again replaces its value in place.
    class ConfigEntries {
    public:
        void Set(const std::string& key, const std::string& value);
        // The value under key, or nullptr.
        const std::string* Find(const std::string& key) const;
        bool Empty() const { return _entries.empty(); }
        size_t Size() const { return _entries.size(); }
        const std::vector<std::pair<std::string, std::string>>& Entries() const { return _entries; }
        void Clear() { _entries.clear(); }

    private:
        std::vector<std::pair<std::string, std::string>> _entries;
    };

    // The records of this run (class-wide, per-run storage; empty at the start of a run).
    static ConfigEntries& RemoteConfigData();

    float cradleMoveSpeed = 2.5f;  // slide speed of cradles, units per second
    bool isDebugMode = false;      // debug overlays and panel (read through GameController::IsDebugMode)
    int repeat_level_start = -1;   // index levels repeat from past the last one; -1: random levels

    // The application's version text.
    static std::string BuildVersion();

    // The text of the on-screen list ("---...\nRemote Parameters: " and one line per record).
    static std::string RecordsText();

    static void Describe(engine::TypeBuilder<RemoteParameters>& t);

protected:
    void Awake() override;
    void OnGUI() override;

private:
    // Overrides the public fields from remote configuration (see the header comment).
    void OverrideFromRemote();
};

}  // namespace TamberTemplate::SDK
