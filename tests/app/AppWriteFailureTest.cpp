// Writes the program cannot make end it with a non-zero status and a message that says what
// happened: a picture (--screenshot, --capture) on a full disk or past a file-size limit leaves no
// empty file behind and is not reported as written; a game run whose saves fail says the disk is
// full (not only "disk I/O error") and ends with status 3.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/AppRun.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using nestwork_test::AppRun;
using nestwork_test::RunApp;
using nestwork_test::TempFolder;

std::string Quoted(const fs::path& p) {
    return "'" + p.string() + "'";
}

// A small file system of its own (tmpfs, needs root); Ok() false where it cannot be mounted.
class FullDisk {
public:
    FullDisk(const fs::path& at, const char* size) : _at(at) {
        fs::create_directories(_at);
        _mounted = ::mount("tmpfs", _at.c_str(), "tmpfs", 0, (std::string("size=") + size).c_str()) == 0;
    }
    ~FullDisk() {
        if (_mounted) ::umount2(_at.c_str(), MNT_DETACH);
    }
    bool Ok() const { return _mounted; }
    // Fills it up but for `spare` bytes.
    void Fill(size_t spare) const {
        std::ofstream out(_at / "filler", std::ios::binary);
        const std::string block(1024, 'f');
        const auto free = [&] { return fs::space(_at).available; };
        while (out && free() > spare + block.size()) out << block << std::flush;
    }

private:
    fs::path _at;
    bool _mounted = false;
};

struct Limit {
    const char* name;
    std::string environment;  // before the program on its command line
    const char* message;      // what the run must say
};

bool HasEmptyFile(const fs::path& folder) {
    if (!fs::exists(folder)) return false;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && entry.file_size() == 0) return true;
    return false;
}

TEST(AppWriteFailureTest, APictureThatCannotBeWrittenIsAFailureNamingWhy) {
    const TempFolder dir("write_failure");
    FullDisk disk(dir / "disk", "64k");
    if (disk.Ok()) disk.Fill(1024);
    // A full disk holds no picture of the game; a file-size limit of 16 KB (32 blocks of 512) neither.
    const Limit limits[] = {
        {"full disk", "", "the disk is full"},
        {"file-size limit", "ulimit -f 32; trap '' XFSZ;", "file-size limit"},
    };
    for (const Limit& limit : limits) {
        SCOPED_TRACE(limit.name);
        const bool full = std::string(limit.name) == "full disk";
        if (full && !disk.Ok()) {
            std::printf("SKIPPED the full-disk case: cannot mount a small tmpfs here (not root)\n");
            continue;
        }
        const fs::path out = full ? dir / "disk" / "out" : dir / "out";
        fs::create_directories(out);
        const std::string data = " --data-dir " + Quoted(dir / "data");
        AppRun run = RunApp("--screenshot " + Quoted(out / "shot.png") + " --frames 3" + data, limit.environment);
        EXPECT_NE(run.status, 0) << run.output;
        EXPECT_NE(run.output.find(limit.message), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("screenshot: "), std::string::npos) << "reported as written: " << run.output;
        EXPECT_FALSE(fs::exists(out / "shot.png"));

        run = RunApp("--capture " + Quoted(out / "cap") + " --frames 2" + data, limit.environment);
        EXPECT_NE(run.status, 0) << run.output;
        EXPECT_NE(run.output.find(limit.message), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("frames with a transparent background"), std::string::npos) << run.output;
        EXPECT_FALSE(HasEmptyFile(out)) << "a 0-byte picture was left";
    }
}

TEST(AppWriteFailureTest, SavesOnAFullDiskSayTheDiskIsFullAndEndWithStatus3) {
    const TempFolder dir("save_failure");
    FullDisk disk(dir / "disk", "8m");
    if (!disk.Ok()) GTEST_SKIP() << "cannot mount a small tmpfs here (not root)";
    // The saved data made while there is room; then the disk fills up.
    ASSERT_EQ(RunApp("--headless --frames 2 --data-dir " + Quoted(dir / "disk")).status, 0);
    disk.Fill(0);
    const AppRun run = RunApp("--headless --autoplay --levels 1 --data-dir " + Quoted(dir / "disk"));
    EXPECT_EQ(run.status, 3) << run.output;
    EXPECT_NE(run.output.find("the disk is full"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("failed (see the messages above)"), std::string::npos) << run.output;
}

}  // namespace
