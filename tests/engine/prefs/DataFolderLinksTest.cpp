// Saved data lives in files of the data folder itself: a database file (or its log) that is a link
// to a file elsewhere is neither written through, read nor replaced; the run keeps its values in
// memory and says why.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/prefs/Preferences.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(DataFolderLinksTest, ASavedDataFileLinkedElsewhereIsNeitherFollowedNorReplaced) {
    for (const char* linked : {"", "-wal"}) {
        SCOPED_TRACE(std::string("prefs.sqlite") + linked);
        nestwork_test::TempFolder data("links_data"), elsewhere("links_elsewhere");
        EngineOptions options;
        options.dataFolder = data.String();
        std::optional<Engine> engine(std::in_place, options);  // collects the log records
        {
            Preferences outside(elsewhere.String());  // someone else's database, with a value
            ASSERT_TRUE(outside.IsPersistent());
            ASSERT_TRUE(outside.SetString("whose", "someone else's"));
        }
        const fs::path target = elsewhere / (std::string(Preferences::FILE_NAME) + linked);
        if (!fs::exists(target)) std::ofstream(target) << "";
        const std::string before = ReadBytes(target);
        const fs::path link = data / (std::string(Preferences::FILE_NAME) + linked);
        fs::create_symlink(target, link);
        {
            Preferences prefs(data.String());
            EXPECT_FALSE(prefs.IsPersistent());
            EXPECT_EQ(engine->LogRecords().Count(LogLevel::Warning, "is a link"), 1);
            EXPECT_EQ(prefs.GetString("whose"), "") << "not read through the link";
            EXPECT_TRUE(prefs.SetString("whose", "mine")) << "the run goes on in memory";
            EXPECT_EQ(prefs.GetString("whose"), "mine");
        }
        EXPECT_EQ(ReadBytes(target), before) << "the linked file is untouched";
        EXPECT_TRUE(fs::is_symlink(link)) << "and the link left as it was";
    }
}

}  // namespace
}  // namespace engine
