/*
 * Loads a whole file into a caller's vector or string. Both public readers go through one
 * template, which opens the file, checks its kind and size on the open descriptor, sizes the
 * buffer once and fills it with repeated reads. A failure comes back as false with a message
 * holding the path, and the time spent counts towards the file-read load phase. IsRegularFile is a
 * separate check by path that opens nothing.
 */
#include "engine/core/FileBytes.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include "engine/core/LoadProfile.h"

namespace engine {
namespace {

// Reads into any byte container of char-sized elements.
template <class Buffer>
bool ReadInto(const std::string& path, Buffer& out, std::string& error, size_t maxBytes) {
    LoadTimer timer(LoadPhase::FileRead);
    // O_NONBLOCK: opening a FIFO for reading returns at once instead of waiting for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = fmt::format("cannot open '{}': {}", path, std::strerror(errno));
        return false;
    }
    struct stat st {};
    bool ok = false;
    // Asking the descriptor, not the path, means the checks describe the very file being read,
    // even if the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0) {
        error = fmt::format("cannot read '{}': {}", path, std::strerror(errno));
    } else if (!S_ISREG(st.st_mode)) {
        error = fmt::format("'{}' is not a regular file", path);
    } else if (static_cast<uint64_t>(st.st_size) > maxBytes) {
        error = fmt::format("'{}' is {} bytes, more than the {} bytes a file of this kind may have", path,
                            static_cast<uint64_t>(st.st_size), maxBytes);
    } else {
        // Up to here `out` is untouched, so a refused file leaves the caller's old contents in
        // place.
        out.resize(static_cast<size_t>(st.st_size));
        size_t done = 0;
        ok = true;
        while (done < out.size()) {
            const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
            if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            if (n < 0) {
                error = fmt::format("cannot read '{}': {}", path, std::strerror(errno));
                ok = false;
                break;
            }
            if (n == 0) break;  // the file shrank while we read it: keep what was there
            done += static_cast<size_t>(n);
        }
        // If 100 bytes were expected and the file ends after 60, the unfilled 40 are cut off and
        // the read still succeeds.
        out.resize(done);
    }
    ::close(fd);
    return ok;
}

}  // namespace

bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& out, std::string& error, size_t maxBytes) {
    return ReadInto(path, out, error, maxBytes);
}

bool ReadFileText(const std::string& path, std::string& out, std::string& error, size_t maxBytes) {
    return ReadInto(path, out, error, maxBytes);
}

bool IsRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace engine
