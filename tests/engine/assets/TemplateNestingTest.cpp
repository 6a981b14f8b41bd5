// Templates that hold templates: a chain of files thousands deep stops at the nesting limit with a
// message (no stack overflow), a template that holds the previous one twice, level after level,
// stops at the object limit before the file that would pass it builds a thing (no gigabytes), and
// a broken file named twice at every level is read once, not twice as often at each level.
#include <fmt/format.h>

#include "AssetsTestFixture.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"

namespace {

class TemplateNestingTest : public AssetsTest {
protected:
    engine::Template* LoadTemplate(const std::string& path, std::string& error) {
        return Db().Load<engine::Template>(path, &error);
    }
    // Objects held by the database's prototypes (what the templates cost).
    int Prototypes() { return Db().TemplateScene().ObjectCount(); }
};

TEST_F(TemplateNestingTest, AChainOfTemplatesThousandsDeepStopsAtTheNestingLimit) {
    constexpr int FILES = 3000;
    for (int k = 0; k < FILES; ++k)
        Write(fmt::format("chain/t{}.template.json", k),
              k + 1 < FILES ? fmt::format(R"({{"root": {{"name": "t{}", "children": [{{"template": "chain/t{}.template.json"}}]}}}})", k, k + 1)
                            : R"({"root": {"name": "last"}})");
    std::string error;
    EXPECT_EQ(LoadTemplate("chain/t0.template.json", error), nullptr);
    EXPECT_NE(error.find(fmt::format("templates nested more than {} deep", engine::MAX_TEMPLATE_NESTING)),
              std::string::npos)
        << error.substr(0, 400);
    EXPECT_NE(error.find("chain/t0.template.json"), std::string::npos) << "names the file";
    EXPECT_LT(Prototypes(), 100) << "the files past the limit were never built";
    // A chain within the limit loads whole.
    engine::Template* shallow = LoadTemplate(fmt::format("chain/t{}.template.json", FILES - 10), error);
    ASSERT_NE(shallow, nullptr) << error;
    EXPECT_EQ(shallow->ObjectCount(), 10u);
}

TEST_F(TemplateNestingTest, ATemplateThatWouldMakeTooManyObjectsIsRefusedBeforeItIsBuilt) {
    // d0 is one object; d(k) holds d(k-1) twice: 2^(k+1) - 1 objects.
    constexpr int LEVELS = 30;  // a billion objects at the top
    Write("double/d0.template.json", R"({"root": {"name": "d0"}})");
    for (int k = 1; k <= LEVELS; ++k)
        Write(fmt::format("double/d{}.template.json", k),
              fmt::format(R"({{"root": {{"name": "d{0}", "children": [{{"template": "double/d{1}.template.json"}}, {{"template": "double/d{1}.template.json"}}]}}}})",
                          k, k - 1));
    std::string error;
    EXPECT_EQ(LoadTemplate(fmt::format("double/d{}.template.json", LEVELS), error), nullptr);
    // d14 (32,767 objects) is the largest under the limit; d15 would make 65,535.
    EXPECT_NE(error.find("double/d15.template.json"), std::string::npos) << error.substr(0, 600);
    EXPECT_NE(error.find(fmt::format("more than {} objects", engine::MAX_FILE_OBJECTS)), std::string::npos)
        << error.substr(0, 600);
    EXPECT_LE(Prototypes(), 2 * 32767 + 100) << "d15 built nothing: only d0..d14 exist";
    engine::Template* largest = LoadTemplate("double/d14.template.json", error);
    ASSERT_NE(largest, nullptr) << error;
    EXPECT_EQ(largest->ObjectCount(), 32767u);

    // A scene holding two of the largest is refused the same way.
    Write("scenes/two.scene.json",
          R"({"objects": [{"template": "double/d14.template.json"}, {"template": "double/d14.template.json"}]})");
    const std::string sceneError = Load("scenes/two.scene.json");
    EXPECT_NE(sceneError.find("more than"), std::string::npos) << sceneError;
    EXPECT_EQ(e.ActiveScene().RootObjects().size(), 0u);
}

TEST_F(TemplateNestingTest, ABrokenTemplateNamedTwiceAtEveryLevelIsReadOnce) {
    // Without remembering the failure, the top would read the broken file 2^20 times.
    Write("broken/b.template.json", "not a template {");
    Write("broken/e0.template.json",
          R"({"root": {"name": "e0", "children": [{"template": "broken/b.template.json"}, {"template": "broken/b.template.json"}]}})");
    for (int k = 1; k <= 20; ++k)
        Write(fmt::format("broken/e{}.template.json", k),
              fmt::format(R"({{"root": {{"name": "e{0}", "children": [{{"template": "broken/e{1}.template.json"}}, {{"template": "broken/e{1}.template.json"}}]}}}})",
                          k, k - 1));
    std::string error;
    EXPECT_EQ(LoadTemplate("broken/e20.template.json", error), nullptr);
    EXPECT_NE(error.find("broken/b.template.json"), std::string::npos) << error.substr(0, 400);
    // Read again by a later load (the file may have been mended meanwhile).
    Write("broken/b.template.json", R"({"root": {"name": "mended"}})");
    engine::Template* mended = LoadTemplate("broken/e3.template.json", error);
    ASSERT_NE(mended, nullptr) << error;
    EXPECT_EQ(mended->ObjectCount(), 31u) << "2^5 - 1: e3 holds e2 twice ... e0 holds the mended file twice";
}

}  // namespace
