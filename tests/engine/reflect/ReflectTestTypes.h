/*
 * Declares small types whose static Describe functions list members to the type registry, so tests
 * can reach them by name. RegisterTestTypes adds the engine's own types first and then these, and
 * has to run before a test looks one up. The order of the Field calls counts as data, because
 * tests compare it with the list the registry returns. Members left out of Describe, such as call
 * counters, are observation points that tests read directly.
 */
#pragma once
// Types used by the reflection and asset tests: a component with a field of every kind, a
// receiver of by-name calls, a component that links objects, and a data asset.
#include <array>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/Material.h"
#include "engine/assets/Template.h"
#include "engine/assets/Texture.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/events/BindableEvent.h"
#include "engine/reflect/EngineTypes.h"
#include "engine/reflect/TypeRegistry.h"

namespace reflect_test {

// The values have gaps so that a value can't be mistaken for a position: Angry is 5, not 1, and 3
// names nothing. RegisterTestTypes repeats these numbers by hand, so change both together.
enum class Mood { Calm = 0, Angry = 5, Sleepy = 7 };

// Nested both directly and inside lists by the types below. The nonzero defaults for hp and speed
// make an untouched record differ from a zeroed one.
struct Stats {
    int hp = 10;
    float speed = 1.5f;
    std::vector<std::string> tags;
    engine::Ref<engine::GameObject> owner;
    static void Describe(engine::TypeBuilder<Stats>& t) {
        t.Field("hp", &Stats::hp)
            .Field("speed", &Stats::speed)
            .Field("tags", &Stats::tags)
            .Field("owner", &Stats::owner);
    }
};

// Each method leaves its trace in a separate field, so a test can tell which one ran and what
// value arrived after conversion. Describe lists sum as the single field, and a test counts on
// exactly one.
class Receiver : public engine::Component {
public:
    int pings = 0;
    int lastInt = 0;
    float lastFloat = 0.0f;
    std::string lastText;
    bool flag = false;
    // A plain pointer that nothing here clears, so compare it only while the object is alive.
    engine::GameObject* lastObject = nullptr;
    int sum = 0;  // a field, so files can set it

    void Ping() { ++pings; }
    void SetInt(int v) { lastInt = v; }
    void SetFloat(float v) { lastFloat = v; }
    void SetText(const std::string& v) { lastText = v; }
    void SetFlag(bool v) { flag = v; }
    void SetObject(engine::GameObject* go) { lastObject = go; }
    // Adds instead of overwriting, so repeated calls remain visible in the total.
    void Add(int v) { sum += v; }

