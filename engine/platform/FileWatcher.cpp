/*
 * Turns inotify events on folders into a list of watched files whose changes have gone quiet.
 * Watch registers a file's parent folder once and adds the file's name to that folder's list.
 * ReadEvents matches each event's descriptor and name against those lists and stamps the file in
 * _pending; Poll reads the events first, then hands out the entries that are old enough. _folders
 * and _folderWatch describe the same watches by descriptor and by path, so they must change
 * together.
 */
#include "engine/platform/FileWatcher.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/core/Format.h"

namespace engine::platform {
namespace {

// IN_MODIFY restarts the quiet period while a long write is under way; the move flags catch a save
// that renames a new file over the old one.
constexpr uint32_t EVENTS =
    IN_CLOSE_WRITE | IN_MODIFY | IN_CREATE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE | IN_ATTRIB;

}  // namespace

FileWatcher::FileWatcher() {
    // Non-blocking, so the read loop in ReadEvents ends with EAGAIN instead of stalling the frame.
    _fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (_fd < 0) _error = fmt::format("inotify cannot start: {}", std::strerror(errno));
}

FileWatcher::~FileWatcher() {
    if (_fd >= 0) close(_fd);
}

bool FileWatcher::Watch(const std::string& absoluteFile, std::string& error) {
    if (_fd < 0) {
        error = _error;
        return false;
    }
    const std::filesystem::path file(absoluteFile);
    const std::string folder = file.parent_path().string();
    const std::string name = file.filename().string();
    if (folder.empty() || name.empty()) {
        error = fmt::format("'{}' is not a file path", absoluteFile);
        return false;
    }
    int wd = -1;
    // Files in one folder share a descriptor: /a/x and /a/y give one watch with the names x and y.
    if (auto it = _folderWatch.find(folder); it != _folderWatch.end()) {
        wd = it->second;
    } else {
        wd = inotify_add_watch(_fd, folder.c_str(), EVENTS);
        if (wd < 0) {
            error = fmt::format("cannot watch the folder {}: {}", folder, std::strerror(errno));
            _error = error;
            return false;
        }
        _folderWatch[folder] = wd;
        _folders[wd].path = folder;
    }
    std::vector<std::string>& files = _folders[wd].files;
    if (std::find(files.begin(), files.end(), name) == files.end()) files.push_back(name);
    return true;
}

bool FileWatcher::IsWatched(const std::string& absoluteFile) const {
    const std::filesystem::path file(absoluteFile);
    auto it = _folderWatch.find(file.parent_path().string());
    if (it == _folderWatch.end()) return false;
    const std::vector<std::string>& files = _folders.at(it->second).files;
    return std::find(files.begin(), files.end(), file.filename().string()) != files.end();
}

size_t FileWatcher::WatchedCount() const {
    size_t n = 0;
    for (const auto& [wd, folder] : _folders) n += folder.files.size();
    return n;
}

void FileWatcher::Touch(const std::string& file, Clock::time_point now) {
    // A file already pending only gets a new time, so it keeps its place in the order of first
    // change while its quiet period starts over.
    for (Pending& p : _pending)
        if (p.file == file) {
            p.last = now;
            return;
        }
    _pending.push_back(Pending{file, now});
}

void FileWatcher::ReadEvents() {
    // Events are read whole (the kernel never splits one); the buffer is aligned for them.
    alignas(inotify_event) char buffer[8192];
    const Clock::time_point now = Clock::now();
    for (;;) {
        const ssize_t n = read(_fd, buffer, sizeof buffer);
        if (n <= 0) break;  // EAGAIN: nothing more
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
            // Records vary in length: len counts the name with its padding, so a 16-byte header
            // with len 16 puts the next record 32 bytes on.
            at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            // This record belongs to no folder (its wd is -1), so it has to be handled before the
            // lookup below.
            if (e->mask & IN_Q_OVERFLOW) {
                // Events were lost: every watched file may have changed.
                for (const auto& [wd, folder] : _folders)
                    for (const std::string& name : folder.files) Touch(folder.path + "/" + name, now);
                continue;
            }
            // Without a name the event concerns the folder itself.
            if (e->len == 0) continue;
            auto folder = _folders.find(e->wd);
            if (folder == _folders.end()) continue;
            const std::string name(e->name);
            const std::vector<std::string>& files = folder->second.files;
            // The folder's other files raise events too, such as an editor's temporary file.
            if (std::find(files.begin(), files.end(), name) == files.end()) continue;
            Touch(folder->second.path + "/" + name, now);
        }
    }
}

std::vector<std::string> FileWatcher::Poll() {
    std::vector<std::string> settled;
    if (_fd < 0) return settled;
    ReadEvents();
    if (_pending.empty()) return settled;
    const Clock::time_point now = Clock::now();
    const auto settle = std::chrono::duration<double>(_settleSeconds);
    std::erase_if(_pending, [&](const Pending& p) {
        // With 0.1 s, a file last stamped at 2.00 stays pending at 2.05 and is reported by a poll
        // at 2.15. Leaving the list is what keeps it from being reported twice.
        if (now - p.last < settle) return false;
        settled.push_back(p.file);
        return true;
    });
    return settled;
}

}  // namespace engine::platform
