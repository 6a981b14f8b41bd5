#pragma once
// FileWatcher: tells which of a set of files changed on disk, through Linux inotify.
//
//     engine::platform::FileWatcher watcher;
//     watcher.Watch("/home/me/game/assets/levels/level_01.template.json", error);
//     ...every frame:
//     for (const std::string& file : watcher.Poll()) Reload(file);
//
// What counts as a change: the file written and closed, created, replaced by a rename over it
// (how most editors save), moved away or deleted. The file's folder is watched, not the file
// itself, so a file that an editor replaces stays watched. A file is reported once its changes
// have been quiet for SettleSeconds() (an editor's save is several writes; reading between them
// would see half a file), then not again until it changes again.
//
// Cost: one inotify descriptor, one watch per folder; Poll() is one non-blocking read() that
// finds nothing in a frame without changes. Main thread only. A watcher that cannot start (no
// inotify, too many watches) says why in Error(); Watch then fails and Poll reports nothing.
#include <chrono>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine::platform {

class FileWatcher {
public:
    FileWatcher();
    ~FileWatcher();
    FileWatcher(const FileWatcher&) = delete;
    FileWatcher& operator=(const FileWatcher&) = delete;

    // True when inotify is up.
    bool Ok() const { return _fd >= 0; }
    // Why the watcher did not start, or why the last Watch failed ("" when fine).
    const std::string& Error() const { return _error; }

    // Watches an absolute file path (it need not exist yet; its folder must). Watching a file
    // twice is fine. False with a message when the folder cannot be watched.
    bool Watch(const std::string& absoluteFile, std::string& error);
    // True when the file is watched.
    bool IsWatched(const std::string& absoluteFile) const;
    // Number of watched files.
    size_t WatchedCount() const;

    // The watched files (absolute, as given to Watch) whose changes have settled since the last
    // Poll, in the order they first changed. Never blocks.
    std::vector<std::string> Poll();

    // How long a file's changes must have been quiet before it is reported (default 0.1 s).
    double SettleSeconds() const { return _settleSeconds; }
    void SetSettleSeconds(double seconds) { _settleSeconds = seconds; }

private:
    using Clock = std::chrono::steady_clock;
    struct Folder {
        std::string path;
        std::vector<std::string> files;  // names inside it that are watched
    };
    struct Pending {
        std::string file;
        Clock::time_point last;
    };

    void ReadEvents();
    void Touch(const std::string& file, Clock::time_point now);

    int _fd = -1;
    std::string _error;
    std::unordered_map<int, Folder> _folders;           // by watch descriptor
    std::unordered_map<std::string, int> _folderWatch;  // folder path -> watch descriptor
    std::vector<Pending> _pending;                      // in order of first change
    double _settleSeconds = 0.1;
};

}  // namespace engine::platform
