/*
 * Overrides a component's public registered fields from remote configuration as it wakes, and
 * keeps a text record of what changed. Awake completes the singleton registration, then
 * OverrideFromRemote passes each public field to OverrideField, which picks the look-up by the
 * field's kind. Numbers, strings and bools send their current value as the default, so an
 * unchanged result is neither stored nor recorded. The records live in per-run engine storage
 * rather than in the component, so OnGUI and outside code read the same list through
 * RemoteConfigData.
 */
#include "template/sdk/RemoteParameters.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <type_traits>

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

struct RemoteParametersState {
    RemoteParameters::ConfigEntries records;
};

std::string BoolText(bool value) {
    return value ? "True" : "False";
}

// Reads the whole text as one finite float.
bool ParseFloat(const std::string& text, float& out) {
    if (text.empty()) return false;
    // strtof reports a range error through errno and does not reset it on success, so a value left
    // by an earlier call would make a good number fail here.
    errno = 0;
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    // The end pointer must reach the end of the text, so "2.5x" is refused although strtof reads
    // 2.5 from it. isfinite turns away "inf" and "nan", which strtof accepts without an error. On
    // refusal out is left untouched.
    if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(value)) return false;
    out = value;
    return true;
}

// A remote number outside the field's sensible range: one warning, and the field keeps its value.
bool OutOfRange(const engine::FieldInfo& field, double fetched, double kept) {
    if (field.InRange(fetched)) return false;
    engine::Log::Warning(
        engine::Format("RemoteParameters: remote value {} of '{}' is outside its range {} to {}; the field "
                       "keeps its value {}. "
                       "Fix the value in the remote configuration.",
                       fetched, field.Name(), field.RangeMin(), field.RangeMax(), kept));
    return true;
}

// Keeps empty parts, so there is always one part more than there are separators: "1__3" gives "1",
// "" and "3", and an empty text gives a single empty part.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t begin = 0;
    for (;;) {
        const size_t at = text.find(separator, begin);
        parts.push_back(text.substr(begin, at == std::string::npos ? std::string::npos : at - begin));
        if (at == std::string::npos) return parts;
        begin = at + 1;
    }
}

// A remote number replaces the field when it differs and lies in the field's range; the record
// keeps the value as the on-screen list shows it.
template <typename T, typename Fetch>
void OverrideNumber(const engine::FieldInfo& field, void* instance, Fetch fetch,
                    RemoteParameters::ConfigEntries& records) {
    T* value = field.As<T>(instance);
    const T fetched = fetch(field.Name(), *value);
    // Equality is tested first, so a fetched value that matches the field ends here without a
    // range warning. For cradleMoveSpeed at 2.5, a fetched 60 differs but lies above 50, so
    // neither the field nor the records change.
    if (fetched == *value || OutOfRange(field, fetched, *value)) return;
    *value = fetched;
    if constexpr (std::is_same_v<T, int>)
        records.Set(field.Name(), std::to_string(fetched));
    else
        records.Set(field.Name(), engine::Format("{}", fetched));
}

// A vector arrives as three numbers joined by '_' (1_2.5_-3); anything else keeps the field.
void OverrideVec3(const sdk::RemoteConfig& remote, const engine::FieldInfo& field, void* instance,
                  RemoteParameters::ConfigEntries& records) {
    const std::string& name = field.Name();
    auto* value = field.As<glm::vec3>(instance);
    const std::string text = remote.GetString(name, "");
    const std::vector<std::string> parts = Split(text, '_');
    // The default is an empty text, which splits into one part, so a key with no remote value
    // leaves here quietly and not through the error below.
    if (parts.size() != 3) return;
    // Parsed into a local first, so a bad later part cannot leave the field half overwritten: with
    // 1_x_3 the 1 is read, x fails, and the field still holds its old three numbers.
    glm::vec3 fetched;
    for (int i = 0; i < 3; ++i)
        if (!ParseFloat(parts[i], fetched[i])) {
            engine::Log::Error(engine::Format(
                "RemoteParameters: remote value '{}' of '{}' is not three numbers joined by '_' "
                "(e.g. 1_2.5_-3); the field keeps its value",
                text, name));
            return;
        }
    if (fetched == *value) return;
    *value = fetched;
    // This form is for display only. It has no '_' in it, so a recorded vector cannot be used as a
    // remote value as it stands.
    records.Set(name, engine::Format("({}, {}, {})", fetched.x, fetched.y, fetched.z));
}

