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

constexpr uint32_t kEvents =
    IN_CLOSE_WRITE | IN_MODIFY | IN_CREATE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE | IN_ATTRIB;

}  // namespace

FileWatcher::FileWatcher() {
    fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0) error_ = fmt::format("inotify cannot start: {}", std::strerror(errno));
}

FileWatcher::~FileWatcher() {
    if (fd_ >= 0) close(fd_);
}

bool FileWatcher::Watch(const std::string& absoluteFile, std::string& error) {
    if (fd_ < 0) {
        error = error_;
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
    if (auto it = folderWatch_.find(folder); it != folderWatch_.end()) {
        wd = it->second;
    } else {
        wd = inotify_add_watch(fd_, folder.c_str(), kEvents);
        if (wd < 0) {
            error = fmt::format("cannot watch the folder {}: {}", folder, std::strerror(errno));
            error_ = error;
            return false;
        }
        folderWatch_[folder] = wd;
        folders_[wd].path = folder;
    }
    std::vector<std::string>& files = folders_[wd].files;
    if (std::find(files.begin(), files.end(), name) == files.end()) files.push_back(name);
    return true;
}

bool FileWatcher::IsWatched(const std::string& absoluteFile) const {
    const std::filesystem::path file(absoluteFile);
    auto it = folderWatch_.find(file.parent_path().string());
    if (it == folderWatch_.end()) return false;
    const std::vector<std::string>& files = folders_.at(it->second).files;
    return std::find(files.begin(), files.end(), file.filename().string()) != files.end();
}

size_t FileWatcher::WatchedCount() const {
    size_t n = 0;
    for (const auto& [wd, folder] : folders_) n += folder.files.size();
    return n;
}

void FileWatcher::Touch(const std::string& file, Clock::time_point now) {
    for (Pending& p : pending_)
        if (p.file == file) {
            p.last = now;
            return;
        }
    pending_.push_back(Pending{file, now});
}

void FileWatcher::ReadEvents() {
    // Events are read whole (the kernel never splits one); the buffer is aligned for them.
    alignas(inotify_event) char buffer[8192];
    const Clock::time_point now = Clock::now();
    for (;;) {
        const ssize_t n = read(fd_, buffer, sizeof buffer);
        if (n <= 0) break;  // EAGAIN: nothing more
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            if (e->mask & IN_Q_OVERFLOW) {
                // Events were lost: every watched file may have changed.
                for (const auto& [wd, folder] : folders_)
                    for (const std::string& name : folder.files) Touch(folder.path + "/" + name, now);
                continue;
            }
            if (e->len == 0) continue;
            auto folder = folders_.find(e->wd);
            if (folder == folders_.end()) continue;
            const std::string name(e->name);
            const std::vector<std::string>& files = folder->second.files;
            if (std::find(files.begin(), files.end(), name) == files.end()) continue;
            Touch(folder->second.path + "/" + name, now);
        }
    }
}

std::vector<std::string> FileWatcher::Poll() {
    std::vector<std::string> settled;
    if (fd_ < 0) return settled;
    ReadEvents();
    if (pending_.empty()) return settled;
    const Clock::time_point now = Clock::now();
    const auto settle = std::chrono::duration<double>(settleSeconds_);
    std::erase_if(pending_, [&](const Pending& p) {
        if (now - p.last < settle) return false;
        settled.push_back(p.file);
        return true;
    });
    return settled;
}

}  // namespace engine::platform
