/*
 * Replaces the component's public field values with remote ones and keeps a text record of every
 * replacement. Awake() starts the pass once the singleton base has settled which instance stays;
 * OverrideFromRemote() then walks the reflected fields, so a field has to be named in Describe()
 * to take part. The records sit in the engine's per-run storage rather than in the component,
 * which is why static code can reach them. OnGUI() turns them into the debug list through
 * RecordsText().
 */
#include "template/sdk/RemoteParameters.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/gui/GUI.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeRegistry.h"
#include "template/managers/GameController.h"
#include "template/sdk/Services.h"

namespace TamberTemplate::SDK {
namespace {

// Engine storage is looked up by type, and this type is private to the file, so other code reaches
// the records through RemoteConfigData().
struct RemoteParametersState {
    RemoteParameters::ConfigEntries records;
};

std::string BoolText(bool value) {
    return value ? "True" : "False";
}

// Reads the whole text as one finite float.
bool ParseFloat(const std::string& text, float& out) {
    // strtof consumes nothing of an empty text, so the end check below would pass and the part
    // would read as 0. The middle part of "1__3" is such a case.
    if (text.empty()) return false;
    // strtof sets errno on a range error but does not clear it, so a value left by an earlier call
    // would reject a good number.
    errno = 0;
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    // Three separate refusals: errno catches overflow such as "1e50", the end pointer catches
    // trailing text such as "2.5x", and isfinite catches "inf" and "nan", which strtof accepts as
    // numbers.
    if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(value)) return false;
    out = value;
    return true;
}

// A remote number outside the field's sensible range: one warning, and the field keeps its value.
bool OutOfRange(const engine::FieldInfo& field, double fetched, double kept) {
    // True means "refuse". Callers test for a changed value first, so a remote value equal to the
    // field's does not warn. A remote cradleMoveSpeed of 60 is refused and 2.5 stays.
    if (field.InRange(fetched)) return false;
    engine::Log::Warning(
        engine::Format("RemoteParameters: remote value {} of '{}' is outside its range {} to {}; the field "
                       "keeps its value {}. "
                       "Fix the value in the remote configuration.",
                       fetched, field.Name(), field.RangeMin(), field.RangeMax(), kept));
    return true;
}

// Empty parts are kept, so n separators give n + 1 parts: "1_2.5_-3" gives three, "1_2_3_" gives
// four. The vector case relies on this count.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t begin = 0;
    for (;;) {
        const size_t at = text.find(separator, begin);
        parts.push_back(text.substr(begin, at == std::string::npos ? std::string::npos : at - begin));
        if (at == std::string::npos) return parts;
        // After a trailing separator begin equals the text's size, which find and substr both
        // accept; the next round then adds the last, empty part.
        begin = at + 1;
    }
}

}  // namespace

void RemoteParameters::ConfigEntries::Set(const std::string& key, const std::string& value) {
    for (auto& entry : entries_)
        if (entry.first == key) {
            entry.second = value;
            return;
        }
    entries_.emplace_back(key, value);
}

// The pointer leads into the entries' own vector, so a later Set() that adds a key, or Clear(),
// can leave it dangling.
const std::string* RemoteParameters::ConfigEntries::Find(const std::string& key) const {
    for (const auto& entry : entries_)
        if (entry.first == key) return &entry.second;
    return nullptr;
}

RemoteParameters::ConfigEntries& RemoteParameters::RemoteConfigData() {
    return engine::Engine::Current().Storage<RemoteParametersState>().records;
}

std::string RemoteParameters::BuildVersion() {
    return engine::Engine::Current().Application().version;
}

std::string RemoteParameters::RecordsText() {
    std::string text = "---------------------------------------\nRemote Parameters: ";
    // The newline goes before each record, so the text ends without one. A speed changed to 4 adds
    // the line "cradleMoveSpeed: 4".
    for (const auto& [key, value] : RemoteConfigData().Entries()) text += "\n" + key + ": " + value;
    return text;
}

// The name strings double as the remote keys and the record keys, so renaming one here cuts the
// field off from values already configured remotely.
void RemoteParameters::Describe(engine::TypeBuilder<RemoteParameters>& t) {
    // Slower than a quarter unit a second a level takes minutes; past 50 a cradle crosses the yard
    // between two physics steps. Both, and 0 or a negative speed, make levels unwinnable.
    t.Field("cradleMoveSpeed", &RemoteParameters::cradleMoveSpeed).Range(0.25, 50.0);
    t.Field("isDebugMode", &RemoteParameters::isDebugMode);
    t.Field("repeat_level_start", &RemoteParameters::repeat_level_start);
}

