// Declarations, the field walk and typed access, by-name method calls and data-bound events.
#include <gtest/gtest.h>

#include "ReflectTestTypes.h"
#include "engine/reflect/MethodCalls.h"

using namespace engine;
using namespace reflect_test;

namespace {

// Every test gets a new Engine, while the registry is shared by the whole process. Objects, log
// records and class-wide values therefore start afresh, but type entries persist. Refused calls
// are checked through e.LogRecords(), which still collects while the console is off.
class ReflectTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestTypes();
        Log::SetConsoleEnabled(false);
    }
    // The console switch is static, so leaving it off would silence later tests in the same
    // process.
    void TearDown() override { Log::SetConsoleEnabled(true); }
    Engine e;
    const TypeRegistry& r = TypeRegistry::Global();
};

TEST_F(ReflectTest, FieldsComeBaseFirstInDeclarationOrderWithKindsAndFlags) {
    const TypeInfo* t = r.Find("AllKinds");
    ASSERT_NE(t, nullptr);
    struct Expected {
        const char* name;
        FieldKind kind;
        uint32_t flags;
    };
    // Rows follow the Describe calls, with the inherited baseValue in front. One field out of
    // place makes the rows after it mismatch too; the trace names the expected field.
    const Expected expected[] = {
        {"baseValue", FieldKind::Int, Public},
        {"b", FieldKind::Bool, Public},
        {"i", FieldKind::Int, Public},
        {"f", FieldKind::Float, Public},
        {"d", FieldKind::Double, Public},
        {"s", FieldKind::String, Public},
        {"mood", FieldKind::Enum, Public},
        {"v2", FieldKind::Vec2, Public},
        {"v3", FieldKind::Vec3, Public},
        {"v4", FieldKind::Vec4, Public},
        {"q", FieldKind::Quat, Public},
        {"color", FieldKind::Color, Public},
        {"stats", FieldKind::Record, Public},
        {"ints", FieldKind::List, Public},
        {"statsList", FieldKind::List, Public},
        {"corners", FieldKind::Array, Public},
        {"object", FieldKind::ObjectRef, Public},
        {"receiver", FieldKind::ObjectRef, Public},
        {"anchor", FieldKind::ObjectRef, Public},
        {"texture", FieldKind::AssetRef, Public},
        {"material", FieldKind::AssetRef, Public},
        {"crate", FieldKind::AssetRef, Public},
        {"objects", FieldKind::List, Public},
        {"onValue", FieldKind::Event, Public},
        {"_secret", FieldKind::Int, Private},
        {"scratch", FieldKind::Float, Public | Transient},
        {"instances", FieldKind::Int, Public | ClassWide},
    };
    const auto& fields = t->Fields();
    // Has to stop the test on failure, because the loop indexes expected by the field count and
    // would run past the table if there were more fields.
    ASSERT_EQ(fields.size(), std::size(expected));
    for (size_t k = 0; k < fields.size(); ++k) {
        SCOPED_TRACE(expected[k].name);
        EXPECT_EQ(fields[k].Name(), expected[k].name);
        EXPECT_EQ(fields[k].Kind(), expected[k].kind);
        EXPECT_EQ(fields[k].Flags(), expected[k].flags);
    }
    EXPECT_FALSE(t->FindField("_secret")->IsPublic());
    EXPECT_TRUE(t->FindField("instances")->IsClassWide());
    // Both this field and scratch carry Public, yet neither is serialized: ClassWide and Transient
    // each rule it out.
    EXPECT_FALSE(t->FindField("instances")->IsSerialized());
    EXPECT_FALSE(t->FindField("scratch")->IsSerialized());
    // The 2 comes from the std::array's size; a vector such as statsList is described by its
    // element type instead.
    EXPECT_EQ(t->FindField("corners")->Type().fixedCount, 2u);
    EXPECT_EQ(t->FindField("statsList")->Type().element->kind, FieldKind::Record);
    // Types are compared by address, which works because the registry holds one TypeInfo per type.
    EXPECT_EQ(t->Base(), r.Find("KindsBase"));
}

