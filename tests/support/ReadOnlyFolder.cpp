/*
 * Blocks the creation of files in a folder by one of two means, chosen by effective user id, then
 * judges the result by trying to create a file, not by what the blocking call returned. The
 * constructor keeps the probe's answer for the caller and remembers whether the immutable flag was
 * set, which tells the destructor what to undo.
 */
#include "support/ReadOnlyFolder.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace nestwork_test {
namespace {

bool SetImmutable(const std::filesystem::path& folder, bool on) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        // FS_IOC_SETFLAGS replaces the whole set, so the flags just read are written back with one
        // bit changed.
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

// True when this process cannot create a file in the folder.
bool CannotWriteIn(const std::filesystem::path& folder) {
    const std::filesystem::path probe = folder / ".write_probe";
    const int fd = ::open(probe.c_str(), O_CREAT | O_WRONLY, 0600);
    if (fd < 0) return true;
    ::close(fd);
    ::unlink(probe.c_str());
    return false;
}

}  // namespace

ReadOnlyFolder::ReadOnlyFolder(std::filesystem::path folder) : _folder(std::move(folder)) {
    if (::geteuid() == 0) {
        _immutable = SetImmutable(_folder, true);
    } else {
        std::error_code ec;
        std::filesystem::permissions(_folder, std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::remove, ec);
    }
    _ok = CannotWriteIn(_folder);
}

ReadOnlyFolder::~ReadOnlyFolder() {
    // The flag comes off first: an immutable folder refuses permission changes.
    if (_immutable) SetImmutable(_folder, false);
    std::error_code ec;
    std::filesystem::permissions(_folder, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add, ec);
}

}  // namespace nestwork_test