    // Callers find these methods by string, so the compiler won't notice a name that no longer
    // matches. Together they cover no parameter, int, float, text, bool and an object pointer.
    static void Describe(engine::TypeBuilder<Receiver>& t) {
        t.Field("sum", &Receiver::sum);
        t.Method("Ping", &Receiver::Ping)
            .Method("SetInt", &Receiver::SetInt)
            .Method("SetFloat", &Receiver::SetFloat);
        t.Method("SetText", &Receiver::SetText)
            .Method("SetFlag", &Receiver::SetFlag)
            .Method("SetObject", &Receiver::SetObject);
        t.Method("Add", &Receiver::Add);
    }
};

// Fetched from the current Engine by AllKinds::Instances, which ties the value to a run instead of
// to a C++ static.
struct KindsStorage {
    int instances = 0;
};

// Base class of AllKinds: its fields come first.
class KindsBase : public engine::Component {
public:
    int baseValue = 1;
    void BaseMethod() { ++baseCalls; }
    // Not described, so it adds no entry to the fields AllKinds inherits.
    int baseCalls = 0;
    static void Describe(engine::TypeBuilder<KindsBase>& t) {
        t.Field("baseValue", &KindsBase::baseValue);
        t.Method("BaseMethod", &KindsBase::BaseMethod);
    }
};

// Adding, removing or moving a described field here also needs the same change in the expected
// table of TypeRegistryTest.cpp, which checks count, order, kind and flags.
class AllKinds : public KindsBase {
public:
    bool b = false;
    int i = 0;
    float f = 0.0f;
    double d = 0.0;
    std::string s;
    Mood mood = Mood::Calm;
    glm::vec2 v2{0.0f};
    glm::vec3 v3{0.0f};
    glm::vec4 v4{0.0f};
    // glm's quaternion constructor takes w first, so this is the identity rotation.
    glm::quat q{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Color color = engine::Color::White();
    Stats stats;
    std::vector<int> ints;
    std::vector<Stats> statsList;
    std::array<glm::vec3, 2> corners{};
    engine::Ref<engine::GameObject> object;
    engine::Ref<Receiver> receiver;
    engine::Ref<engine::Transform> anchor;
    engine::Ref<engine::Texture> texture;
    engine::Ref<engine::Material> material;
    engine::Ref<engine::Template> crate;
    std::vector<engine::Ref<engine::GameObject>> objects;
    engine::BindableEvent<int> onValue;
    int secret = 0;  // reflected as the private field "_secret"
    float scratch = 0.0f;

    // Needs a current Engine. Returning a reference lets the registry write the value as well as
    // read it.
    static int& Instances() { return engine::Engine::Current().Storage<KindsStorage>().instances; }

    static void Describe(engine::TypeBuilder<AllKinds>& t) {
        t.Base<KindsBase>();
        t.Field("b", &AllKinds::b).Field("i", &AllKinds::i).Field("f", &AllKinds::f).Field("d", &AllKinds::d);
        t.Field("s", &AllKinds::s).Field("mood", &AllKinds::mood);
        t.Field("v2", &AllKinds::v2)
            .Field("v3", &AllKinds::v3)
            .Field("v4", &AllKinds::v4)
            .Field("q", &AllKinds::q);
        t.Field("color", &AllKinds::color).Field("stats", &AllKinds::stats).Field("ints", &AllKinds::ints);
        t.Field("statsList", &AllKinds::statsList).Field("corners", &AllKinds::corners);
        t.Field("object", &AllKinds::object)
            .Field("receiver", &AllKinds::receiver)
            .Field("anchor", &AllKinds::anchor);
        t.Field("texture", &AllKinds::texture)
            .Field("material", &AllKinds::material)
            .Field("crate", &AllKinds::crate);
        t.Field("objects", &AllKinds::objects).Field("onValue", &AllKinds::onValue);
        // The registered name differs from the C++ one, so lookups need "_secret". The member
        // itself is public C++, which lets a test check that a walk over public fields left it
        // alone.
        t.Field("_secret", &AllKinds::secret, engine::FieldFlags::Private);
        // Transient leaves the field public but takes it out of serialization.
        t.Field("scratch", &AllKinds::scratch, engine::FieldFlags::Public | engine::FieldFlags::Transient);
        t.ClassWideField("instances", &AllKinds::Instances);
    }
};

// Records its lifecycle and what its references pointed at when it woke.
class Linker : public engine::Component {
public:
    engine::Ref<engine::GameObject> other;
    engine::Ref<Linker> peer;
    engine::Ref<engine::Transform> anchor;
    engine::BindableEvent<> onFire;
    int value = 0;

    int awakes = 0, enables = 0, starts = 0;
    // Snapshots taken in Awake and not updated afterwards, so they tell whether the links were
    // already in place at waking, even if they are set later.
    bool otherSetAtAwake = false;
    bool peerSetAtAwake = false;

    static void Describe(engine::TypeBuilder<Linker>& t) {
        t.Field("other", &Linker::other).Field("peer", &Linker::peer).Field("anchor", &Linker::anchor);
        t.Field("onFire", &Linker::onFire).Field("value", &Linker::value);
        t.Method("Bump", &Linker::Bump);
    }
    void Bump() { ++value; }

protected:
    void Awake() override {
        ++awakes;
        otherSetAtAwake = static_cast<bool>(other);
        peerSetAtAwake = static_cast<bool>(peer);
    }
    void OnEnable() override { ++enables; }
    void Start() override { ++starts; }
};

// Combines a list of records with both sorts of reference: prefab points at an asset, prefabRoot
// at a scene-style object.
class LevelData : public engine::Asset {
public:
    std::string title;
    int moves = 0;
    std::vector<Stats> waves;
    engine::Ref<engine::Template> prefab;
    engine::Ref<engine::GameObject> prefabRoot;
    static void Describe(engine::TypeBuilder<LevelData>& t) {
        t.Field("title", &LevelData::title)
            .Field("moves", &LevelData::moves)
            .Field("waves", &LevelData::waves);
        t.Field("prefab", &LevelData::prefab).Field("prefabRoot", &LevelData::prefabRoot);
    }
};

// Can run before every test: the registry is global, and registering a known component again
// returns its existing entry. Mood and Stats come ahead of the types that hold them, and KindsBase
// ahead of AllKinds, which names it as its base.
inline void RegisterTestTypes() {
    engine::RegisterEngineTypes();
    engine::TypeRegistry& r = engine::TypeRegistry::Global();
    r.Enum<Mood>("Mood", {{"Calm", 0}, {"Angry", 5}, {"Sleepy", 7}}, "reflect_test");
    r.Record<Stats>("Stats", "reflect_test");
    r.Component<Receiver>("Receiver", "reflect_test");
    r.Component<KindsBase>("KindsBase", "reflect_test");
    r.Component<AllKinds>("AllKinds", "reflect_test");
    r.Component<Linker>("Linker", "reflect_test");
    r.Asset<LevelData>("LevelData", "reflect_test");
}

}  // namespace reflect_test