void RemoteParameters::Awake() {
    Singleton<RemoteParameters>::Awake();
    // IsDuplicate() is asked after the base Awake() has done the registration. A duplicate must
    // stop here, or it would write to the shared records as well.
    if (IsDuplicate()) return;
    OverrideFromRemote();
}

void RemoteParameters::OverrideFromRemote() {
    const engine::TypeInfo* type = engine::TypeRegistry::Global().TypeOf(*this);
    if (!type) {
        engine::Log::Error(
            "RemoteParameters: the type is not registered, so no remote value can override it; call "
            "RegisterGameTypes() at start-up");
        return;
    }
    void* instance = type->InstanceOf(*this);
    const sdk::RemoteConfig& remote = Services::Analytics().Remote();
    ConfigEntries& records = RemoteConfigData();

    // Each typed look-up passes the field's present value as the default, so a key that is not
    // configured compares equal below and leaves neither a change nor a record.
    for (const engine::FieldInfo& field : type->Fields()) {
        if (!field.IsPublic()) continue;
        const std::string& name = field.Name();
        // Kind() is what makes the untyped access sound: the type given to As<T> in a case has to
        // match that case's kind.
        switch (field.Kind()) {
            case engine::FieldKind::String: {
                auto* value = field.As<std::string>(instance);
                std::string fetched = remote.GetString(name, *value);
                if (fetched != *value) {
                    *value = std::move(fetched);
                    // fetched has been moved from by now, so the record is taken from the field.
                    records.Set(name, *value);
                }
                break;
            }
            case engine::FieldKind::Int: {
                auto* value = field.As<int>(instance);
                const int fetched = remote.GetInt(name, *value);
                if (fetched != *value && !OutOfRange(field, fetched, *value)) {
                    *value = fetched;
                    records.Set(name, std::to_string(fetched));
                }
                break;
            }
            case engine::FieldKind::Float: {
                auto* value = field.As<float>(instance);
                const float fetched = remote.GetFloat(name, *value);
                if (fetched != *value && !OutOfRange(field, fetched, *value)) {
                    *value = fetched;
                    records.Set(name, engine::Format("{}", fetched));
                }
                break;
            }
            case engine::FieldKind::Double: {
                auto* value = field.As<double>(instance);
                const double fetched = remote.GetDouble(name, *value);
                if (fetched != *value && !OutOfRange(field, fetched, *value)) {
                    *value = fetched;
                    records.Set(name, engine::Format("{}", fetched));
                }
                break;
            }
            case engine::FieldKind::Bool: {
                auto* value = field.As<bool>(instance);
                const bool fetched = remote.GetBool(name, *value);
                if (fetched != *value) {
                    *value = fetched;
                    records.Set(name, BoolText(fetched));
                }
                break;
            }
            case engine::FieldKind::Vec3: {
                auto* value = field.As<glm::vec3>(instance);
                const std::string text = remote.GetString(name, "");
                const std::vector<std::string> parts = Split(text, '_');
                // A text that does not split into three, such as "1_2", is passed over without a
                // message; the error below is for three parts of which one is not a number.
                if (parts.size() != 3) break;
                glm::vec3 fetched;
                bool ok = true;
                // Stops at the first bad part. The parts go into a local vector, so a failure
                // halfway leaves the field whole.
                for (int i = 0; i < 3 && ok; ++i) ok = ParseFloat(parts[i], fetched[i]);
                if (!ok) {
                    engine::Log::Error(engine::Format(
                        "RemoteParameters: remote value '{}' of '{}' is not three numbers joined by '_' "
                        "(e.g. 1_2.5_-3); the field keeps its value",
                        text, name));
                    // Leaves the switch, not the field loop, so the remaining fields are still
                    // handled.
                    break;
                }
                if (fetched != *value) {
                    *value = fetched;
                    records.Set(name, engine::Format("({}, {}, {})", fetched.x, fetched.y, fetched.z));
                }
                break;
            }
            default:
                break;
        }
    }
}

void RemoteParameters::OnGUI() {
    if (!Managers::GameController::IsDebugMode() || RemoteConfigData().Empty()) return;
    const engine::Screen& screen = Engine().Screen();
    engine::GUIStyle style;
    // Scales the text with the screen, at 2 percent of its height: 1000 pixels give a size of 20.
    style.fontSize = (2 * screen.height) / 100;
    style.alignment = engine::TextAnchor::UpperRight;
    style.textColor = engine::Color(0.0f, 0.0f, 0.5f, 1.0f);
    engine::GUI::Label(
        engine::Rect(0.0f, 50.0f, static_cast<float>(screen.width), static_cast<float>(screen.height)),
        RecordsText(), style);
}

NESTWORK_REGISTER(r.Component<RemoteParameters>());

}  // namespace TamberTemplate::SDK
