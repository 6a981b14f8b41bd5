// Cost of copying a template of 200 objects with 3 components each (internal references
// between them) and of destroying one copy. Aim: each under 3% of a 60 Hz frame (0.5 ms).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Template.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/reflect/EngineTypes.h"
#include "engine/reflect/TypeRegistry.h"

namespace {

// Sets where the filler loop in TemplateText stops and scales the items rate of the copy and
// destroy rows. The groups and leaves alone take ids 1 to 191, so a smaller value would not shrink
// the tree, only skew the rate.
constexpr int OBJECTS = 200;

// Plain values with no references. Update turns the object by a fixed 0.016 s step rather than the
// frame's real time.
class Spinner : public engine::Component {
public:
    float speed = 90.0f;
    glm::vec3 axis{0, 1, 0};
    engine::Color tint = engine::Color::White();
    bool clockwise = true;
    static void Describe(engine::TypeBuilder<Spinner>& t) {
        t.Field("speed", &Spinner::speed).Field("axis", &Spinner::axis).Field("tint", &Spinner::tint);
        t.Field("clockwise", &Spinner::clockwise);
    }

protected:
    void Update() override { transform()->Rotate(axis * speed * 0.016f); }
};

// Holds the template's internal references in three kinds (an object, another component, a
// transform) plus an event listener, so a copy has more to deal with than plain values.
class Link : public engine::Component {
public:
    engine::Ref<engine::GameObject> parentObject;
    engine::Ref<Link> previous;
    engine::Ref<engine::Transform> root;
    engine::BindableEvent<> onHit;
    static void Describe(engine::TypeBuilder<Link>& t) {
        t.Field("parentObject", &Link::parentObject)
            .Field("previous", &Link::previous)
            .Field("root", &Link::root);
        t.Field("onHit", &Link::onHit);
        t.Method("Hit", &Link::Hit);
    }
    void Hit() {}

protected:
    // Records whether previous was already resolved when Awake ran. The root has no previous, so
    // its flag stays false.
    void Awake() override { awake = previous.Get() != nullptr; }
    bool awake = false;
};

// Carries a string and a vector. The template sets only text; values and count are left out of its
// JSON.
class Label : public engine::Component {
public:
    std::string text = "label";
    std::vector<int> values{1, 2, 3};
    int count = 0;
    static void Describe(engine::TypeBuilder<Label>& t) {
        t.Field("text", &Label::text).Field("values", &Label::values).Field("count", &Label::count);
    }
};

// 200 objects: a root, 19 groups under it, 9 leaves under each group (1 + 19 + 171 = 191),
// and 9 more under the root; each with a Spinner, a Link and a Label.
nlohmann::ordered_json Object(int id, int parentId, int previousId) {
    // Id 1 is the root because TemplateText numbers it first, so even the root's own Link refers
    // to its own Transform.
    nlohmann::ordered_json link = {{"root", {{"ref", 1}, {"component", "Transform"}}}};
    // Ids start at 1, which leaves 0 free to mean no parent or no previous; only the root passes 0
    // for both.
    if (parentId) link["parentObject"] = {{"ref", parentId}};
    if (previousId) {
        link["previous"] = {{"ref", previousId}, {"component", "Link"}};
        // One listener per object, calling Hit on the previous Link: 199 listeners over the 200
        // objects.
        link["onHit"] = nlohmann::ordered_json::array(
            {{{"target", {{"ref", previousId}, {"component", "Link"}}}, {"method", "Hit"}}});
    }
    return {{"id", id},
            {"name", "o" + std::to_string(id)},
            {"transform", {{"position", {id * 0.1, 0, 0}}}},
            {"components",
             {{{"type", "Spinner"}, {"fields", {{"speed", id}}}},
              {{"type", "Link"}, {"fields", link}},
              {{"type", "Label"}, {"fields", {{"text", "n" + std::to_string(id)}}}}}}};
}

// Numbers objects depth first: group g gets id 2 + 10g and its leaves the next nine, so group 0 is
// 2 with leaves 3 to 11, and group 18 is 182 with leaves 183 to 191.
std::string TemplateText() {
    int next = 1;
    nlohmann::ordered_json root = Object(next++, 0, 0);
    root["children"] = nlohmann::ordered_json::array();
    int previous = 1;
    for (int g = 0; g < 19; ++g) {
        const int groupId = next++;
        // The chain crosses branches: the second group, id 12, has leaf 11 of the first group as
        // its previous.
        nlohmann::ordered_json group = Object(groupId, 1, previous);
        previous = groupId;
        group["children"] = nlohmann::ordered_json::array();
        for (int l = 0; l < 9; ++l) {
            const int id = next++;
            group["children"].push_back(Object(id, groupId, previous));
            previous = id;
        }
        // push_back stores a copy of group, so this has to come after its leaves are added.
        root["children"].push_back(group);
    }
    // Fills ids 192 to 200 directly under the root.
    while (next <= OBJECTS) {
        const int id = next++;
        root["children"].push_back(Object(id, 1, previous));
        previous = id;
    }
    return nlohmann::ordered_json{{"root", root}}.dump();
}

struct World {
    engine::Engine engine;
    engine::Template* tmpl = nullptr;
    std::filesystem::path folder;
    World() {
        engine::Log::SetConsoleEnabled(false);
        // Types are registered before the load because the template names its components by these
        // strings. Each benchmark builds its own World, so this runs several times in one process.
        engine::RegisterEngineTypes();
        auto& r = engine::TypeRegistry::Global();
        r.Component<Spinner>("Spinner", "bench");
        r.Component<Link>("Link", "bench");
        r.Component<Label>("Label", "bench");
        // The process id keeps two runs at the same time out of each other's folder.
        folder = std::filesystem::temp_directory_path() / ("nestwork_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder / "templates");
        // The temporary stream closes at the end of this statement, so the text is on file before
        // Load reads it.
        std::ofstream(folder / "templates/big.template.json") << TemplateText();
        auto& db = engine.GetSystem<engine::AssetDatabase>();
        db.SetRoot(folder.string());
        tmpl = db.Load<engine::Template>("templates/big.template.json");
        engine.Step(1.0f / 60);
    }
    ~World() { std::filesystem::remove_all(folder); }
};

void BM_InstantiateTemplate(benchmark::State& state) {
    World w;
    if (!w.tmpl) {
        state.SkipWithError("template failed to load");
        return;
    }
    for (auto _ : state) {
        engine::GameObject* copy = engine::Instantiate(*w.tmpl);
        benchmark::DoNotOptimize(copy);
        // Destruction is left out of the timing, yet done every iteration so that the scene does
        // not grow by 200 objects per copy.
        state.PauseTiming();
        w.engine.DestroyImmediate(copy);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * OBJECTS);
}
BENCHMARK(BM_InstantiateTemplate)->Unit(benchmark::kMicrosecond);

void BM_DestroyCopy(benchmark::State& state) {
    World w;
    if (!w.tmpl) {
        state.SkipWithError("template failed to load");
        return;
    }
    for (auto _ : state) {
        // The reverse of BM_InstantiateTemplate: making the copy is untimed and only its
        // destruction counts.
        state.PauseTiming();
        engine::GameObject* copy = engine::Instantiate(*w.tmpl);
        state.ResumeTiming();
        w.engine.DestroyImmediate(copy);
    }
    state.SetItemsProcessed(state.iterations() * OBJECTS);
}
BENCHMARK(BM_DestroyCopy)->Unit(benchmark::kMicrosecond);

// For comparison: reading the same template from its file (parse and build).
void BM_LoadTemplateFile(benchmark::State& state) {
    World w;
    for (auto _ : state) {
        // A new engine each time, so its database has not loaded the template before. Its
        // construction and teardown fall inside the timed loop too. The component types come from
        // the global registry that World filled.
        engine::Engine fresh;
        auto& db = fresh.GetSystem<engine::AssetDatabase>();
        db.SetRoot(w.folder.string());
        benchmark::DoNotOptimize(db.Load<engine::Template>("templates/big.template.json"));
    }
}
BENCHMARK(BM_LoadTemplateFile)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
