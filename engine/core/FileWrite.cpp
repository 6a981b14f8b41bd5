/*
 * Replaces a file's contents in one step. The bytes go to a temporary file in the target's folder,
 * which is synced, closed and then renamed over the target; the order matters, since the rename is
 * what makes the new contents visible. The first error is kept through the later steps, turned
 * into words and added to a process-wide count that callers can read at exit.
 */
#include "engine/core/FileWrite.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fmt/format.h>

namespace engine {

namespace {

int& Failures() {
    static int failures = 0;
    return failures;
}

// The code arrives by value, so formatting the message cannot disturb it the way it could disturb
// errno.
bool Fail(std::string& error, const std::string& path, const char* step, int err) {
    error = fmt::format("{}: {} failed: {}", path, step, WriteErrorText(err));
    NoteWriteFailed();
    return false;
}

}  // namespace

std::string WriteErrorText(int err) {
    const char* words = nullptr;
    switch (err) {
        case ENOSPC:
            words = "the disk is full";
            break;
        case EDQUOT:
            words = "the disk quota is used up";
            break;
        case EFBIG:
            words = "the file would be larger than this process may write (a file-size limit)";
            break;
        case EROFS:
            words = "the file system is read-only";
            break;
        case EACCES:
        case EPERM:
            words = "permission denied";
            break;
        case EIO:
            words = "the disk reported an input/output error";
            break;
        default:
            break;
    }
    // Codes without wording of their own give the system's text alone, with no brackets.
    return words ? fmt::format("{} ({})", words, std::strerror(err)) : std::string(std::strerror(err));
}

void NoteWriteFailed() {
    ++Failures();
}

int WriteFailures() {
    return Failures();
}

bool WriteFileWhole(const std::string& path, std::string_view bytes, std::string& error) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    // A bare name such as "a.json" has an empty parent, hence ".". The temporary file must share
    // the target's folder because rename cannot cross file systems.
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    {
        std::error_code ec;
        // symlink_status looks at the link itself, so a link to a folder is not rejected here and
        // the rename replaces it. A missing target passes too.
        const fs::file_status status = fs::symlink_status(target, ec);
        if (fs::is_directory(status)) {
            error = fmt::format("{}: is a folder, not a file", path);
            NoteWriteFailed();
            return false;
        }
    }
    // "saves/a.json" gives "saves/.a.json.writing-XXXXXX"; mkostemp overwrites the six X's in this
    // string, so afterwards `temp` holds the real name for rename and unlink.
    std::string temp = (folder / ("." + target.filename().string() + ".writing-XXXXXX")).string();
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return Fail(error, path, "creating a file beside it", errno);
    // mkostemp makes the file 0600: give it the usual permissions.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    // A file-size limit raises SIGXFSZ, which would end the program: a short write is reported
    // as a failure instead.
    struct sigaction ignore {}, previous {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignore, &previous);
    size_t done = 0;
    int err = 0;
    while (done < bytes.size()) {
        // A write may accept only part: if 4 of 10 bytes go out, the next call starts at offset 4
        // with 6 left.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            err = n < 0 ? errno : ENOSPC;  // no progress without an error: nothing more fits
            break;
        }
        done += static_cast<size_t>(n);
    }
    ::sigaction(SIGXFSZ, &previous, nullptr);
    const char* step = "writing";
    // Syncing comes before the rename so that the target's name does not come to point at data
    // that has not reached the disk.
    if (!err && ::fsync(fd) != 0) {
        err = errno;
        step = "syncing";
    }
    // The descriptor is closed even after an earlier error, but a close error counts only when
    // nothing failed before it.
    if (::close(fd) != 0 && !err) {
        err = errno;
        step = "closing";
    }
    if (!err && ::rename(temp.c_str(), path.c_str()) != 0) {
        err = errno;
        step = "renaming into place";
    }
    // Whichever step failed, the target still has its old contents, so only the temporary file
    // needs removing.
    if (err) {
        ::unlink(temp.c_str());
        if (std::strcmp(step, "writing") == 0)
            error = fmt::format("{}: writing failed after {} of {} bytes: {}", path, done, bytes.size(),
                                WriteErrorText(err));
        else
            error = fmt::format("{}: {} failed: {}", path, step, WriteErrorText(err));
        NoteWriteFailed();
        return false;
    }
    return true;
}

}  // namespace engine
