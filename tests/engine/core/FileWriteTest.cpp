// Writing a whole file: the target gets all the bytes or keeps what it had, a link at the target is
// replaced and the file it points to left alone, and a failed write names what happened and is
// counted.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/FileWrite.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using nestwork_test::TempFolder;

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

size_t Entries(const fs::path& folder) {
    return static_cast<size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST(FileWriteTest, TheTargetGetsEveryByteAndALinkThereIsReplacedNotFollowed) {
    const TempFolder dir("file_write");
    std::string error;
    const std::string big(300000, 'b');
    ASSERT_TRUE(WriteFileWhole((dir / "a.json").string(), big, error)) << error;
    EXPECT_EQ(ReadBytes(dir / "a.json"), big);
    ASSERT_TRUE(WriteFileWhole((dir / "a.json").string(), "short", error)) << error;
    EXPECT_EQ(ReadBytes(dir / "a.json"), "short");
    // window.json linking to another file: the link goes, the other file stays as it was.
    std::ofstream(dir / "elsewhere.txt") << "not yours";
    fs::create_symlink(dir / "elsewhere.txt", dir / "window.json");
    ASSERT_TRUE(WriteFileWhole((dir / "window.json").string(), "{}", error)) << error;
    EXPECT_EQ(ReadBytes(dir / "elsewhere.txt"), "not yours");
    EXPECT_FALSE(fs::is_symlink(dir / "window.json"));
    EXPECT_EQ(ReadBytes(dir / "window.json"), "{}");
    EXPECT_EQ(Entries(dir.Path()), 3u) << "no temporary file left behind";
    // A folder where the file should be is a message, not a write into it.
    fs::create_directories(dir / "folder");
    EXPECT_FALSE(WriteFileWhole((dir / "folder").string(), "x", error));
    EXPECT_NE(error.find("is a folder"), std::string::npos) << error;
}

TEST(FileWriteTest, AShortWriteKeepsTheOldFileAndSaysWhy) {
    const TempFolder dir("file_write_limit");
    std::string error;
    ASSERT_TRUE(WriteFileWhole((dir / "shot.png").string(), "old picture", error));
    const int before = WriteFailures();
    // A child under a file-size limit of 4 KB writes 64 KB.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::string why;
        const bool ok = WriteFileWhole((dir / "shot.png").string(), std::string(65536, 'p'), why);
        const bool said = why.find("file-size limit") != std::string::npos &&
                          why.find("after 4096 of 65536 bytes") != std::string::npos;
        ::_exit(!ok && said && WriteFailures() == before + 1 ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the write was not refused with its reason";
    EXPECT_EQ(ReadBytes(dir / "shot.png"), "old picture");
    EXPECT_EQ(Entries(dir.Path()), 1u) << "no temporary file left behind";
}

TEST(FileWriteTest, ErrorsAreNamedInWordsAPlayerCanActOn) {
    const struct {
        int err;
        const char* words;
    } cases[] = {
        {ENOSPC, "the disk is full"},
        {EDQUOT, "quota"},
        {EFBIG, "file-size limit"},
        {EROFS, "read-only"},
        {EACCES, "permission denied"},
    };
    for (const auto& c : cases) EXPECT_NE(WriteErrorText(c.err).find(c.words), std::string::npos) << c.words;
}

}  // namespace
}  // namespace engine
