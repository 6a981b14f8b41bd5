#pragma once
// TempFolder: a fresh folder of its own under the system's temporary folder, removed with
// everything in it when the TempFolder goes. ctest runs every test case as its own process, many
// at once, so a test never writes to a fixed temporary path: it makes one of these.
//
//     nestwork_test::TempFolder dir("prefs");   // e.g. /tmp/nestwork_prefs_Ab12Cd
//     Preferences prefs(dir / "prefs.db");
#include <filesystem>
#include <string>

namespace nestwork_test {

class TempFolder {
public:
    // Creates the folder (named _nestwork<label>_XXXXXX); a failure throws, which fails the running
    // test before it writes anywhere.
    explicit TempFolder(const std::string& label = "test");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    std::string String() const { return _path.string(); }
    std::filesystem::path operator/(const std::string& name) const { return _path / name; }

private:
    std::filesystem::path _path;
};

}  // namespace nestwork_test
