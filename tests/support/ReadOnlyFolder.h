#pragma once
// ReadOnlyFolder: makes a folder read-only for this process while it lives, root included, as a
// read-only mount or a locked-down folder would be. Permission bits do not bind root (which tests
// in containers often run as), so for root the folder is marked immutable instead, which no one
// can create files in. Check Ok(): where neither works the test should skip.
#include <filesystem>

namespace nestwork_test {

class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(std::filesystem::path folder);
    ~ReadOnlyFolder();  // writable again
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    // True when the folder is read-only now.
    bool Ok() const { return _ok; }

private:
    std::filesystem::path _folder;
    bool _ok = false;
    bool _immutable = false;
};

}  // namespace nestwork_test