// One public field overridden by its remote value, by the field's kind.
void OverrideField(const sdk::RemoteConfig& remote, const engine::FieldInfo& field, void* instance,
                   RemoteParameters::ConfigEntries& records) {
    const std::string& name = field.Name();
    switch (field.Kind()) {
        case engine::FieldKind::String: {
            auto* value = field.As<std::string>(instance);
            std::string fetched = remote.GetString(name, *value);
            if (fetched == *value) return;
            *value = std::move(fetched);
            // fetched has been moved from by now, so the record takes its text from the field.
            records.Set(name, *value);
            return;
        }
        case engine::FieldKind::Int:
            // The lambda supplies the typed getter, so that the comparison, the range check and
            // the recording stay in one place for all three number kinds.
            return OverrideNumber<int>(
                field, instance, [&](const std::string& key, int kept) { return remote.GetInt(key, kept); },
                records);
        case engine::FieldKind::Float:
            return OverrideNumber<float>(
                field, instance,
                [&](const std::string& key, float kept) { return remote.GetFloat(key, kept); }, records);
        case engine::FieldKind::Double:
            return OverrideNumber<double>(
                field, instance,
                [&](const std::string& key, double kept) { return remote.GetDouble(key, kept); }, records);
        case engine::FieldKind::Bool: {
            auto* value = field.As<bool>(instance);
            const bool fetched = remote.GetBool(name, *value);
            if (fetched == *value) return;
            *value = fetched;
            records.Set(name, BoolText(fetched));
            return;
        }
        case engine::FieldKind::Vec3:
            return OverrideVec3(remote, field, instance, records);
        default:
            return;
    }
}

}  // namespace

void RemoteParameters::ConfigEntries::Set(const std::string& key, const std::string& value) {
    for (auto& entry : _entries)
        if (entry.first == key) {
            entry.second = value;
            return;
        }
    _entries.emplace_back(key, value);
}

// The pointer leads into the vector's storage: a later Set of a new key or a Clear can leave it
// dangling, so copy the text if it has to last.
const std::string* RemoteParameters::ConfigEntries::Find(const std::string& key) const {
    for (const auto& entry : _entries)
        if (entry.first == key) return &entry.second;
    return nullptr;
}

// OverrideFromRemote does not clear this list, so a component that wakes later in the same run
// adds to the records already there.
RemoteParameters::ConfigEntries& RemoteParameters::RemoteConfigData() {
    return engine::Engine::Current().Storage<RemoteParametersState>().records;
}

std::string RemoteParameters::BuildVersion() {
    return engine::Engine::Current().Application().version;
}

// Each record brings its own leading line break, so the text does not end in one, and with no
// records only the heading remains.
std::string RemoteParameters::RecordsText() {
    std::string text = "---------------------------------------\nRemote Parameters: ";
    for (const auto& [key, value] : RemoteConfigData().Entries()) text += "\n" + key + ": " + value;
    return text;
}

// The names given here double as remote keys, because OverrideField looks each field up under
// field.Name(). Renaming one cuts it off from its remote value, and a member not listed here is
// not overridden.
void RemoteParameters::Describe(engine::TypeBuilder<RemoteParameters>& t) {
    // Slower than a quarter unit a second a level takes minutes; past 50 a cradle crosses the yard
    // between two physics steps. Both, and 0 or a negative speed, make levels unwinnable.
    t.Field("cradleMoveSpeed", &RemoteParameters::cradleMoveSpeed).Range(0.25, 50.0);
    t.Field("isDebugMode", &RemoteParameters::isDebugMode);
    t.Field("repeat_level_start", &RemoteParameters::repeat_level_start);
}

void RemoteParameters::Awake() {
    Singleton<RemoteParameters>::Awake();
    // A duplicate must stop here, or it would run the look-ups again for its own fields and write
    // into the records it shares with the registered instance.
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
    // This opens the analytics service if nothing has used it yet, so a remote configuration path
    // has to be set before this component wakes.
    const sdk::RemoteConfig& remote = Services::Analytics().Remote();
    ConfigEntries& records = RemoteConfigData();
    for (const engine::FieldInfo& field : type->Fields())
        if (field.IsPublic()) OverrideField(remote, field, instance, records);
}

void RemoteParameters::OnGUI() {
    if (!Managers::GameController::IsDebugMode() || RemoteConfigData().Empty()) return;
    const engine::Screen& screen = Engine().Screen();
    engine::GUIStyle style;
    // Two percent of the screen height in whole numbers: a height of 1080 gives 2160 / 100, which
    // is 21.
    style.fontSize = (2 * screen.height) / 100;
    style.alignment = engine::TextAnchor::UpperRight;
    style.textColor = engine::Color(0.0f, 0.0f, 0.5f, 1.0f);
    engine::GUI::Label(
        engine::Rect(0.0f, 50.0f, static_cast<float>(screen.width), static_cast<float>(screen.height)),
        RecordsText(), style);
}

NESTWORK_REGISTER(r.Component<RemoteParameters>());

}  // namespace TamberTemplate::SDK
