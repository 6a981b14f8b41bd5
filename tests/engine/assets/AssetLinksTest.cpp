// Links in the assets folder: an asset (template, model, texture, font, scene) whose real path
// leads outside the folder, directly or through a linked folder, is refused with a message saying
// so, as is a model's buffer linked out; links that stay inside work as the files they name.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "AssetsTestFixture.h"
#include "GltfTestDoc.h"
#include "engine/assets/GltfModel.h"
#include "engine/assets/Template.h"

namespace {

namespace fs = std::filesystem;

// Sets up a folder beside the assets folder, with one file of each kind, for links to lead to. The
// tests then place links under the assets root and look at what the loaders say. The target files
// are named "Secret" inside where they can be, so that any that got through could be found by
// name.
class AssetLinksTest : public AssetsTest {
protected:
    void SetUp() override {
        // The base comes first, since it creates the assets folder and points the database at it.
        AssetsTest::SetUp();
        fs::create_directories(outside);
        WriteOutside("secret.template.json", R"({"root": {"name": "Secret"}})");
        // These bytes are neither an image nor a font. A loader that opened them would complain
        // about their content, so a message about the path shows that the path was checked first.
        WriteOutside("secret.png", "not looked at");
        WriteOutside("secret.ttf", "not looked at");
        WriteOutside("secret.scene.json", R"({"objects": [{"name": "Secret"}]})");
        gltf_test::Doc d;
        d.j["meshes"] = {{{"primitives", {d.Triangle()}}}};
        d.j["nodes"] = {{{"name", "Tri"}, {"mesh", 0}}};
        model = d.Text();
        WriteOutside("secret.gltf", model);
        // The same model with its buffer in a file of its own.
        nlohmann::json external = nlohmann::json::parse(model);
        // A glTF buffer path is relative to the .gltf file, so each test puts a tri.bin beside its
        // copy of this model.
        external["buffers"][0]["uri"] = "tri.bin";
        externalModel = external.dump();
        WriteOutside("secret.bin", d.blob);
        // Kept so that a test can write the same buffer inside the assets folder as an ordinary
        // file.
        blob = d.blob;
    }
    // Creates no folders, unlike Write, so the name has to be a plain file name.
    void WriteOutside(const std::string& name, const std::string& text) {
        std::ofstream(outside / name, std::ios::binary) << text;
    }
    // The first argument is where the link goes, under the assets root, and the second is what it
    // points to. The target must already exist, or a folder would not be recognised as one. A link
    // already in that place makes the call throw.
    void Link(const std::string& relative, const fs::path& target) {
        fs::create_directories((root / relative).parent_path());
        if (fs::is_directory(target))
            fs::create_directory_symlink(target, root / relative);
        else
            fs::create_symlink(target, root / relative);
    }
    // The assets root is "assets" in the same temporary folder, so this is its neighbour and not
    // below it.
    fs::path outside = folder / "outside";
    // The model with its buffer inside, the same model naming tri.bin, and the bytes of that
    // buffer.
    std::string model, externalModel, blob;
};

TEST_F(AssetLinksTest, AnAssetWhoseRealPathLeadsOutsideIsRefused) {
    struct Case {
        const char* name;
        // Puts the link in place. It is kept apart from load so that the table can be built first
        // and each case set up in its turn.
        std::function<void()> place;
        std::function<std::string()> load;  // the message of the refusal ("" when it loaded)
    };
    auto loadAsset = [this](const std::string& path) {
        // The path is captured by value, because the inner function runs after this call has
        // returned and its parameter is gone.
        return [this, path] {
            std::string error;
            return Db().Load(path, &error) ? std::string() : error;
        };
    };
    const Case cases[] = {
        {"a template linked out", [&] { Link("templates/a.template.json", outside / "secret.template.json"); },
         loadAsset("templates/a.template.json")},
        {"a folder linked out", [&] { Link("linked", outside); }, loadAsset("linked/secret.template.json")},
        {"a model linked out", [&] { Link("models/m.gltf", outside / "secret.gltf"); }, loadAsset("models/m.gltf")},
        {"a texture linked out", [&] { Link("textures/t.png", outside / "secret.png"); }, loadAsset("textures/t.png")},
        {"a font file linked out", [&] { Link("fonts/f.ttf", outside / "secret.ttf"); }, loadAsset("fonts/f.ttf")},
        {"a font description naming a file linked out",
         [&] {
             // Only the font file is a link; the description is a real file inside the folder. The
             // check therefore has to cover the file an asset names as well as the asset itself.
             Link("fonts/g.ttf", outside / "secret.ttf");
             Write("fonts/g.font.json", R"({"file": "fonts/g.ttf", "size": 32})");
         },
         loadAsset("fonts/g.font.json")},
        {"a template put off until used",
         [&] { Link("templates/later.template.json", outside / "secret.template.json"); },
         [this] {
             std::string error;
             // The refusal comes at once, although the building of the template would wait for its
             // first use.
             return Db().LoadDeferred("templates/later.template.json", &error) ? std::string() : error;
         }},
        {"a scene linked out", [&] { Link("scenes/s.scene.json", outside / "secret.scene.json"); },
         [this] { return Load("scenes/s.scene.json"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Links from earlier cases stay in place, so each case has to use a path of its own.
        c.place();
        const std::string error = c.load();
        // An asset that loaded gives "", which does not contain these words, so that fails here as
        // well.
        EXPECT_NE(error.find("leads outside"), std::string::npos) << "refused, saying why: " << error;
    }
    // The refused scene must not have put its object into the active scene.
    EXPECT_EQ(e.ActiveScene().Find("Secret"), nullptr);
}

TEST_F(AssetLinksTest, AModelsBufferLinkedOutIsNotReadAndTheModelStandsInEmpty) {
    Write("models/ext.gltf", externalModel);
    Link("models/tri.bin", outside / "secret.bin");
    std::string error;
    // The .gltf file itself is inside the folder, so the load succeeds and returns a model. The
    // fault lies in its buffer and is read from the model, not from a null pointer.
    auto* refused = dynamic_cast<engine::GltfModel*>(Db().Load<engine::Template>("models/ext.gltf", &error));
    ASSERT_NE(refused, nullptr) << error;
    EXPECT_TRUE(refused->Refused());
    EXPECT_EQ(refused->Root()->transform()->ChildCount(), 0) << "an empty stand-in";
    EXPECT_EQ(e.LogRecords().Count(engine::LogLevel::Error, "models/ext.gltf"), 1) << "said once";

    // The same buffer as a file inside the folder is read.
    Write("inside/ext.gltf", externalModel);
    Write("inside/tri.bin", blob);
    auto* model = dynamic_cast<engine::GltfModel*>(Db().Load<engine::Template>("inside/ext.gltf", &error));
    ASSERT_NE(model, nullptr) << error;
    EXPECT_FALSE(model->Refused()) << model->Refusal();
}

TEST_F(AssetLinksTest, LinksThatStayInsideTheFolderWork) {
    Write("templates/real.template.json", R"({"root": {"name": "Real"}})");
    Link("templates/alias.template.json", root / "templates/real.template.json");
    Link("elsewhere", root / "templates");
    Write("models/real.gltf", model);
    Link("models/alias.gltf", root / "models/real.gltf");
    std::string error;
    for (const char* path : {"templates/alias.template.json", "elsewhere/real.template.json", "models/alias.gltf"}) {
        SCOPED_TRACE(path);
        engine::Template* t = Db().Load<engine::Template>(path, &error);
        ASSERT_NE(t, nullptr) << error;
        ASSERT_NE(t->Root(), nullptr);
    }
    // A refused model also loads and has a root, so the checks in the loop would pass for one.
    // Refused() tells the two apart.
    auto* m = dynamic_cast<engine::GltfModel*>(Db().Find("models/alias.gltf"));
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(m->Refused()) << m->Refusal();
}

}  // namespace