TEST_F(ReflectTest, WalkSetsPublicFieldsByTypeAndNameAndRefusesOtherTypes) {
    GameObject* go = e.ActiveScene().CreateObject("kinds");
    auto* k = go->AddComponent<AllKinds>();
    const TypeInfo* t = r.TypeOf(*k);
    // The field accessors take this untyped address, so it must come from the same TypeInfo whose
    // fields are walked.
    void* instance = t->InstanceOf(*k);
    // What a remote override does: walk public fields, set by kind and name.
    for (const FieldInfo& f : t->Fields()) {
        // Without this check the Int case would also write 42 into _secret, and the expectation of
        // 0 below would fail.
        if (!f.IsPublic()) continue;
        switch (f.Kind()) {
            case FieldKind::Bool:
                EXPECT_TRUE(f.Set(instance, true));
                break;
            case FieldKind::Int:
                EXPECT_TRUE(f.Set(instance, 42));
                break;
            case FieldKind::Float:
                EXPECT_TRUE(f.Set(instance, 2.5f));
                break;
            case FieldKind::Double:
                EXPECT_TRUE(f.Set(instance, 0.125));
                break;
            case FieldKind::String:
                EXPECT_TRUE(f.Set(instance, std::string("hi")));
                break;
            // Enums, vectors, records, lists and references keep their defaults. The Int case
            // reaches baseValue, i and instances; the Float case reaches f and also scratch, since
            // a transient field is still public.
            default:
                break;
        }
    }
    EXPECT_TRUE(k->b);
    EXPECT_EQ(k->baseValue, 42);  // inherited field, through the base's upcast
    EXPECT_EQ(k->i, 42);
    EXPECT_FLOAT_EQ(k->f, 2.5f);
    EXPECT_DOUBLE_EQ(k->d, 0.125);
    EXPECT_EQ(k->s, "hi");
    EXPECT_EQ(k->secret, 0);              // private: skipped
    EXPECT_EQ(AllKinds::Instances(), 42);  // class-wide: the run's storage

    const FieldInfo* f = t->FindField("f");
    EXPECT_FALSE(f->Set(instance, 3));  // an int is not a float
    // As gives a typed pointer only on a matching type, so asking for a double on a float field
    // yields null instead of a misread value.
    EXPECT_EQ(f->As<double>(instance), nullptr);
    // Starts at 0, so reading 2.5 shows both that Get wrote it and that the refused Set(3) changed
    // nothing.
    float out = 0;
    EXPECT_TRUE(f->Get(instance, out));
    EXPECT_FLOAT_EQ(out, 2.5f);
}

TEST_F(ReflectTest, RegistryFindsByNameQualifiedNameAndTypeAndRegistersOnce) {
    const TypeInfo* t = r.Find("Receiver");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(r.Find("reflect_test::Receiver"), t);
    EXPECT_EQ(r.Find<Receiver>(), t);
    // Registers a type that SetUp has already registered. The same address must come back, and the
    // field count on the next line shows that sum was not appended a second time.
    EXPECT_EQ(&TypeRegistry::Global().Component<Receiver>("Receiver", "reflect_test"), t);
    EXPECT_EQ(t->Fields().size(), 1u);  // not described twice
    EXPECT_EQ(r.Find("NoSuchType"), nullptr);
    EXPECT_EQ(t->Category(), TypeCategory::Component);
    // NewComponent returns a raw pointer that the caller owns. This one was never attached to a
    // GameObject, so the unique_ptr deletes it.
    std::unique_ptr<Component> made(t->NewComponent());
    EXPECT_NE(dynamic_cast<Receiver*>(made.get()), nullptr);

    const TypeInfo* mood = r.Find("Mood");
    ASSERT_NE(mood, nullptr);
    // EnumName returns a pointer, null when no enumerator has the value: 5 gives "Angry", while 3
    // falls in the gap between 0 and 5.
    EXPECT_EQ(*mood->EnumName(5), "Angry");
    EXPECT_EQ(mood->EnumValue("Sleepy"), 7);
    EXPECT_EQ(mood->EnumName(3), nullptr);
}

