// docs/components.md is what `nestwork --describe-types` writes today: adding, removing or
// changing a reflected field or type without writing it again fails here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/tools/TypeReference.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/GameTypes.h"
#include "support/AppRun.h"
#include "support/TempFolder.h"

namespace nestwork_test {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// The first line where two texts differ, for the message.
std::string FirstDifference(const std::string& a, const std::string& b) {
    std::istringstream x(a), y(b);
    std::string l, r;
    for (int n = 1;; ++n) {
        const bool more = static_cast<bool>(std::getline(x, l));
        const bool moreToo = static_cast<bool>(std::getline(y, r));
        if (!more && !moreToo) return "(none)";
        if (!more || !moreToo || l != r)
            return "line " + std::to_string(n) + ":\n  committed: " + (more ? l : "(end)") +
                   "\n  generated: " + (moreToo ? r : "(end)");
    }
}

TEST(TypeReference, TheCommittedReferenceIsWhatTheCommandWritesToday) {
    TempFolder dir("type_reference");
    const fs::path written = dir / "components.md";
    const AppRun run = RunApp("--describe-types '" + written.string() + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    const fs::path committed = fs::path(NESTWORK_SOURCE_DIR) / "docs" / "components.md";
    const std::string now = ReadAll(written);
    const std::string before = ReadAll(committed);
    EXPECT_TRUE(now == before) << "docs/components.md is out of date (a reflected type or field changed). Write it "
                                  "again with\n    "
                               << Nestwork::Tools::DESCRIBE_TYPES_COMMAND << "\nand commit it. First difference, "
                               << FirstDifference(before, now);
}

TEST(TypeReference, EveryRegisteredComponentAssetRecordAndEnumIsListedWithItsFields) {
    TempFolder dir("type_reference_all");
    const fs::path written = dir / "components.md";
    ASSERT_EQ(RunApp("--describe-types '" + written.string() + "'").status, 0);
    const std::string text = ReadAll(written);
    // Spot checks of the form: a component of the engine, of the template, a data asset, a
    // record, an enum, a field with its type and default.
    for (const char* expected : {"### BoxCollider\n", "### GameController\n", "### LevelData\n",
                                 "| `autoStart` | bool |", "## Enums (", "## Data assets (", "Values: `"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    }
    // Every type this program registers (the same libraries as the game's) has its section.
    RegisterGameTypes();
    for (const engine::TypeInfo* type : engine::TypeRegistry::Global().Types()) {
        if (type->Category() == engine::TypeCategory::Class) continue;
        EXPECT_NE(text.find("### " + type->Name() + "\n"), std::string::npos) << type->QualifiedName();
    }
}

}  // namespace
}  // namespace nestwork_test
