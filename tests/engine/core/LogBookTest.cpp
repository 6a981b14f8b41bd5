// The engine's log records over a long session: the latest are kept, in order, and the list
// stays bounded however much is logged (a thousand levels log tens of thousands of lines).
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

TEST(LogBookTest, KeepsTheLatestRecordsInOrderWithinABound) {
    Engine e;
    Log::SetConsoleEnabled(false);
    const int written = static_cast<int>(10 * LogBook::KEEP + 7);
    for (int i = 0; i < written; ++i) Log::Info("line " + std::to_string(i));
    Log::SetConsoleEnabled(true);
    const auto& records = e.LogRecords().Records();
    EXPECT_GE(records.size(), LogBook::KEEP);
    EXPECT_LE(records.size(), 2 * LogBook::KEEP);
    EXPECT_EQ(records.back().text, "line " + std::to_string(written - 1));
    for (size_t i = 1; i < records.size(); ++i)
        ASSERT_EQ(std::stoi(records[i].text.substr(5)), std::stoi(records[i - 1].text.substr(5)) + 1);
    EXPECT_EQ(e.LogRecords().Count(LogLevel::Info, "line " + std::to_string(written - 1)), 1);
}

}  // namespace
}  // namespace engine