TEST_F(ReflectTest, MethodsAreCalledByNameWithAndWithoutAnArgument) {
    GameObject* go = e.ActiveScene().CreateObject("receiver");
    GameObject* other = e.ActiveScene().CreateObject("other");
    auto* rc = go->AddComponent<Receiver>();
    EXPECT_TRUE(InvokeMethodByName(*rc, "Ping", {}));
    EXPECT_TRUE(InvokeMethodByName(*rc, "SetInt", 7));
    EXPECT_TRUE(InvokeMethodByName(*rc, "SetFloat", 3));  // an int fits a float parameter
    EXPECT_TRUE(InvokeMethodByName(*rc, "SetText", std::string("door")));
    EXPECT_TRUE(InvokeMethodByName(*rc, "SetFlag", true));
    // Objects travel as Ref<Object> whatever their type; the call narrows the reference to the
    // GameObject pointer the method takes.
    EXPECT_TRUE(InvokeMethodByName(*rc, "SetObject", Ref<Object>(other)));
    EXPECT_EQ(rc->pings, 1);
    EXPECT_EQ(rc->lastInt, 7);
    EXPECT_FLOAT_EQ(rc->lastFloat, 3.0f);
    EXPECT_EQ(rc->lastText, "door");
    EXPECT_TRUE(rc->flag);
    EXPECT_EQ(rc->lastObject, other);
    // GameObject methods are invokable too.
    EXPECT_TRUE(InvokeMethodByName(*other, "SetActive", false));
    EXPECT_FALSE(other->ActiveSelf());

    struct Bad {
        const char* method;
        CallArgument argument;
        const char* error;
    };
    // Each row must be refused with its own message. 1e20 is far beyond the int range of about
    // 2.1e9, so a float that can't be represented is rejected rather than converted. The last row
    // passes a component where a GameObject is expected.
    const Bad bad[] = {
        {"Explode", {}, "no such invokable method"},
        {"SetInt", std::string("seven"), "takes a int argument but was given a string"},
        {"SetFlag", 1.5f, "takes a bool argument"},
        {"SetInt", 1e20f, "takes a int argument but was given a float"},
        {"SetObject", Ref<Object>(rc), "takes a GameObject but was given a reflect_test::Receiver"},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.method);
        EXPECT_FALSE(InvokeMethodByName(*rc, b.method, b.argument));
        // Searches all records logged so far in this test, so each row needs a text that no
        // earlier row produces.
        EXPECT_TRUE(e.LogRecords().Contains(LogLevel::Error, b.error));
    }
    // Still the 7 from the accepted call, so neither refused SetInt reached the method.
    EXPECT_EQ(rc->lastInt, 7);
}

TEST_F(ReflectTest, InheritedMethodsAreCalledThroughTheDerivedType) {
    auto* k = e.ActiveScene().CreateObject("kinds")->AddComponent<AllKinds>();
    // Only KindsBase describes BaseMethod, so the lookup on AllKinds has to go on to its base
    // type.
    EXPECT_TRUE(InvokeMethodByName(*k, "BaseMethod", {}));
    EXPECT_EQ(k->baseCalls, 1);
}

TEST_F(ReflectTest, BindableEventPersistentCallsInvokeMethodsByName) {
    GameObject* go = e.ActiveScene().CreateObject("receiver");
    auto* rc = go->AddComponent<Receiver>();
    BindableEvent<int> event;
    // The parts are target, method name, fixed argument, and whether to pass on the event's own
    // argument instead. Ping and SetText ignore the 5 and 6 invoked below.
    event.AddPersistentCall({Ref<Object>(rc), "Ping", {}, false});
    event.AddPersistentCall({Ref<Object>(rc), "SetText", std::string("fixed"), false});
    event.AddPersistentCall({Ref<Object>(rc), "Add", {}, true});  // takes the event's argument
    int codeCalls = 0;
    event.AddListener([&](int) { ++codeCalls; });
    event.Invoke(5);
    event.Invoke(6);
    EXPECT_EQ(rc->pings, 2);
    EXPECT_EQ(rc->lastText, "fixed");
    // 5 + 6: Add received each event's argument, not its empty fixed one.
    EXPECT_EQ(rc->sum, 11);
    EXPECT_EQ(codeCalls, 2);
    // A destroyed target is skipped.
    e.DestroyImmediate(go);
    // The event outlives its target, and its three calls still hold references to it. rc now
    // dangles, so from here on only the log is checked.
    event.Invoke(1);
    EXPECT_FALSE(e.LogRecords().Contains(LogLevel::Error, "Cannot call"));
}

}  // namespace
